#pragma once

#include <filesystem>
#include <string>

namespace service {

// The push key a sender presents, kept in a file of its own so that it
// never travels on a command line (where every user of the machine sees it).
//
// Reads the key from `file`, without surrounding blanks. Throws
// std::runtime_error when the file cannot be read or holds no key.
std::string ReadPushKey(const std::filesystem::path& file);
// Writes a new random key into `file`, readable by its owner only, and
// returns it. Throws std::runtime_error when it cannot.
std::string WriteNewPushKey(const std::filesystem::path& file);

} // namespace service
