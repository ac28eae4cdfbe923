/** @file ContentPacks.cpp */
#include "engine/platform/ContentPacks.h"

#include <algorithm>

namespace engine {

// Answers each query by asking the installed source afresh and stores no pack state, so a caller
// polling each frame sees whatever the source reports at that moment. The list form of status
// folds results of the single form, and isReady reads the list form, so the no-source default and
// the clamping reach all three.
ContentPacks& ContentPacks::sharedInstance() {
    static ContentPacks packs;
    return packs;
}

void ContentPacks::setSource(std::unique_ptr<Source> source) {
    m_source = std::move(source);
}

ContentPacks::Status ContentPacks::status(const std::string& pack) const {
    if (!m_source) return Status();
    Status status = m_source->status(pack);
    // A Ready pack counts as full whatever progress its source reports, so finished packs cannot
    // hold the mean below 1.
    status.progress = status.state == State::Ready ? 1.0f : std::clamp(status.progress, 0.0f, 1.0f);
    return status;
}

ContentPacks::Status ContentPacks::status(const std::vector<std::string>& packs) const {
    Status all;
    if (packs.empty()) return all;
    float progress = 0.0f;
    bool onDevice = true;
    bool failed = false;
    bool loading = false;
    bool missing = false;
    for (const std::string& pack : packs) {
        const Status each = status(pack);
        progress += each.progress;
        onDevice &= each.onDevice || each.state == State::Ready;
        failed |= each.state == State::Failed;
        loading |= each.state == State::Loading;
        missing |= each.state == State::Missing;
    }
    // One Ready pack and one at 0.5 give 1.5 / 2 = 0.75; the early return for an empty list rules
    // out dividing by zero.
    all.progress = progress / static_cast<float>(packs.size());
    all.onDevice = onDevice;
    all.state = failed ? State::Failed : loading ? State::Loading : missing ? State::Missing : State::Ready;
    return all;
}

bool ContentPacks::isReady(const std::vector<std::string>& packs) const {
    return status(packs).state == State::Ready;
}

void ContentPacks::request(const std::vector<std::string>& packs) {
    if (!m_source) return;
    for (const std::string& pack : packs) {
        const State state = m_source->status(pack).state;
        if (state == State::Missing || state == State::Failed) m_source->request(pack);
    }
}

void ContentPacks::fetchRestInBackground() {
    if (m_source) m_source->fetchRest();
}

}  // namespace engine
