#include "app/net/ImagesDownloader.h"

#include "app/base/ProcessReset.h"
#include "app/net/APIRequest.h"
#include "app/net/ByteExtensions.h"
#include "app/net/Cache.h"
#include "app/net/DecodedPictures.h"
#include "app/net/MainThreadRunner.h"
#include "app/net/RequestContext.h"

#include "engine/Engine.h"
#include "engine/Spawn.h"

#include <unordered_map>
#include <vector>

namespace quorin {
namespace {

// Everyone waiting for a picture on its way, by URL.
using Waiting = std::unordered_map<std::string, std::vector<ImagesDownloader::ImageCallback>>;

Waiting& waiting()
{
    static Waiting callbacks;
    return callbacks;
}

DecodedPictures& decodedPictures()
{
    static DecodedPictures pictures(ImagesDownloader::decodedPictureBytes);
    return pictures;
}

const ProcessReset forgetPictures { "ImagesDownloader", [] {
                                       waiting().clear();
                                       decodedPictures().Clear();
                                   } };

void AfterUpdates(std::function<void()> work)
{
    // Without a loaded scene there is no runner to hold; the engine's queue
    // is the same after-updates point.
    if (MainThreadRunner* runner = MainThreadRunner::Instance())
        runner->executeAfterUpdates(std::move(work));
    else
        engine::Engine::Current().Post(std::move(work));
}

// Whether someone already waits for `url`; either way `onImage` waits too.
bool JoinWaiting(const std::string& url, ImagesDownloader::ImageCallback onImage)
{
    auto [entry, added] = waiting().try_emplace(url);
    entry->second.push_back(std::move(onImage));
    return !added;
}

// A download that failed: its callers keep their placeholders.
void Abandon(const std::string& url)
{
    waiting().erase(url);
}

void Deliver(const std::string& url, platform::DecodedImage image)
{
    auto entry = waiting().find(url);
    // Nobody waits any more: the app that asked has gone.
    if (entry == waiting().end())
        return;
    std::vector<ImagesDownloader::ImageCallback> callbacks = std::move(entry->second);
    waiting().erase(entry);
    auto picture = std::make_shared<const engine::Texture>(std::move(image.texture));
    // The fallback is not kept: the next time may bring the real picture.
    if (image.decoded)
        decodedPictures().Keep(url, picture);
    for (auto& onImage : callbacks)
        if (onImage)
            onImage(picture);
}

engine::Task<void> Fetch(std::string url)
{
    // Straight to the URL, not through the sender: a picture that fails
    // only logs its error.
    auto request = std::make_shared<APIRequest>(url, "GET", false);
    try {
        co_await request->SendAsync(false);
    } catch (...) {
        Abandon(url);
        throw;
    }
    if (!request->IsSuccess()) {
        Abandon(url);
        co_return;
    }
    request->GetPicture([url](platform::DecodedImage image) { Deliver(url, std::move(image)); });
}

} // namespace

DecodedPictures& ImagesDownloader::decoded()
{
    return decodedPictures();
}

bool ImagesDownloader::TakeImageFromCache(const std::string& url, ImageCallback onImage)
{
    std::optional<Cache::Bytes> bytes
        = Cache::Instance().Get(url + "_" + RequestContext::Current().CurrentLocale());
    if (!bytes)
        return false;
    if (JoinWaiting(url, std::move(onImage)))
        return true;
    ByteExtensions::DecodePicture(
        std::move(*bytes), [url](platform::DecodedImage image) { Deliver(url, std::move(image)); });
    return true;
}

void ImagesDownloader::Download(std::string image_url, ImageCallback onImage)
{
    if (Picture picture = decodedPictures().Find(image_url)) {
        AfterUpdates([picture = std::move(picture), onImage = std::move(onImage)] {
            if (onImage)
                onImage(picture);
        });
        return;
    }
    if (waiting().contains(image_url)) {
        JoinWaiting(image_url, std::move(onImage));
        return;
    }
    if (TakeImageFromCache(image_url, onImage))
        return;
    JoinWaiting(image_url, std::move(onImage));
    engine::Spawn(Fetch(std::move(image_url)));
}

} // namespace quorin
