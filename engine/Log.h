#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine has no I/O of its own: its diagnostics go to whatever sink the
// platform installs (the developer log). Without a sink they are dropped.
using LogSink = std::function<void(LogLevel, std::string_view)>;

void SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view message);

inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

} // namespace engine
