/** @file DemoRegistry.cpp */
#include "app/desktop/DemoRegistry.h"

#include <utility>

namespace app {

// Keeps the demos in one map ordered by name, which add() fills and the lookups read. Entries are
// not removed, so a pointer from find() stays good while later demos are added.
std::map<std::string, DemoEntry>& DemoRegistry::entries() {
    // Made on first use: registrations run during static initialisation, in no set order.
    static std::map<std::string, DemoEntry> all;
    return all;
}

bool DemoRegistry::add(const std::string& name, const std::string& summary, DemoFunction play) {
    if (name.empty() || !play) return false;
    // emplace leaves an existing entry untouched, so the first demo registered under a name wins.
    return entries().emplace(name, DemoEntry{name, summary, std::move(play)}).second;
}

const DemoEntry* DemoRegistry::find(const std::string& name) {
    const auto found = entries().find(name);
    return found == entries().end() ? nullptr : &found->second;
}

std::vector<std::string> DemoRegistry::names() {
    std::vector<std::string> all;
    for (const auto& entry : entries()) all.push_back(entry.first);
    return all;
}

std::string DemoRegistry::describe() {
    std::string text;
    for (const auto& entry : entries()) {
        text += "  " + entry.first;
        if (!entry.second.summary.empty()) {
            // Summaries line up at ten columns: "info" gets six spaces, "journey" three, and a
            // longer name one.
            text += std::string(entry.first.size() < 10 ? 10 - entry.first.size() : 1, ' ');
            text += entry.second.summary;
        }
        text += "\n";
    }
    return text;
}

}  // namespace app
