/*
 * Encodes RGBA bytes as a PNG file through stb_image_write, whose implementation is compiled into
 * this source.
 */
#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

#include <stdexcept>

namespace platform {

void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Too few bytes would make the encoder read past the buffer: 2 x 2 needs 16. Extra bytes are
    // allowed and ignored.
    if (width <= 0 || height <= 0
        || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("WritePng: the pixels do not fill a " + std::to_string(width) + " x "
            + std::to_string(height) + " picture");
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot write the picture " + path.string());
}

} // namespace platform
