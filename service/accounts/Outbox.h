#pragma once

#include <filesystem>
#include <string>

namespace service {

struct Mail {
    std::string from;
    std::string to;
    std::string subject;
    std::string body; // UTF-8 text
};

// Mail is never sent from here: each message becomes an .eml file in a folder
// that an operator (or a mail relay) picks up.
class Outbox {
public:
    explicit Outbox(std::filesystem::path directory);

    // Throws std::invalid_argument for header fields with line breaks and
    // std::runtime_error when the file cannot be written.
    std::filesystem::path Write(const Mail& mail, double now) const;

    const std::filesystem::path& Directory() const { return _directory; }

private:
    std::filesystem::path _directory;
};

} // namespace service
