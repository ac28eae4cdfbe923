/** @file Log.h The engine's one logging helper: a tag per subsystem, printf-style. Any thread. */
#pragma once

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one tagged line to stderr ("[warn] gl: ..."). Lines below the current level are dropped.
void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void setLogLevel(LogLevel level);  ///< Debug shows everything; tests raise it to keep output short
LogLevel logLevel();

}  // namespace engine

#define ENGINE_LOG_DEBUG(tag, ...) ::engine::logMessage(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOG_INFO(tag, ...) ::engine::logMessage(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOG_WARN(tag, ...) ::engine::logMessage(::engine::LogLevel::Warning, tag, __VA_ARGS__)
#define ENGINE_LOG_ERROR(tag, ...) ::engine::logMessage(::engine::LogLevel::Error, tag, __VA_ARGS__)
