#pragma once

#include "engine/Texture.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct ImageDecoderConfig {
    // Pictures from the service are posters and product shots well under
    // 4096 x 4096; anything claiming more is refused before it is inflated,
    // so a hostile header cannot make us allocate gigabytes.
    std::int64_t maxPixels { 4096LL * 4096LL };
    // Side of the picture shown when decoding fails, in pixels: the size the
    // image is created with before the bytes are decoded into it.
    int fallbackSide { 100 };
};

struct DecodedImage {
    engine::Texture texture;
    // false: `texture` is the fallback picture, or still empty when the
    // failure comes from DecodeQuietly and has not been reported yet
    bool decoded { false };
    std::string error; // why decoding failed; empty when it did not
};

// PNG and JPEG bytes into RGBA textures. Decoding never fails outright: bad
// bytes give the fallback picture, flagged and logged, so a caller always
// has something to show.
class ImageDecoder {
public:
    static DecodedImage Decode(std::span<const std::uint8_t> bytes, const ImageDecoderConfig& config = {});

    // Decode in two halves, so that the inflating can run off the main
    // thread: DecodeQuietly touches nothing shared and logs nothing, and a
    // failure leaves its texture empty; Report, on the thread that shows the
    // picture, gives a failure its fallback picture and its warning.
    static DecodedImage DecodeQuietly(
        std::span<const std::uint8_t> bytes, const ImageDecoderConfig& config = {});
    static DecodedImage Report(DecodedImage image, const ImageDecoderConfig& config = {});

    // A neutral two-tone checker, so a broken picture reads as a placeholder.
    static engine::Texture Fallback(const ImageDecoderConfig& config = {});
};

} // namespace platform
