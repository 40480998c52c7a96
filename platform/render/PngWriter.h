#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// Writes 8-bit RGBA rows (top row first) as a PNG file; std::runtime_error
// with the path when it cannot.
void WritePng(
    const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace platform
