#pragma once

#include "engine/Texture.h"

#include <functional>
#include <string>

namespace quorin {

// Pictures by URL, from the response cache when it has them. Downloads are
// not queued: each call sends its own request, and the first reply saved
// wins the cache entry.
class ImagesDownloader {
public:
    using ImageCallback = std::function<void(engine::Texture)>;

    // Started and not awaited. `onImage` gets the picture after a frame's
    // updates; a failed download never calls it (the caller's placeholder
    // stays) and shows no pop-up.
    static void Download(std::string image_url, ImageCallback onImage);

    // The cache branch of Download: whether the picture was there.
    static bool TakeImageFromCache(const std::string& url, ImageCallback onImage);
};

} // namespace quorin
