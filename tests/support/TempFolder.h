/*
 * Provides a scratch folder tied to an object's lifetime, and helpers that read and write whole
 * files as raw bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh folder under the system's temp directory, removed with its content
// when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object might still be
    // using it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // Replaces existing content; the parent folder must already exist.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace testing_support
