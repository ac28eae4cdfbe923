/** @file WebContentSource.cpp */
#include "platform/web/WebContentSource.h"

#include <emscripten/emscripten.h>

namespace platform {
namespace {
// The loader's states, as content.js numbers them.
constexpr int kReady = 0;
constexpr int kMissing = 1;
constexpr int kLoading = 2;

// clang-format off
EM_JS(int, moonfable_content_state, (const char* pack), {
    return Module.moonfableContent ? Module.moonfableContent.state(UTF8ToString(pack)) : 0;
});
EM_JS(double, moonfable_content_progress, (const char* pack), {
    return Module.moonfableContent ? Module.moonfableContent.progress(UTF8ToString(pack)) : 1;
});
EM_JS(int, moonfable_content_on_device, (const char* pack), {
    return Module.moonfableContent ? (Module.moonfableContent.onDevice(UTF8ToString(pack)) ? 1 : 0) : 1;
});
EM_JS(void, moonfable_content_request, (const char* pack), {
    if (Module.moonfableContent) Module.moonfableContent.request(UTF8ToString(pack));
});
EM_JS(void, moonfable_content_fetch_rest, (), {
    if (Module.moonfableContent) Module.moonfableContent.fetchRest();
});
// clang-format on
}  // namespace

engine::ContentPacks::Status WebContentSource::status(const std::string& pack) {
    using State = engine::ContentPacks::State;
    engine::ContentPacks::Status status;
    const int state = moonfable_content_state(pack.c_str());
    status.state = state == kReady     ? State::Ready
                   : state == kMissing ? State::Missing
                   : state == kLoading ? State::Loading
                                       : State::Failed;
    status.progress = static_cast<float>(moonfable_content_progress(pack.c_str()));
    status.onDevice = moonfable_content_on_device(pack.c_str()) != 0;
    return status;
}

void WebContentSource::request(const std::string& pack) {
    moonfable_content_request(pack.c_str());
}

void WebContentSource::fetchRest() {
    moonfable_content_fetch_rest();
}

}  // namespace platform
