/*
 * Looks up reference texts, phrases and countries in the TextStore, using the locale of the
 * caller's session. Only the numbered text has a second try in fallbackLocale; a locale without
 * phrases gives a 404.
 */
#include "service/api/ReferenceRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/Replies.h"
#include "service/api/SupportedLocales.h"

#include <charconv>
#include <random>

namespace service {

void ReferenceRoutes::Register(Router& router)
{
    using A = Router::Access;
    router.Add("GET", "l10n_str/{id}", A::Session, [this](RequestContext& c) { return Text(c); });
    router.Add("GET", "random_phrases", A::Session, [this](RequestContext& c) { return RandomPhrase(c); });
    router.Add("GET", "country_codes", A::Session, [this](RequestContext& c) { return Countries(c); });
}

Response ReferenceRoutes::Text(RequestContext& context)
{
    const std::string& idText = context.Param(0);
    int id = 0;
    const auto [last, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // The whole segment must be consumed: "12" passes, while "12a" stops early and "+12" or a
    // number too large for int sets the error.
    if (error != std::errc() || last != idText.data() + idText.size())
        throw ApiError(400, "Text ID must be a whole number");
    const std::string& locale = context.Session().locale;
    // The reply names the locale the text was really found in, so the app can tell a fallback from
    // a hit.
    if (auto text = _texts.Text(id, locale))
        return JsonReply(TextJson(id, locale, *text));
    if (auto text = _texts.Text(id, std::string(fallbackLocale)))
        return JsonReply(TextJson(id, std::string(fallbackLocale), *text));
    throw ApiError(404, "Can't find the text " + idText);
}

Response ReferenceRoutes::RandomPhrase(RequestContext& context)
{
    const auto phrases = _texts.Phrases(context.Session().locale);
    // Without this check, size() - 1 below would wrap around to a huge upper bound.
    if (phrases.empty())
        throw ApiError(404, "No phrases in " + context.Session().locale);
    // One generator per thread, seeded on first use, so parallel requests need no lock.
    thread_local std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> pick(0, phrases.size() - 1);
    return JsonReply(EndPointReturnJson(200, phrases[pick(generator)]));
}

Response ReferenceRoutes::Countries(RequestContext& context)
{
    return ListReply(ListJson(
        _texts.Countries(context.Session().locale, PageFromQuery(context.request, _limits)), CountryJson));
}

} // namespace service
