/** @file main.cpp The `moonfable` executable: parse the options, open the host, run the game or a demo. */
#include <cstdio>
#include <string>
#include <vector>

#include "KORVA/platform/desktop/KORVA_BridgeDESKTOP.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "app/CommandLineOptions.h"
#include "app/GameSession.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/stage/Stage.h"
#include "game/family/FamilyPictureIntake.h"
#include "game/family/FamilyPictures.h"
#include "generated/BuildSettings.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/WindowPlacement.h"

namespace {
constexpr int kExitUsage = 2;
/// The game's icon for the task bar and the window's corner, drawn with the rest of the content.
constexpr const char* kWindowIcon = "moonfable_icon.png";

int usageError(const std::string& error) {
    std::fprintf(stderr, "moonfable: %s\nTry 'moonfable --help' for the options.\n", error.c_str());
    return kExitUsage;
}

/// The window to open: --size and --fullscreen win, then what the player left last time.
platform::HostConfig hostConfigFor(const app::CommandLineOptions& options, bool remembered) {
    platform::WindowPlacement wanted;
    wanted.width = options.width;
    wanted.height = options.height;
    wanted.fullscreen = options.fullscreen;
    if (remembered) {
        const platform::WindowPlacement last =
            platform::WindowPlacement::load(engine::KeyValueStore::sharedInstance(), wanted);
        if (!options.sizeGiven) {
            wanted.width = last.width;
            wanted.height = last.height;
        }
        wanted.fullscreen = options.fullscreen || (!options.sizeGiven && last.fullscreen);
    }
    platform::HostConfig config;
    config.width = wanted.width;
    config.height = wanted.height;
    config.headless = options.headless;
    config.realTime = options.realTime;
    config.fullscreen = wanted.fullscreen;
    return config;
}

/// What closing the window means: the pages keep their work (the painting) as when the game goes to
/// the background, the window's placement is remembered, and every setting reaches the disk.
void endSession(platform::DesktopHost& host, app::GameSession& session, bool rememberPlacement) {
    if (rememberPlacement) {
        platform::WindowPlacement placement;
        const engine::Size windowed = host.getWindowedSize();
        placement.width = static_cast<int>(windowed.width);
        placement.height = static_cast<int>(windowed.height);
        placement.fullscreen = host.isFullscreen();
        placement.save(engine::KeyValueStore::sharedInstance());
    }
    session.suspend();
}

/// The demo --demo names; nullptr with `error` set when there is no such demo.
const app::DemoEntry* findDemo(const std::string& name, std::string& error) {
    const app::DemoEntry* demo = app::DemoRegistry::find(name);
    if (demo != nullptr) return demo;
    std::string known;
    for (const std::string& each : app::DemoRegistry::names()) known += (known.empty() ? "" : ", ") + each;
    error = "no demo called '" + name + "' (known: " + (known.empty() ? "none" : known) + ")";
    return nullptr;
}

/// Where the generated content is found: beside the executable in the build folder, under share/ once
/// installed (bin/moonfable beside share/moonfable/assets), else in the build folder it was made in.
void addContentFolders() {
    engine::FileUtils& files = engine::FileUtils::sharedInstance();
    const std::string folder = platform::DesktopHost::executableFolder();
    if (!folder.empty()) {
        files.addSearchPath(folder + "assets");
        files.addSearchPath(folder + "../share/moonfable/assets");
    }
    files.addSearchPath(build_settings::kAssetsDir);
}

/// --add-picture: each file is added to the family's pictures before the game starts, or refused
/// with the reason. False when one was refused.
bool addPictures(const app::CommandLineOptions& options) {
    bool allAdded = true;
    for (const std::string& file : options.addPictures) {
        FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
        const int picture = FamilyPictures::addFile(file, refusal);
        const char* told = KORVA_LocalizedString(FamilyPictures::messageKeyFor(refusal), "");
        std::fprintf(picture != 0 ? stdout : stderr, "moonfable: %s: %s\n", file.c_str(), told);
        allAdded = allAdded && picture != 0;
    }
    return allAdded;
}

int playDemo(platform::DesktopHost& host, const app::DemoEntry& demo,
             const app::CommandLineOptions& options) {
    app::DemoDriver driver(host, options.screenshotDir, options.recordEvery);
    const bool finished = demo.play(driver);
    if (!finished) ENGINE_LOG_ERROR("host", "demo '%s' did not finish", demo.name.c_str());
    if (!options.screenshotPath.empty() && !host.saveScreenshot(options.screenshotPath)) return 1;
    return finished ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    app::CommandLineOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) return usageError(error);
    if (options.help) {
        std::fputs(app::CommandLineOptions::usage(app::DemoRegistry::describe()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("moonfable %s\n", build_settings::kAppVersion);
        return 0;
    }
    const app::DemoEntry* demo = nullptr;
    if (!options.demo.empty() && (demo = findDemo(options.demo, error)) == nullptr) return usageError(error);
    if (demo != nullptr && !options.screenshotDir.empty() &&
        !engine::FileUtils::createDirectories(options.screenshotDir)) {
        ENGINE_LOG_ERROR("host", "screenshot folder '%s' could not be made", options.screenshotDir.c_str());
        return 1;
    }

    app::GameSession::applyOptions(options);
    KORVA_BridgeDESKTOP::installAsSharedBridge();

    // A window a player uses remembers its size; headless runs and demos are recordings and do not.
    const bool interactive = !options.headless && platform::DesktopHost::hasDisplay() && demo == nullptr;
    // A --size is for this run only: the next launch opens the window the player left before.
    const bool remember = interactive && !options.sizeGiven;
    const platform::HostConfig config = hostConfigFor(options, interactive);
    platform::DesktopHost host;
    if (!host.open(config)) return 1;
    addContentFolders();
    if (!addPictures(options)) {
        host.close();
        return 1;
    }
    // A picture dropped on the window: a parent answers the gate, then it joins the menu.
    host.setDropHandler([](const std::string& path) { FamilyPictureIntake::offerFile(path); });
    int code = 1;
    {
        app::GameSession session;
        engine::Stage& stage = engine::Stage::sharedInstance();
        stage.setResizeHandler([&session](int w, int h, bool settled) { session.resized(w, h, settled); });
        if (!session.start([&host](engine::Application& game) { return host.launch(game); })) {
            host.close();
            return 1;
        }
        KORVA_AudioEngine::sharedInstance()->muteMusic(options.muteMusic);
        KORVA_AudioEngine::sharedInstance()->muteEffects(options.muteEffects);
        host.setWindowIcon(engine::FileUtils::sharedInstance().fullPathForFilename(kWindowIcon));
        if (demo != nullptr) {
            code = playDemo(host, *demo, options);
        } else {
            const int frames = (host.isHeadless() && options.frames == 0)
                                   ? app::CommandLineOptions::kDefaultHeadlessFrames
                                   : options.frames;
            code = host.loop(frames, options.screenshotPath);
        }
        endSession(host, session, remember);
        stage.setResizeHandler(nullptr);
    }
    host.close();
    return code;
}
