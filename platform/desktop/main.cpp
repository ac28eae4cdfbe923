/** @file main.cpp The `moonfable` executable: parse the options, open the host, run the game or a demo. */
#include <cstdio>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BuildSettings.h"
#include "KORVA_BridgeDESKTOP.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/desktop/CommandLineOptions.h"
#include "platform/desktop/DemoDriver.h"
#include "platform/desktop/DemoRegistry.h"
#include "platform/desktop/DesktopHost.h"

namespace {
// Turns the command line into one run of the game and an exit code. Bad options and unknown demo
// names end with 2, help and version end with 0, all before the host is opened. After that the
// writable folder, language and bridge are set, the host opens, the asset folders are added, and
// either a demo is played or the app runs for a number of frames. Failures from there on give 1
// where this code decides it; otherwise the host's own result is returned.
constexpr int kExitUsage = 2;

int usageError(const std::string& error) {
    std::fprintf(stderr, "moonfable: %s\nTry 'moonfable --help' for the options.\n", error.c_str());
    return kExitUsage;
}

// Gives 0 when the demo finished and each requested picture could be prepared for and saved. The
// screenshot folder is made first, so a bad path ends the run before the app launches.
int playDemo(platform::DesktopHost& host, AppDelegate& app, const platform::DemoEntry& demo,
             const platform::CommandLineOptions& options) {
    if (!options.screenshotDir.empty() && !engine::FileUtils::createDirectories(options.screenshotDir)) {
        ENGINE_LOG_ERROR("host", "screenshot folder '%s' could not be made", options.screenshotDir.c_str());
        return 1;
    }
    if (!host.launch(app)) return 1;
    platform::DemoDriver driver(host, options.screenshotDir);
    const bool finished = demo.play(driver);
    if (!finished) ENGINE_LOG_ERROR("host", "demo '%s' did not finish", demo.name.c_str());
    // Taken even when the demo did not finish, so the picture shows where it stopped; the exit
    // code is still 1 then.
    if (!options.screenshotPath.empty() && !host.saveScreenshot(options.screenshotPath)) return 1;
    return finished ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    platform::CommandLineOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) return usageError(error);
    if (options.help) {
        std::fputs(platform::CommandLineOptions::usage(platform::DemoRegistry::describe()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("moonfable %s\n", build_settings::kAppVersion);
        return 0;
    }
    const platform::DemoEntry* demo = nullptr;
    if (!options.demo.empty()) {
        demo = platform::DemoRegistry::find(options.demo);
        if (demo == nullptr) {
            std::string known;
            for (const std::string& name : platform::DemoRegistry::names()) known += (known.empty() ? "" : ", ") + name;
            return usageError("no demo called '" + options.demo + "' (known: " + (known.empty() ? "none" : known) + ")");
        }
    }

    // These three come before the host opens and the app launches, so both already find the chosen
    // folder, language and bridge.
    if (!options.dataDir.empty()) engine::FileUtils::sharedInstance().setWritablePath(options.dataDir);
    if (!options.language.empty()) engine::Device::setLanguageOverride(options.language);
    KORVA_BridgeDESKTOP::installAsSharedBridge();

    platform::HostConfig config;
    config.width = options.width;
    config.height = options.height;
    config.headless = options.headless;
    platform::DesktopHost host;
    if (!host.open(config)) return 1;
    // The generated assets sit beside the executable in the build folder.
    const std::string folder = platform::DesktopHost::executableFolder();
    if (!folder.empty()) engine::FileUtils::sharedInstance().addSearchPath(folder + "assets");
    engine::FileUtils::sharedInstance().addSearchPath(build_settings::kAssetsDir);
    int code = 0;
    {
        // This block ends the app's life before host.close(), so its destructor still runs with
        // the host open.
        AppDelegate app;
        if (demo != nullptr) {
            code = playDemo(host, app, *demo, options);
        } else {
            // A headless run without a frame count gets the default count; with a window, 0 is
            // handed on as it is.
            const int frames = (host.isHeadless() && options.frames == 0)
                                   ? platform::CommandLineOptions::kDefaultHeadlessFrames
                                   : options.frames;
            code = host.run(app, frames, options.screenshotPath);
        }
    }
    host.close();
    return code;
}
