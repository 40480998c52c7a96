/*
 * Passes the command-line arguments, without the program name, to RunAppProgram and returns its
 * result as the exit code.
 */
#include "app/AppProgram.h"

#include "engine/SteadyClock.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return quorin::RunAppProgram(arguments,
        { std::cout, std::cerr, platform::ProcessEnvironment(), std::make_shared<engine::SteadyClock>() });
}
