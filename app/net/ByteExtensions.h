#pragma once

#include "platform/ImageDecoder.h"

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

    // Decodes PNG or JPEG bytes on the service connection's worker (on the
    // main thread when there is no connection) and hands the picture to
    // `onImage` on the main thread, after a frame's updates. Bytes that do
    // not decode give the decoder's fallback picture, logged: the callback
    // always runs.
    static void ConvertToImage(std::vector<std::uint8_t> bytes, std::function<void(engine::Texture)> onImage);
    // The same, telling a decoded picture from the fallback.
    static void DecodePicture(
        std::vector<std::uint8_t> bytes, std::function<void(platform::DecodedImage)> onPicture);
};

} // namespace quorin
