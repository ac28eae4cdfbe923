/** @file FuzzSupport.h What every fuzz target sets up once: quiet logs, a private scratch folder as
 * both the writable folder and the first search path, English as the language, and no way out to
 * the network.
 *
 * Readers that take a file name get the input written into the scratch folder under that name
 * (writeInput). The folder lives in /dev/shm when there is one, because some readers flush the
 * settings store (fsync) on every input. Any request a reader starts meets a proxy on a closed
 * loopback port, so an address in the input is refused at once instead of being fetched.
 */
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace moonfable::fuzz {

/// The scratch folder (ends with "/"), made on the first call and removed at exit.
inline const std::string& scratchFolder() {
    // Never destroyed: the exit handler below runs after the destructors of later statics.
    static const std::string& folder = *new std::string([] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp != nullptr ? tmp : "/tmp");
        std::string pattern = base + "/moonfable-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return pattern + "/";
    }());
    return folder;
}

/// Once per process, before the first input.
inline void setUp() {
    static const bool done = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
        setenv("HTTPS_PROXY", "http://127.0.0.1:9", 1);
        setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
        unsetenv("NO_PROXY");
        engine::Device::setLanguageOverride("en");
        engine::FileUtils& files = engine::FileUtils::sharedInstance();
        files.setWritablePath(scratchFolder());
        files.setSearchPaths({scratchFolder()});
        return true;
    }();
    (void)done;
}

/// Replaces scratchFolder() + name with the input bytes.
inline void writeInput(const std::string& name, const uint8_t* bytes, size_t size) {
    FILE* file = std::fopen((scratchFolder() + name).c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) std::abort();
    std::fclose(file);
}

/// Deletes what the readers autoreleased, as the frame loop would.
inline void endFrame() {
    engine::AutoreleasePool::sharedInstance().drain();
}

}  // namespace moonfable::fuzz
