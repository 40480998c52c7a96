/*
 * Answers the media requests: ranked and recent lists, title search, details, episodes, products
 * and timelines. Register ties each path to a handler, which reads its parameters, asks the
 * catalogue or the view store, and turns the records into a JSON reply. Refusals are thrown as
 * ApiError instead of being returned, so a handler's later steps run only for accepted input. View
 * records into the same store that the most-viewed lists and the history are read from.
 */
#include "service/api/MediaRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/JsonInput.h"
#include "service/api/PictureLinks.h"
#include "service/api/Replies.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// Counted in bytes of the text as sent, before folding, so accented letters in UTF-8 use up more
// than one.
constexpr std::size_t maxKeywordsLength = 200;

// Gives the kind's name for error messages. Film leaves the switch to reach the final return,
// which also gives every path a value; without a default label, compilers can warn when a new
// MediaType is not handled.
const char* KindName(MediaType type)
{
    switch (type) {
    case MediaType::Series:
        return "TVSeries";
    case MediaType::Episode:
        return "TVSeriesChapter";
    case MediaType::Film:
        break;
    }
    return "Film";
}

// Blanks at the ends dropped and runs of blanks made one, so "  la  casa " finds "La casa".
std::string NormaliseKeywords(const std::string& keywords)
{
    std::string out;
    bool pendingBlank = false;
    for (const char c : FoldForSearch(keywords)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A blank is only remembered here, and only once a word has begun, which is what drops
            // leading blanks.
            pendingBlank = !out.empty();
            continue;
        }
        // The remembered blank is written just before the next word. In "la  casa" two blanks set
        // the flag twice but write one space; a blank after the last word is never written.
        if (pendingBlank)
            out.push_back(' ');
        pendingBlank = false;
        out.push_back(c);
    }
    return out;
}

} // namespace

// The handlers capture this object by pointer, so it must outlive the router's use of them. Each
// pattern with a placeholder has just one, which the handlers read as Param(0).
void MediaRoutes::Register(Router& router)
{
    using A = Router::Access;
    router.Add(
        "GET", "media/findByMostViewed", A::Session, [this](RequestContext& c) { return MostViewed(c); });
    router.Add("GET", "media/findByMostRecentlyAdded", A::Session,
        [this](RequestContext& c) { return RecentlyAdded(c); });
    router.Add(
        "GET", "media/findByMyViewHistory", A::Session, [this](RequestContext& c) { return ViewHistory(c); });
    router.Add("POST", "media", A::Session, [this](RequestContext& c) { return TextSearch(c); });
    router.Add("GET", "media/films/{guid}", A::Session,
        [this](RequestContext& c) { return Details(c, MediaType::Film); });
    router.Add("GET", "media/tv_series/{guid}", A::Session,
        [this](RequestContext& c) { return Details(c, MediaType::Series); });
    router.Add("GET", "media/tv_series_chapters/{guid}", A::Session,
        [this](RequestContext& c) { return Details(c, MediaType::Episode); });
    router.Add("GET", "media/tv_series/{guid}/chapters", A::Session,
        [this](RequestContext& c) { return Episodes(c); });
    router.Add("GET", "media/{guid}/actions/view", A::Session, [this](RequestContext& c) { return View(c); });
    router.Add("GET", "media/{guid}/products/findByMostViewed", A::Session,
        [this](RequestContext& c) { return MostViewedProducts(c); });
    router.Add("GET", "media/tv_series/{guid}/products/findByMostViewed", A::Session,
        [this](RequestContext& c) { return MostViewedSeriesProducts(c); });
    router.Add("GET", "media/{guid}/ptl", A::Session, [this](RequestContext& c) { return Timeline(c); });
}

// Accepts media of any type and throws 404 for an unknown guid; handlers that need one particular
// type check it themselves.
MediaRecord MediaRoutes::RequireMedia(const std::string& guid) const
{
    auto media = _catalogue.FindMedia(guid);
    if (!media)
        throw ApiError(404, "Can't find the media " + guid);
    return *media;
}

Response MediaRoutes::MostViewed(RequestContext& context)
{
    const auto& request = context.request;
    // The query readers are arguments of one call, and C++ leaves their order open, so with
    // several bad parameters it is not fixed which one is reported.
    return ListReply(ListJson(_views.MostViewedMedia(SinceFromQuery(request, context.NowSeconds()),
                                  MediaTypeFromQuery(request), PageFromQuery(request, _limits)),
        MediaRefJson));
}

Response MediaRoutes::RecentlyAdded(RequestContext& context)
{
    const auto& request = context.request;
    return ListReply(ListJson(_catalogue.RecentlyAddedMedia(SinceFromQuery(request, context.NowSeconds()),
                                  MediaTypeFromQuery(request), PageFromQuery(request, _limits)),
        MediaRefJson));
}

Response MediaRoutes::ViewHistory(RequestContext& context)
{
    const auto& request = context.request;
    // The viewer comes from the context, as it does when View records one, so the two must keep
    // using the same identity for the history to match.
    return ListReply(
        ListJson(_views.ViewHistory(context.GetViewer(), SinceFromQuery(request, context.NowSeconds()),
                     MediaTypeFromQuery(request), PageFromQuery(request, _limits)),
            MediaRefJson));
}

