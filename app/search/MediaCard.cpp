/*
 * Loads a media's record, fills a card from it and decides what a tap opens. The public Fill
 * starts a coroutine that fetches the record, hands it to the typed fill matching its kind and
 * then fetches the title. The typed fills set the year label and start the poster download, which
 * ends in FillImage through a callback. Open later reads what these steps stored: the request, the
 * record and the openTimeline flag.
 */
#include "app/search/MediaCard.h"

#include "app/api/NetworkController.h"
#include "app/base/Navigation.h"
#include "app/net/ImagesDownloader.h"
#include "app/records/MediaType.h"
#include "app/search/SearchHost.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Time.h"

#include <cstdio>

namespace quorin {
namespace {

float RealTimeNow()
{
    return static_cast<float>(engine::Time::Current().realtimeSinceStartup());
}

// "h:mm:ss", hours unpadded, from whole seconds.
std::string HoursText(float seconds)
{
    // Negative input counts as zero and fractions are dropped: 3725.9 becomes 3725, which prints
    // as 1:02:05.
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

void SetLabel(const engine::Handle<engine::Text>& label, std::string text)
{
    if (engine::Text* alive = label.getIfAlive())
        alive->text = std::move(text);
}

} // namespace

void MediaCard::Fill(DataSchemes::MediaData mediaData)
{
    // Stored before the coroutine starts, so a tap while the record is still loading already has
    // this media's guid to report.
    _mediaData = mediaData;
    engine::Spawn(FillFromService(this, std::move(mediaData)));
}

// Static and given a handle, because the card may be destroyed while a request is pending;
// mediaData is taken by value so that it lives in the coroutine's own frame.
engine::Task<void> MediaCard::FillFromService(
    engine::Handle<MediaCard> card, DataSchemes::MediaData mediaData)
{
    NetworkController& network = SearchHost::Current().network();
    // Each call is made before its co_await: GCC 12 frees the argument
    // temporaries of a call inside a co_await expression twice.
    auto mediaRequest = network.GetMedia(mediaData);
    DataSchemes::BaseMediaData media = co_await std::move(mediaRequest);
    // Kept before the kind is checked, so Open passes this record on even when no branch below
    // matches.
    card->_genericMediaData = media;
    // The record's actual type and the requested media_type must agree. On a mismatch the
    // coroutine ends here, leaving poster, year and title as they were.
    if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&media);
        series && mediaData.media_type == DataSchemes::MediaType::TV_SERIES)
        card->Fill(*series);
    else if (const auto* film = std::get_if<DataSchemes::FilmData>(&media);
             film && mediaData.media_type == DataSchemes::MediaType::FILM)
        card->Fill(*film);
    else if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media);
             episode && mediaData.media_type == DataSchemes::MediaType::EPISODE)
        card->Fill(*episode);
    else
        co_return;
    // Asked for only after the typed fill, so poster and year do not wait for the title and stay
    // set if this request fails.
    auto titleRequest = network.GetMediaTitle(mediaData);
    std::string title = co_await std::move(titleRequest);
    SetLabel(card->mediaName, std::move(title));
}

void MediaCard::Fill(const DataSchemes::FilmData& data)
{
    LoadImage(data.icon_url.value_or(""));
    _mediaGUID = data.guid;
    SetLabel(year, std::to_string(data.production_year));
}

void MediaCard::Fill(const DataSchemes::TVSeriesData& data)
{
    LoadImage(data.icon_url.value_or(""));
    _mediaGUID = data.guid;
    SetLabel(year, std::to_string(data.production_year));
}

void MediaCard::Fill(const DataSchemes::TVSeriesChapterData& data)
{
    LoadImage(data.icon_url.value_or(""));
    _mediaGUID = data.guid;
    // Season 2 with chapter "5" reads "T2 E5"; without a chapter number the label ends after the
    // "E".
    SetLabel(year, "T" + std::to_string(data.seasson_number) + " E" + data.chapter_number.value_or(""));
    openTimeline = true;
}

void MediaCard::LoadImage(std::string image_url)
{
    if (image_url.empty())
        return;
    // The picture may arrive after the card is gone.
    const engine::Handle<MediaCard> self(*this);
    ImagesDownloader::Download(std::move(image_url), [self](ImagesDownloader::Picture image) {
        if (MediaCard* card = self.getIfAlive())
            card->FillImage(std::move(image));
    });
}

void MediaCard::FillImage(std::shared_ptr<const engine::Texture> image)
{
    engine::RawImage* poster = mediaImage.getIfAlive();
    if (!poster)
        return;
    poster->texture = std::move(image);
    poster->color = engine::Color {};
    if (engine::Node* skeleton = imageSkeleton.getIfAlive())
        skeleton->SetActive(false);
}

void MediaCard::SetRecognisedTime(float time, float realTime)
{
    mediaTime = time;
    mediaTimeRealTime = realTime;
}

float MediaCard::TimeToOpen() const
{
    if (!mediaTimeRealTime)
        return mediaTime;
    // A position of 600 heard at real time 100 and tapped at 112.5 opens at 612.5. Both times must
    // come from the same clock, realtimeSinceStartup.
    return mediaTime + (RealTimeNow() - *mediaTimeRealTime);
}

void MediaCard::OnPointerClick(const engine::PointerEvent&)
{
    Open();
}

void MediaCard::Open()
{
    SearchHost& host = SearchHost::Current();
    // Spawned, not awaited, so opening the media does not wait for the notification.
    engine::Spawn(host.network().GetMediaClickViewNotification(_mediaData.guid.value_or("")));
    if (openTimeline) {
        const float time = TimeToOpen();
        engine::LogInfo(
            "<color=orange><b>time to open</b></color> " + std::to_string(time) + " >> " + HoursText(time));
        host.OpenCardTimeline(_mediaData, _genericMediaData, time);
    } else {
        engine::Spawn(host.SetCatalogueMedia(_genericMediaData));
        Navigation::Current().ChangeContext("Catalogue");
    }
}

} // namespace quorin
