#include "app/net/ByteExtensions.h"

#include "app/net/MainThreadRunner.h"

#include "platform/ImageDecoder.h"

#include "engine/Engine.h"

namespace quorin {

std::optional<std::string> ByteExtensions::ConvertToString(
    const std::optional<std::vector<std::uint8_t>>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return ConvertToString(*bytes);
}

std::string ByteExtensions::ConvertToString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void ByteExtensions::ConvertToImage(
    std::vector<std::uint8_t> bytes, std::function<void(engine::Texture)> onImage)
{
    auto decode = [bytes = std::move(bytes), onImage = std::move(onImage)] {
        // A picture that does not decode comes back as the decoder's
        // placeholder, already logged by the decoder.
        platform::DecodedImage image = platform::ImageDecoder::Decode(bytes);
        if (onImage)
            onImage(std::move(image.texture));
    };
    // Without a loaded scene there is no runner to hold; the engine's queue
    // is the same after-updates point.
    if (MainThreadRunner* runner = MainThreadRunner::Instance())
        runner->executeAfterUpdates(std::move(decode));
    else
        engine::Engine::Current().Post(std::move(decode));
}

} // namespace quorin
