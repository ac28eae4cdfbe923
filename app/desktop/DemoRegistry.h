/** @file DemoRegistry.h The demos `moonfable --demo NAME` can play, each registered from its own file.
 *
 * A demo drives the running game as a player would: it waits frames, touches the stage and saves
 * screenshots through the DemoDriver it is given. Each lives in its own app/desktop/NameDemo.cpp
 * and registers itself with a file-scope object, so adding one never means editing a shared list:
 *
 *     #include "app/desktop/DemoRegistry.h"
 *
 *     namespace {
 *     bool playPuzzle(app::DemoDriver& demo) {
 *         if (!demo.waitSeconds(3.0f)) return false;       // the splash; false: the window was closed
 *         demo.tap(engine::Vec2(400, 300));
 *         demo.drag(engine::Vec2(100, 100), engine::Vec2(500, 400), 0.5f);
 *         return demo.screenshot("puzzle-solved");         // <--screenshot-dir>/puzzle-solved.png
 *     }
 *     const app::DemoRegistration kPuzzle("puzzle", "solves the first jigsaw", playPuzzle);
 *     }  // namespace
 *
 * The executable links the app library whole, so these objects are never dropped by the
 * linker. Registration happens before main; lookups after it. Main thread only.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

class DemoDriver;

/// Plays one demo; false when it could not finish (the process then ends with status 1).
using DemoFunction = std::function<bool(DemoDriver&)>;

struct DemoEntry {
    std::string name;
    std::string summary;  ///< one line for --help
    DemoFunction play;
};

class DemoRegistry final {
public:
    /// Adds a demo under `name`; false (and nothing changes) when the name is taken or empty.
    static bool add(const std::string& name, const std::string& summary, DemoFunction play);
    /// The demo called `name`, or nullptr.
    static const DemoEntry* find(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> names();
    /// "  name  summary" lines, one per demo, for --help.
    static std::string describe();

private:
    static std::map<std::string, DemoEntry>& entries();
};

/// Registers a demo when the program starts; keep one at file scope in the demo's own source.
class DemoRegistration final {
public:
    DemoRegistration(const std::string& name, const std::string& summary, DemoFunction play) {
        DemoRegistry::add(name, summary, std::move(play));
    }
};

}  // namespace app
