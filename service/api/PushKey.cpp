/*
 * Reads a push key from its file and creates such a file with a fresh key. What WriteNewPushKey
 * writes, ReadPushKey can read back, since the closing line break is trimmed.
 */
#include "service/api/PushKey.h"

#include "service/api/RandomId.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace service {

namespace {

constexpr std::size_t keyBytes = 32;
constexpr const char* blanks = " \t\r\n";

} // namespace

std::string ReadPushKey(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the push key file " + file.string());
    std::string key { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto first = key.find_first_not_of(blanks);
    if (first == std::string::npos)
        throw std::runtime_error("the push key file " + file.string() + " is empty");
    // For " ab\n" first is 1 and the last non-blank is 2, so two characters remain: "ab". Blanks
    // inside the key are kept.
    key = key.substr(first, key.find_last_not_of(blanks) - first + 1);
    return key;
}

std::string WriteNewPushKey(const std::filesystem::path& file)
{
    const std::string key = RandomHex(keyBytes);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    {
        // Created empty and closed to the others before the key goes in.
        std::ofstream(file, std::ios::trunc);
    }
    // Replaces whatever rights an existing file had. If this throws, the new key has not been
    // written.
    std::filesystem::permissions(file,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace);
    std::ofstream out(file, std::ios::trunc);
    out << key << '\n';
    if (!out)
        throw std::runtime_error("cannot write the push key file " + file.string());
    return key;
}

} // namespace service
