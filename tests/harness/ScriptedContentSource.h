/** @file ScriptedContentSource.h Content packs whose arrival a test decides, for the pages that wait
 * on engine::ContentPacks (the browser's packs come over the network, which a desktop test has not).
 *
 * install() puts one in place of the host's source and returns it; uninstall() (or the fixture's
 * tear-down) puts every pack back to Ready. A pack the test never set is Missing until requested,
 * then Loading at 0 until the test sets it. Main thread only.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ContentPacks.h"

namespace moonfable::test {

class ScriptedContentSource final : public engine::ContentPacks::Source {
public:
    using State = engine::ContentPacks::State;

    static ScriptedContentSource& install() {
        auto source = std::make_unique<ScriptedContentSource>();
        ScriptedContentSource& installed = *source;
        engine::ContentPacks::sharedInstance().setSource(std::move(source));
        return installed;
    }
    static void uninstall() { engine::ContentPacks::sharedInstance().setSource(nullptr); }

    /// `onDevice`: its bytes are here and only unpacking remains (always so when Ready).
    void set(const std::string& pack, State state, float progress = 0.0f, bool onDevice = false) {
        m_packs[pack] = engine::ContentPacks::Status{state, progress, onDevice || state == State::Ready};
    }
    engine::ContentPacks::Status status(const std::string& pack) override {
        const auto found = m_packs.find(pack);
        return found != m_packs.end() ? found->second
                                      : engine::ContentPacks::Status{State::Missing, 0.0f, false};
    }
    void request(const std::string& pack) override {
        requests.push_back(pack);
        set(pack, State::Loading, 0.0f, status(pack).onDevice);
    }
    void fetchRest() override { ++restFetches; }

    std::vector<std::string> requests;  ///< every request, in order
    int restFetches = 0;

private:
    std::map<std::string, engine::ContentPacks::Status> m_packs;
};

}  // namespace moonfable::test
