/*
 * Checks how JSON events turn into readable lines, first through NarrateEvent alone and then
 * through an EventStream in its readable format. A table pairs event texts with the exact line
 * expected, a second list holds inputs that must give no line, and the last test shows that an
 * event without a line still counts as written.
 */
#include "app/automation/EventNarration.h"
#include "app/automation/EventStream.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// One row of the table: the event as JSON text and the whole line it must become, leading spaces
// included.
struct NarrationCase {
    const char* event;
    const char* line;
};

TEST(EventNarration, TellsEachEventAsALine)
{
    // Times are cut to whole seconds, not rounded: 42.6 gives 0:00:42, and 3725 gives 1:02:05 (one
    // hour, two minutes, five seconds). Prices get two decimals, so 49.9 EUR reads 49.90 € and 120
    // USD reads 120.00 USD. Optional fields such as mic_position, brand or a pop-up's title drop
    // their part of the line when absent.
    const NarrationCase cases[] = {
        { R"({"event":"screen","name":"Search"})", "screen Search" },
        { R"({"event":"screen","name":"Timeline","media":"72e6","title":"El último verano","media_type":0,)"
          R"("time":42.6,"mic_position":44.2})",
            R"(screen Timeline: "El último verano" (film) at 0:00:42, the soundtrack at 0:00:44)" },
        { R"({"event":"screen","name":"Timeline","title":"Piloto","media_type":1,"time":3725})",
            R"(screen Timeline: "Piloto" (episode) at 1:02:05)" },
        { R"({"event":"timeline_product","product":"p1","time":51.0,"mic_position":51.4,)"
          R"("name":"Chaqueta vaquera","brand":"Norte","price":49.9,"currency":"EUR"})",
            "  0:00:51  Chaqueta vaquera by Norte, 49.90 €, the soundtrack at 0:00:51" },
        { R"({"event":"timeline_product","product":"p2","time":60,"name":"Gafas","price":120,"currency":"USD"})",
            "  0:01:00  Gafas, 120.00 USD" },
        // Details that could not be fetched: the product by its guid.
        { R"({"event":"timeline_product","product":"p3","time":61})", "  0:01:01  product p3" },
        { R"({"event":"timeline_tick","time":65.0,"mic_position":65.1})",
            "  0:01:05  the timeline moves on, the soundtrack at 0:01:05" },
        { R"({"event":"popup","kind":"error","code":500,"text":"Internal error"})",
            "pop-up error 500: Internal error" },
        { R"({"event":"popup","kind":"message","code":-2000,"text":"Logged in","title":"Welcome"})",
            "pop-up message -2000: Welcome — Logged in" },
        { R"({"event":"popup","kind":"NeedLogin","code":2,"text":""})", "pop-up NeedLogin 2" },
        { R"({"event":"open_url","url":"https://shop.example/a"})", "opens https://shop.example/a" },
        { R"({"event":"share","subject":"A jacket","text":"Look"})", R"(shares "A jacket": Look)" },
        { R"({"event":"purchase_click","product":"p1","link":"l1"})",
            "purchase click registered for product p1" },
    };
    for (const NarrationCase& each : cases) {
        SCOPED_TRACE(each.event);
        // Comparing optionals lets an event that yields no line fail its own row instead of being
        // dereferenced.
        EXPECT_EQ(quorin::NarrateEvent(Json::parse(each.event)), std::optional<std::string>(each.line));
    }
}

TEST(EventNarration, LeavesOutWhatIsNoKnownEvent)
{
    // In turn: an unknown event name, an object without the event key, an array, a bare string,
    // and an event whose name is a number. None may throw.
    for (const char* event : { R"({"event":"telemetry","x":1})", R"({"name":"Search"})", "[1,2]",
             "\"screen\"", R"({"event":7})" }) {
        SCOPED_TRACE(event);
        EXPECT_EQ(quorin::NarrateEvent(Json::parse(event)), std::nullopt);
    }
}

// Readable lines carry the seconds since the stream began; events without a
// line are still counted, for the journeys' wait-event.
TEST(EventStream, ReadableFormatWritesNarratedLinesAndStillCounts)
{
    std::ostringstream out;
    quorin::EventStream stream(out, quorin::EventStream::Format::Readable);
    stream.Screen("Descubre");
    stream.Write({ { "event", "telemetry" } });
    stream.PopUp("error", 404, "Not found");
    // The seconds depend on the run, so only their form with one decimal is fixed. regex_match has
    // to cover the whole output, so a line for the telemetry event would fail it.
    const std::regex expected(R"( *\d+\.\d s  screen Descubre\n *\d+\.\d s  pop-up error 404: Not found\n)");
    EXPECT_TRUE(std::regex_match(out.str(), expected)) << out.str();
    EXPECT_EQ(stream.written("telemetry"), 1);
    EXPECT_EQ(stream.written("screen"), 1);
}

} // namespace
