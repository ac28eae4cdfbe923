/** @file Log.cpp Tagged log lines on stderr. */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_mutex;  // keeps lines of the HTTP worker and the main thread whole

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void setLogLevel(LogLevel level) {
    g_level = level;
}
LogLevel logLevel() {
    return g_level;
}

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    if (level < g_level.load()) return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const std::lock_guard<std::mutex> lock(g_mutex);
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag, buffer);
}

}  // namespace engine
