/*
 * Runs the command the arguments describe; a std::invalid_argument from parsing or running prints
 * its message and the usage, returning 2.
 */
#include "service/cli/CommandLine.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        return service::RunCommand(service::ParseCommandLine(arguments));
    } catch (const std::invalid_argument& error) {
        std::cerr << "quorin-service: " << error.what() << "\n\n" << service::UsageText();
        return 2;
    }
}
