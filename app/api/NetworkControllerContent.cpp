// The content queries of the network controller: media, products, brands,
// retailers, the timeline, recognition and texts.

#include "app/api/NetworkController.h"

#include "app/api/NetworkQueries.h"
#include "app/api/QuorinEndPoints.h"

#include "engine/Log.h"

#include <filesystem>

namespace quorin {

using namespace DataSchemes;
using NetworkQueries::CacheFlag;

// The factory prepares this list as cacheable, but CacheFlag::Off clears that again in Send before
// the request goes out. The list is an optional, so a caller has to test it before reading, as
// GetAllMediaByMostSeen does.
engine::Task<NetworkController::List<MediaData>> NetworkController::GetMostSeenMedia(int page, int pageSize)
{
    co_return co_await NetworkQueries::Many<MediaData>(
        QuorinEndPoints::GetMostSeenMedia(threeMonthsInSeconds, page, pageSize, MediaType::NO_FILTER),
        CacheFlag::Off);
}

// Looks back yearInSeconds, not the three months of GetMostSeenMedia. Here too the flag overrules
// a factory that allows caching.
engine::Task<NetworkController::List<MediaData>> NetworkController::GetUsersMostSeenMedia(
    int page, int pageSize)
{
    co_return co_await NetworkQueries::Many<MediaData>(
        QuorinEndPoints::GetUsersMostSeenMedia(yearInSeconds, page, pageSize, MediaType::NO_FILTER),
        CacheFlag::Off);
}

engine::Task<NetworkController::List<MediaData>> NetworkController::GetMostRecentlyAddedMedia(
    int page, int pageSize)
{
    co_return co_await NetworkQueries::Many<MediaData>(
        QuorinEndPoints::GetMostRecentlyAddedMedia(yearInSeconds, page, pageSize, MediaType::TV_SERIES),
        CacheFlag::Off);
}

// Asks for series and films separately and joins the two lists, series first. The result is not
// sorted again by views: with a pageSize of 10 and full replies, items 0 to 9 are series and 10 to
// 19 films. The page argument is ignored, since both requests ask for page 0.
engine::Task<std::vector<MediaData>> NetworkController::GetAllMediaByMostSeen(int /*page*/, int pageSize)
{
    auto series = QuorinEndPoints::GetMostSeenMedia(threeMonthsInSeconds, 0, pageSize, MediaType::TV_SERIES);
    auto films = QuorinEndPoints::GetMostSeenMedia(threeMonthsInSeconds, 0, pageSize, MediaType::FILM);
    // The films are awaited only after the series reply has been parsed, so an exception in the
    // first query ends the method before the second reply is read.
    List<MediaData> all = co_await NetworkQueries::Many<MediaData>(std::move(series), CacheFlag::Off);
    List<MediaData> filmList = co_await NetworkQueries::Many<MediaData>(std::move(films), CacheFlag::Off);
    // One missing list is enough to fail the whole call. A list that is present but has no entries
    // passes, because only the optional is tested.
    if (!all || !filmList)
        throw RecordFormatError("MediaData", "the most seen series or films came back empty");
    all->insert(all->end(), filmList->begin(), filmList->end());
    // Moves the vector out of the optional, which spares a copy of every joined entry.
    co_return std::move(*all);
}

// The text travels in the JSON body, while page and page_size go into the query.
engine::Task<NetworkController::List<MediaData>> NetworkController::PostTextSearch(
    std::string text, int page, int page_size)
{
    co_return co_await NetworkQueries::Many<MediaData>(
        QuorinEndPoints::PostTextSearch(std::move(text), page, page_size), CacheFlag::Off);
}

// Chooses the endpoint and the record type by media_type, so the variant returned holds the
// alternative that matches the request. Callers find out which one with std::get_if. A type
// outside the three cases costs no request and yields a default-constructed variant.
engine::Task<BaseMediaData> NetworkController::GetMedia(MediaData mediaData)
{
    const std::string guid = mediaData.guid.value_or("");
    switch (mediaData.media_type) {
    case MediaType::TV_SERIES:
        co_return co_await NetworkQueries::One<TVSeriesData>(QuorinEndPoints::GetSerie(guid));
    case MediaType::FILM:
        co_return co_await NetworkQueries::One<FilmData>(QuorinEndPoints::GetFilm(guid));
    case MediaType::EPISODE:
        co_return co_await NetworkQueries::One<TVSeriesChapterData>(QuorinEndPoints::GetTVSerieChapter(guid));
    default:
        co_return BaseMediaData {};
    }
}

// Follows the episode's tv_series guid to its series. The GetSerieChapters overload for media
// relies on the result holding a TVSeriesData.
engine::Task<BaseMediaData> NetworkController::GetTVSerieFromChapter(TVSeriesChapterData tvChapterData)
{
    co_return co_await NetworkQueries::One<TVSeriesData>(
        QuorinEndPoints::GetSerie(tvChapterData.tv_series.value_or("")));
}

engine::Task<TVSeriesChapterData> NetworkController::GetSerieChapter(std::string media_guid)
{
    co_return co_await NetworkQueries::One<TVSeriesChapterData>(
        QuorinEndPoints::GetTVSerieChapter(std::move(media_guid)));
}

// Loads the full record first, then leaves the choice of title to the BaseMediaData overload. For
// an episode this means two requests in a row: the episode, then its series.
engine::Task<std::string> NetworkController::GetMediaTitle(MediaData mediaData)
{
    BaseMediaData media = co_await GetMedia(std::move(mediaData));
    co_return co_await GetMediaTitle(std::move(media));
}

// Films and series answer from the record at hand, without a request. An episode yields the title
// of its series alone, unlike the overload by guid, which adds the episode's own title.
engine::Task<std::string> NetworkController::GetMediaTitle(BaseMediaData mediaData)
{
    if (const auto* film = std::get_if<FilmData>(&mediaData))
        co_return film->title.value_or("");
    if (const auto* series = std::get_if<TVSeriesData>(&mediaData))
        co_return series->title.value_or("");
    // The pointer stays valid across the co_await below, because mediaData is taken by value and
    // so lives in the coroutine frame.
    if (const auto* episode = std::get_if<TVSeriesChapterData>(&mediaData)) {
        const TVSeriesData series = co_await NetworkQueries::One<TVSeriesData>(
            QuorinEndPoints::GetSerie(episode->tv_series.value_or("")));
        co_return series.title.value_or("");
    }
    co_return std::string();
}

// For callers that have only a guid and a type number. Film and series take one request, an
// episode two.
engine::Task<std::string> NetworkController::GetMediaTitle(std::string mediaGuid, int type)
{
    switch (type) {
    case MediaType::TV_SERIES: {
        const auto series = co_await NetworkQueries::One<TVSeriesData>(QuorinEndPoints::GetSerie(mediaGuid));
        co_return series.title.value_or("");
    }
    case MediaType::EPISODE: {
        const auto episode = co_await NetworkQueries::One<TVSeriesChapterData>(
            QuorinEndPoints::GetTVSerieChapter(mediaGuid));
        // Has to wait for the episode, since only that record names the series.
        const auto series = co_await NetworkQueries::One<TVSeriesData>(
            QuorinEndPoints::GetSerie(episode.tv_series.value_or("")));
        // A series "Alpha" with the episode "Beta" gives "Alpha : Beta". A missing title counts as
        // empty, but the separator stays.
        co_return series.title.value_or("") + " : " + episode.title.value_or("");
    }
    case MediaType::FILM: {
        const auto film = co_await NetworkQueries::One<FilmData>(QuorinEndPoints::GetFilm(mediaGuid));
        co_return film.title.value_or("");
    }
    default:
        co_return std::string();
    }
}

// Fetches exactly the one season asked for, whereas the overload for media collects all seasons of
// a series.
engine::Task<NetworkController::List<MediaData>> NetworkController::GetSerieChapters(
    std::string serie_guid, int seasonNumber)
{
    co_return co_await NetworkQueries::Many<MediaData>(
        QuorinEndPoints::GetSerieEpisodes(std::move(serie_guid), seasonNumber));
}

// Collects the episodes of every season into one list, in season order. A film has no seasons and
// gives nullopt, which differs from the empty list of a series whose season count is 0. An
// exception during one season's query discards the episodes gathered so far.
engine::Task<NetworkController::List<MediaData>> NetworkController::GetSerieChapters(
    BaseMediaData mediaData, int seasonNumber)
{
    std::vector<MediaData> episodes;
    std::string seriesGuid;
    int lastSeason = 1;
    if (std::holds_alternative<FilmData>(mediaData))
        co_return std::nullopt;
    // An episode is first exchanged for its series, then the method calls itself. It goes one
    // level deep at most, because the second call gets a TVSeriesData and skips this branch.
    if (const auto* episode = std::get_if<TVSeriesChapterData>(&mediaData)) {
        BaseMediaData series = co_await GetTVSerieFromChapter(*episode);
        co_return co_await GetSerieChapters(std::move(series), seasonNumber);
    }
    if (const auto* series = std::get_if<TVSeriesData>(&mediaData)) {
        seriesGuid = series->guid.value_or("");
        lastSeason = series->number_of_seassons;
    }
    // One season after the other, never in parallel; `seasonNumber` does
    // not limit them.
    for (int season = 1; season <= lastSeason; ++season) {
        // With number_of_seassons at 3 this sends three requests, for seasons 1, 2 and 3. A season
        // without a list is skipped and the loop goes on.
        List<MediaData> seasonEpisodes
            = co_await NetworkQueries::Many<MediaData>(QuorinEndPoints::GetSerieEpisodes(seriesGuid, season));
        if (seasonEpisodes)
            episodes.insert(episodes.end(), seasonEpisodes->begin(), seasonEpisodes->end());
    }
    co_return episodes;
}

engine::Task<NetworkController::List<ProductData>> NetworkController::GetMostSeenProducts(
    std::string mediaGuid, int page, int pageSize)
{
    co_return co_await NetworkQueries::Many<ProductData>(
        QuorinEndPoints::GetMostSeenProducts(std::move(mediaGuid), yearInSeconds, page, pageSize));
}

// Series have an endpoint of their own under media/tv_series, so they branch off before the guid
// is chosen. Films and episodes share the general media path and differ only in the record that
// supplies the guid.
engine::Task<NetworkController::List<ProductData>> NetworkController::GetMostSeenProducts(
    BaseMediaData mediaData, int page, int pageSize)
{
    if (const auto* series = std::get_if<TVSeriesData>(&mediaData))
        co_return co_await GetMostTVSerieSeenProducts(series->guid.value_or(""), page, pageSize);
    std::string guid;
    if (const auto* film = std::get_if<FilmData>(&mediaData))
        guid = film->guid.value_or("");
    else if (const auto* episode = std::get_if<TVSeriesChapterData>(&mediaData))
        guid = episode->guid.value_or("");
    co_return co_await GetMostSeenProducts(std::move(guid), page, pageSize);
}

engine::Task<NetworkController::List<ProductData>> NetworkController::GetMostTVSerieSeenProducts(
    std::string mediaGuid, int page, int pageSize)
{
    co_return co_await NetworkQueries::Many<ProductData>(
        QuorinEndPoints::GetMostTVSerieSeenProducts(std::move(mediaGuid), yearInSeconds, page, pageSize));
}

// just_outstanding is handed on as a number and lands unchanged in the query.
engine::Task<NetworkController::List<ProductTimelineData>> NetworkController::GetProductsInTimeline(
    std::string media_guid, int page, int productsByPage, int just_outstanding)
{
    co_return co_await NetworkQueries::Many<ProductTimelineData>(
        QuorinEndPoints::GetTimelineProducts(std::move(media_guid), page, productsByPage, just_outstanding));
}

engine::Task<ProductData> NetworkController::GetProduct(std::string productGUID)
{
    co_return co_await NetworkQueries::One<ProductData>(QuorinEndPoints::GetProduct(std::move(productGUID)));
}

engine::Task<BrandData> NetworkController::GetBrand(std::string brandGUID)
{
    co_return co_await NetworkQueries::One<BrandData>(QuorinEndPoints::GetBrand(std::move(brandGUID)));
}

engine::Task<NetworkController::List<PurchaseLinkData>> NetworkController::GetPurchaseLinks(
    std::string productGUID)
{
    co_return co_await NetworkQueries::Many<PurchaseLinkData>(
        QuorinEndPoints::GetPurchaseLinks(std::move(productGUID)));
}

engine::Task<RetailerData> NetworkController::GetRetailerData(std::string retailerGUID)
{
    co_return co_await NetworkQueries::One<RetailerData>(
        QuorinEndPoints::GetRetailer(std::move(retailerGUID)));
}

// Waits until the send has finished, although the reply is dropped. The two product notifications
// below work the same way.
engine::Task<void> NetworkController::GetMediaClickViewNotification(std::string media_guid)
{
    co_await NetworkQueries::Notify(QuorinEndPoints::GetMediaClickViewNotification(std::move(media_guid)));
}

engine::Task<void> NetworkController::GetProductClickViewNotification(std::string product_guid)
{
    co_await NetworkQueries::Notify(
        QuorinEndPoints::GetProductClickViewNotification(std::move(product_guid)));
}

engine::Task<void> NetworkController::GetProductClickLinkNotification(
    std::string product_guid, std::string link_guid)
{
    co_await NetworkQueries::Notify(
        QuorinEndPoints::GetProductClickLinkNotification(std::move(product_guid), std::move(link_guid)));
}

// Has to complete before audio chunks, status or results are requested, because their paths are
// built from the job guid published at the end. If the query throws, neither the member nor the
// shared guid is touched, and both still describe the previous job.
engine::Task<void> NetworkController::PostRecognitionJob()
{
    recognitionJobData
        = co_await NetworkQueries::One<RecognitionJobData>(QuorinEndPoints::PostRecognitionJob());
    engine::LogInfo(
        "<b><color=#4BFF00>recognition job successfully obtained</color></b>\n<b>Recognition Job:</b> "
        + recognitionJobData.ToString());
    QuorinEndPoints::recognition_job = recognitionJobData.guid;
}

engine::Task<void> NetworkController::PostAudioChunk(
    std::string audio_path, int chunk_index, std::string media_guid)
{
    // The chunk is only kept until it has been sent, whatever the outcome.
    struct DeleteChunk {
        std::string path;
        ~DeleteChunk()
        {
            // The error_code overload reports a failed removal instead of throwing. An exception
            // leaving a destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } deleteChunk { audio_path };
    // audio_path is copied here, and the guard above holds its own copy. The guard was declared
    // before this await, so the file is removed only after the send has ended.
    co_await NetworkQueries::Notify(
        QuorinEndPoints::PostAudioChunk(audio_path, chunk_index, std::move(media_guid)));
}

// Asks about the job whose guid is current when the request is prepared. The answer goes to the
// caller only; recognitionJobData keeps what PostRecognitionJob stored.
engine::Task<RecognitionJobData> NetworkController::GetRecognitionStatus()
{
    co_return co_await NetworkQueries::One<RecognitionJobData>(QuorinEndPoints::GetRecognitionStatus());
}

engine::Task<NetworkController::List<RecognitionJobResultData>> NetworkController::GetRecognitionResults()
{
    co_return co_await NetworkQueries::Many<RecognitionJobResultData>(
        QuorinEndPoints::GetRecognitionResults());
}

// The factory already turns caching off for this request, and the flag keeps it off whatever the
// factory does.
engine::Task<TextL10N> NetworkController::GetTextL10n(int id)
{
    co_return co_await NetworkQueries::One<TextL10N>(QuorinEndPoints::GetTextL10n(id), CacheFlag::Off);
}

} // namespace quorin
