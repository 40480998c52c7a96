#pragma once

#include "platform/Environment.h"

#include "engine/Clock.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

namespace quorin {

// What the program gets from the process; tests hand in their own.
struct ProgramContext {
    std::ostream& out;
    std::ostream& err;
    platform::EnvironmentLookup environment;
    std::shared_ptr<engine::Clock> clock;
};

// Exit codes of `quorin`.
inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// The whole `quorin` program after the program name: options, platform
// services, the engine and the frame loop until SIGINT, SIGTERM or --frames.
int RunAppProgram(std::span<const std::string_view> arguments, const ProgramContext& context);

} // namespace quorin
