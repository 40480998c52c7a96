#include "app/net/ByteExtensions.h"

#include "app/net/MainThreadRunner.h"
#include "app/net/ServiceConnection.h"

#include "platform/http/HttpTransport.h"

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
    DecodePicture(std::move(bytes), [onImage = std::move(onImage)](platform::DecodedImage image) {
        if (onImage)
            onImage(std::move(image.texture));
    });
}

void ByteExtensions::DecodePicture(
    std::vector<std::uint8_t> bytes, std::function<void(platform::DecodedImage)> onPicture)
{
    auto show = [onPicture = std::move(onPicture)](platform::DecodedImage image) {
        // A picture that does not decode comes back as the decoder's
        // placeholder, logged here on the main thread.
        image = platform::ImageDecoder::Report(std::move(image));
        if (onPicture)
            onPicture(std::move(image));
    };
    if (ServiceConnection* connection = ServiceConnection::Installed()) {
        connection->transport().DecodePicture(std::move(bytes), std::move(show));
        return;
    }
    auto decode = [bytes = std::move(bytes), show = std::move(show)] {
        show(platform::ImageDecoder::DecodeQuietly(bytes));
    };
    // Without a loaded scene there is no runner to hold; the engine's queue
    // is the same after-updates point.
    if (MainThreadRunner* runner = MainThreadRunner::Instance())
        runner->executeAfterUpdates(std::move(decode));
    else
        engine::Engine::Current().Post(std::move(decode));
}

} // namespace quorin
