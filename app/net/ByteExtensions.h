#pragma once

#include "engine/Texture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

class ByteExtensions {
public:
    // The bytes as UTF-8 text; nothing for nothing.
    static std::optional<std::string> ConvertToString(const std::optional<std::vector<std::uint8_t>>& bytes);
    static std::string ConvertToString(const std::vector<std::uint8_t>& bytes);

    // Decodes PNG or JPEG bytes after the current frame's updates and hands
    // the picture to `onImage`. Bytes that do not decode give the decoder's
    // fallback picture: the callback always runs.
    static void ConvertToImage(std::vector<std::uint8_t> bytes, std::function<void(engine::Texture)> onImage);
};

} // namespace quorin
