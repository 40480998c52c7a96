/*
 * Turns encoded PNG or JPEG bytes into four-channel pixels through stb_image, whose implementation
 * is compiled in here with only those two formats. Decode chains the two halves: DecodeQuietly
 * returns either pixels or a reason, and Report logs that reason and fills in the checker picture.
 * Failures travel as values in DecodedImage, so a caller that runs DecodeQuietly alone must pass
 * its result to Report before showing it.
 */
#include "platform/ImageDecoder.h"

#include "engine/Log.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace platform {
namespace {

constexpr int kRgbaChannels = 4;
constexpr int kFallbackCheckerSquare = 10; // pixels per checker square
constexpr std::uint8_t kFallbackLight = 0x5C;
constexpr std::uint8_t kFallbackDark = 0x2A;

DecodedImage Failure(std::string reason)
{
    return { {}, false, std::move(reason) };
}

} // namespace

engine::Texture ImageDecoder::Fallback(const ImageDecoderConfig& config)
{
    engine::Texture texture;
    texture.width = config.fallbackSide;
    texture.height = config.fallbackSide;
    texture.rgba.resize(static_cast<std::size_t>(texture.width) * texture.height * kRgbaChannels);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            // Squares alternate by the parity of their column plus row: pixel (12, 3) lies in
            // square 1, 0 and is dark, pixel (12, 15) in square 1, 1 and is light.
            bool light = ((x / kFallbackCheckerSquare) + (y / kFallbackCheckerSquare)) % 2 == 0;
            std::uint8_t grey = light ? kFallbackLight : kFallbackDark;
            std::uint8_t* pixel
                = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * kRgbaChannels];
            pixel[0] = pixel[1] = pixel[2] = grey;
            pixel[3] = 0xFF;
        }
    }
    return texture;
}

DecodedImage ImageDecoder::Decode(std::span<const std::uint8_t> bytes, const ImageDecoderConfig& config)
{
    return Report(DecodeQuietly(bytes, config), config);
}

DecodedImage ImageDecoder::Report(DecodedImage image, const ImageDecoderConfig& config)
{
    if (image.decoded)
        return image;
    engine::LogWarning("image decode failed, showing the fallback picture: " + image.error);
    image.texture = Fallback(config);
    return image;
}

DecodedImage ImageDecoder::DecodeQuietly(
    std::span<const std::uint8_t> bytes, const ImageDecoderConfig& config)
{
    if (bytes.empty())
        return Failure("no bytes");
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Failure("encoded picture too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    int width = 0, height = 0, channels = 0;
    // Reads only the header, so the size is known before memory for the pixels is allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return Failure(std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")");
    // Multiplied in 64 bits, as two int sides can overflow an int. A picture of exactly maxPixels
    // still passes.
    if (static_cast<std::int64_t>(width) * height > config.maxPixels)
        return Failure(
            "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");

    // Asking for four channels makes stb_image add an opaque alpha where the source has none;
    // channels still receives the source's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, kRgbaChannels);
    if (!pixels)
        return Failure(std::string("corrupt picture (") + stbi_failure_reason() + ")");

    DecodedImage result;
    result.decoded = true;
    result.texture.width = width;
    result.texture.height = height;
    result.texture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * kRgbaChannels);
    stbi_image_free(pixels);
    return result;
}

} // namespace platform
