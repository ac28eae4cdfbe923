/** @file main.cpp The `moonfable` executable: parse the options, open the host, run the application. */
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "platform/desktop/CommandLineOptions.h"
#include "platform/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    platform::CommandLineOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        ENGINE_LOG_ERROR("host", "%s\n%s", error.c_str(), platform::CommandLineOptions::usage().c_str());
        return 2;
    }
    if (options.help) {
        ENGINE_LOG_INFO("host", "%s", platform::CommandLineOptions::usage().c_str());
        return 0;
    }
    platform::HostConfig config;
    config.width = options.width;
    config.height = options.height;
    config.headless = options.headless;
    platform::DesktopHost host;
    if (!host.open(config)) return 1;
    // The generated assets sit beside the executable in the build folder.
    const std::string folder = platform::DesktopHost::executableFolder();
    if (!folder.empty()) engine::FileUtils::sharedInstance().addSearchPath(folder + "assets");
    const int frames =
        (host.isHeadless() && options.frames == 0) ? platform::CommandLineOptions::kDefaultHeadlessFrames : options.frames;
    engine::FileUtils::sharedInstance().addSearchPath(build_settings::kAssetsDir);
    AppDelegate app;
    const int code = host.run(app, frames, options.screenshotPath);
    host.close();
    return code;
}
