/*
 * Serves a picture from the response cache when it can and otherwise starts a download that nobody
 * waits for.
 */
#include "app/net/ImagesDownloader.h"

#include "app/net/APIRequest.h"
#include "app/net/ByteExtensions.h"
#include "app/net/Cache.h"
#include "app/net/RequestContext.h"

#include "engine/Spawn.h"

namespace quorin {
namespace {

engine::Task<void> Fetch(std::string url, ImagesDownloader::ImageCallback onImage)
{
    // Straight to the URL, not through the sender: a picture that fails
    // only logs its error.
    auto request = std::make_shared<APIRequest>(std::move(url), "GET", false);
    co_await request->SendAsync(false);
    request->GetTexture(std::move(onImage));
}

} // namespace

bool ImagesDownloader::TakeImageFromCache(const std::string& url, ImageCallback onImage)
{
    // The key is the URL, "_" and the locale, as in WebRequestBuilder::CacheKey, so both look up
    // the same entry.
    std::optional<Cache::Bytes> bytes
        = Cache::Instance().Get(url + "_" + RequestContext::Current().CurrentLocale());
    if (!bytes)
        return false;
    ByteExtensions::ConvertToImage(std::move(*bytes), std::move(onImage));
    return true;
}

void ImagesDownloader::Download(std::string image_url, ImageCallback onImage)
{
    // The callback is copied here, not moved, because a cache miss still needs it for Fetch.
    if (TakeImageFromCache(image_url, onImage))
        return;
    engine::Spawn(Fetch(std::move(image_url), std::move(onImage)));
}

} // namespace quorin
