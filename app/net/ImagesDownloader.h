#pragma once

#include "engine/Texture.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace quorin {

class DecodedPictures;

// Pictures by URL: from the pictures decoded lately, else from the response
// cache, else from the network. Decoding runs on the transport's worker, off
// the frame. Asked for again while it is on its way, a picture is fetched
// and decoded once for all who asked.
class ImagesDownloader {
public:
    using Picture = std::shared_ptr<const engine::Texture>;
    using ImageCallback = std::function<void(Picture)>;

    // Pixels kept decoded: about 190 product pictures of 256 x 256, a few
    // screens' worth of cards.
    static constexpr std::size_t decodedPictureBytes = 48u << 20;

    // Started and not awaited. `onImage` gets the picture, never null, after
    // a frame's updates; bytes that do not decode give the decoder's
    // fallback picture. A failed download never calls it (the caller's
    // placeholder stays) and shows no pop-up.
    static void Download(std::string image_url, ImageCallback onImage);

    // The cache branch of Download: whether the picture was there.
    static bool TakeImageFromCache(const std::string& url, ImageCallback onImage);

    // The pictures kept decoded, of the running app.
    static DecodedPictures& decoded();
};

} // namespace quorin
