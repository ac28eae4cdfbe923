/** @file main.cpp The browser build: the page has mounted the saved folder and unpacked the splash's
 * content when this runs (the rest comes in packs, platform/web/content.js); it opens the canvas,
 * starts the game and hands the frames to the browser.
 *
 * The page passes the options of its address (only --lang) as arguments. The host, the session and
 * the game live on after main returns: the page keeps running them.
 */
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KORVA/platform/web/KORVA_BridgeWEB.h"
#include "app/CommandLineOptions.h"
#include "app/GameSession.h"
#include "app/web/WebProbe.h"
#include "engine/base/Log.h"
#include "engine/platform/ContentPacks.h"
#include "engine/stage/Stage.h"
#include "game/family/FamilyPictureIntake.h"
#include "platform/web/WebContentSource.h"
#include "platform/web/WebHost.h"

namespace {
/// Where the page mounts the folder it keeps in IndexedDB, and where it unpacks the content.
constexpr const char* kSavedFolder = "/data";
constexpr const char* kContentFolder = "/assets";
}  // namespace

/// The page's picture picker chose a family picture (platform/web/picturepicker.js) behind the game's
/// parental gate and copied it to `path`: the game adds it, and the copy goes.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_family_picture(const char* path) {
    if (path == nullptr) return;
    FamilyPictureIntake::addChosenFile(path);
    std::remove(path);
}

int main(int argc, char** argv) {
    app::CommandLineOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        ENGINE_LOG_WARN("host", "address options ignored: %s", error.c_str());
        options = app::CommandLineOptions();
    }
    options.dataDir = kSavedFolder;
    app::GameSession::applyOptions(options);
    KORVA_BridgeWEB::installAsSharedBridge();
    // The splash's files are here; the page fetches the rest as the game asks for it.
    engine::ContentPacks::sharedInstance().setSource(std::make_unique<platform::WebContentSource>());

    static platform::WebHost host;
    if (!host.open()) return 1;
    app::GameSession::addContentFolder(kContentFolder);
    static app::GameSession session;
    engine::Stage::sharedInstance().setResizeHandler(
        [](int w, int h, bool settled) { session.resized(w, h, settled); });
    host.setVisibilityHandler([](bool visible) {
        if (visible)
            session.resume();
        else
            session.suspend();
    });
    if (!session.start([](engine::Application& game) { return host.launch(game); })) return 1;
    app::WebProbe::install(host);
    host.startLoop();
    return 0;
}