Response MediaRoutes::TextSearch(RequestContext& context)
{
    const PageRequest page = PageFromQuery(context.request, _limits);
    const auto body = JsonInput::Parse(context.request.body);
    // A missing or null field counts as empty text and leads to an empty list, not an error.
    const std::string keywords = body.String("keywords").value_or("");
    if (keywords.size() > maxKeywordsLength)
        throw ApiError(400, "Field 'keywords' is too long");
    const std::string folded = NormaliseKeywords(keywords);
    // Tested after normalising, so keywords made of blanks alone also end here and never reach the
    // title search.
    if (folded.empty())
        return ListReply("[]");
    return ListReply(ListJson(_catalogue.SearchMediaTitles(folded, page), MediaRefJson));
}

Response MediaRoutes::Details(RequestContext& context, MediaType type)
{
    const auto media = _catalogue.FindMedia(context.Param(0));
    // Media of another type is treated like an unknown guid: a film's guid asked for under
    // tv_series answers 404 "Can't find the TVSeries" with that guid, so each JSON builder below
    // gets a record of its own kind.
    if (!media || media->type != type)
        throw ApiError(404, std::string("Can't find the ") + KindName(type) + " " + context.Param(0));
    const auto links = PictureLinks(context);
    switch (type) {
    case MediaType::Series:
        return JsonReply(SeriesJson(*media, links));
    case MediaType::Episode:
        return JsonReply(EpisodeJson(*media, links));
    case MediaType::Film:
        break;
    }
    return JsonReply(FilmJson(*media, links));
}

Response MediaRoutes::Episodes(RequestContext& context)
{
    const auto series = _catalogue.FindMedia(context.Param(0));
    if (!series || series->type != MediaType::Series)
        throw ApiError(404, "Can't find the TVSeries " + context.Param(0));
    const auto season = QueryInteger(context.request, "seasson_number");
    if (!season)
        throw ApiError(400, "Query parameter 'seasson_number' is required");
    // A season outside the series gives an empty list: with 3 seasons, 0 and 4 end here while 1 to
    // 3 go on. The test must stay ahead of the cast to int, since a huge number could otherwise
    // narrow to a valid season.
    if (*season < 1 || *season > series->numberOfSeasons)
        return ListReply("[]");
    return ListReply(
        ListJson(_catalogue.EpisodesOfSeason(series->guid, static_cast<int>(*season)), MediaRefJson));
}

Response MediaRoutes::View(RequestContext& context)
{
    // The lookup comes first so that an unknown guid answers 404 and no view is recorded for it.
    // Though the route is a GET, each successful call writes.
    const auto media = RequireMedia(context.Param(0));
    _views.RecordMediaView(media.guid, context.GetViewer(), context.NowSeconds());
    return JsonReply(EndPointReturnJson(200, "View registered"));
}

Response MediaRoutes::MostViewedProducts(RequestContext& context)
{
    // The record is needed for its type as well as for the 404, because the type picks the query
    // below.
    const auto media = RequireMedia(context.Param(0));
    const auto since = SinceFromQuery(context.request, context.NowSeconds());
    const auto page = PageFromQuery(context.request, _limits);
    // A series asked for here gets the products of all its episodes, as on its own route.
    const auto products = media.type == MediaType::Series
        ? _views.MostViewedProductsOfSeries(media.guid, since, page)
        : _views.MostViewedProductsOfMedia(media.guid, since, page);
    const auto links = PictureLinks(context);
    return ListReply(ListJson(products, [&](const ProductRecord& p) { return ProductJson(p, links); }));
}

Response MediaRoutes::MostViewedSeriesProducts(RequestContext& context)
{
    // Unlike MostViewedProducts, this refuses films and episodes with 404, even when the guid
    // exists.
    const auto series = _catalogue.FindMedia(context.Param(0));
    if (!series || series->type != MediaType::Series)
        throw ApiError(404, "Can't find the TVSeries " + context.Param(0));
    const auto products = _views.MostViewedProductsOfSeries(series->guid,
        SinceFromQuery(context.request, context.NowSeconds()), PageFromQuery(context.request, _limits));
    const auto links = PictureLinks(context);
    return ListReply(ListJson(products, [&](const ProductRecord& p) { return ProductJson(p, links); }));
}

// Every listening app asks for these pages, so the media is looked up only when the page cannot
// show it exists (an entry names its media): one database round trip fewer on the busiest read.
// An unknown media still answers 404 before any complaint about the query.
Response MediaRoutes::Timeline(RequestContext& context)
{
    const std::string& guid = context.Param(0);
    // Declared outside the try block because the catalogue query after it needs both values.
    PageRequest page;
    std::int64_t justOutstanding = 0;
    try {
        page = PageFromQuery(context.request, _limits);
        justOutstanding = QueryInteger(context.request, "just_outstanding").value_or(0);
        if (justOutstanding != 0 && justOutstanding != 1)
            throw ApiError(400, "Query parameter 'just_outstanding' must be 0 or 1");
    } catch (const ApiError&) {
        // Throws 404 for an unknown media, which replaces the query error; if the media exists,
        // the bare throw below passes the original error on unchanged.
        RequireMedia(guid);
        throw;
    }
    const auto entries = _catalogue.Timeline(guid, justOutstanding == 1, page);
    // An empty page can mean an unknown media, a page past the end or no entries that fit the
    // filter. The lookup separates the first, which gets 404, from the others, which get an empty
    // list.
    if (entries.empty())
        RequireMedia(guid);
    return ListReply(ListJson(entries, TimelineJson));
}

} // namespace service
