/*
 * Turns one JSON event into a line of plain text. NarrateEvent picks the wording by the "event"
 * name and leaves the longer lines to helpers. These read fields through TextOf and NumberOf,
 * which treat a missing field and one of the wrong type alike. A sparse event therefore gives a
 * shorter line instead of an exception, and no state is kept between events.
 */
#include "app/automation/EventNarration.h"

#include "app/records/MediaType.h"
#include "app/ui/widgets/FormatExtensions.h"

#include <cmath>
#include <cstdio>

namespace quorin {
namespace {

using Json = nlohmann::ordered_json;

// The type is checked first because get<std::string> throws on any other type. Callers can't tell
// a missing field from an empty one; both read as "".
std::string TextOf(const Json& event, const char* key)
{
    const auto found = event.find(key);
    return found != event.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Integers and floating-point values both pass. NaN and infinity count as absent, so callers can
// format or convert the result without testing for them.
std::optional<double> NumberOf(const Json& event, const char* key)
{
    const auto found = event.find(key);
    if (found == event.end() || !found->is_number())
        return std::nullopt;
    const double value = found->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::string Clock(double seconds)
{
    return FormatExtensions::ToHours(static_cast<float>(seconds));
}

// ", the soundtrack at 0:00:44": what a file or media microphone plays, the
// truth to hold the timeline's second against.
std::string SoundtrackAt(const Json& event)
{
    const std::optional<double> position = NumberOf(event, "mic_position");
    return position ? ", the soundtrack at " + Clock(*position) : std::string();
}

std::string MediaKind(int mediaType)
{
    switch (mediaType) {
    case DataSchemes::MediaType::FILM:
        return "film";
    case DataSchemes::MediaType::EPISODE:
        return "episode";
    case DataSchemes::MediaType::TV_SERIES:
        return "series";
    default:
        return "media";
    }
}

std::string Price(double price, const std::string& currency)
{
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", price);
    return std::string(amount) + " " + (currency.empty() || currency == "EUR" ? "€" : currency);
}

std::string Screen(const Json& event)
{
    std::string line = "screen " + TextOf(event, "name");
    const std::string title = TextOf(event, "title");
    // Media type, time and soundtrack are told only along with a title, so a screen event that
    // carries just a name ends here.
    if (title.empty())
        return line;
    line += ": \"" + title + "\"";
    if (const std::optional<double> type = NumberOf(event, "media_type"))
        line += " (" + MediaKind(static_cast<int>(*type)) + ")";
    if (const std::optional<double> time = NumberOf(event, "time"))
        line += " at " + Clock(*time);
    return line + SoundtrackAt(event);
}

// The two leading spaces indent products and ticks under the screen line they belong to. An event
// without a time is shown at second 0.
std::string TimelineProduct(const Json& event)
{
    std::string line = "  " + Clock(NumberOf(event, "time").value_or(0)) + "  ";
    const std::string name = TextOf(event, "name");
    // The name is absent when the product's details could not be fetched; the guid then stands in
    // for it.
    line += name.empty() ? "product " + TextOf(event, "product") : name;
    if (const std::string brand = TextOf(event, "brand"); !brand.empty())
        line += " by " + brand;
    if (const std::optional<double> price = NumberOf(event, "price"))
        line += ", " + Price(*price, TextOf(event, "currency"));
    return line + SoundtrackAt(event);
}

std::string PopUp(const Json& event)
{
    std::string line = "pop-up " + TextOf(event, "kind");
    // Code 0 means there is nothing to tell, so it is left out. %g drops a fraction of zero: kind
    // "error", code 500 and text "No answer" give "pop-up error 500: No answer".
    if (const std::optional<double> code = NumberOf(event, "code"); code && *code != 0) {
        char number[32];
        std::snprintf(number, sizeof number, " %g", *code);
        line += number;
    }
    const std::string title = TextOf(event, "title");
    const std::string text = TextOf(event, "text");
    if (!title.empty())
        line += ": " + title;
    // The text follows a colon when it stands alone and a dash when a title already took the
    // colon, as in ": Title — text".
    if (!text.empty())
        line += (title.empty() ? ": " : " — ") + text;
    return line;
}

} // namespace

std::optional<std::string> NarrateEvent(const Json& event)
{
    if (!event.is_object())
        return std::nullopt;
    const std::string name = TextOf(event, "event");
    if (name == "screen")
        return Screen(event);
    if (name == "timeline_product")
        return TimelineProduct(event);
    if (name == "timeline_tick")
        return "  " + Clock(NumberOf(event, "time").value_or(0)) + "  the timeline moves on"
            + SoundtrackAt(event);
    if (name == "popup")
        return PopUp(event);
    if (name == "open_url")
        return "opens " + TextOf(event, "url");
    if (name == "share")
        return "shares \"" + TextOf(event, "subject") + "\": " + TextOf(event, "text");
    if (name == "purchase_click")
        return "purchase click registered for product " + TextOf(event, "product");
    // An unknown name is no error: the readable stream just prints no line for it.
    return std::nullopt;
}

} // namespace quorin
