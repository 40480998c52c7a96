/*
 * Seeds an empty database with the demo catalogue and its soundtrack fingerprints, collects the
 * progress lines and checks them along with the number of indexed media. A second run over the
 * same stores must find everything in place and do no work.
 */
#include "service/demo/DemoSeeder.h"
#include "service/store/SqliteStore.h"
#include "service/support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace service::demo {
namespace {

// Compares beginnings only, since the lines go on with details such as timings that change from
// run to run.
bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

TEST(DemoSeeder, TheFirstStartCountsItsStepsAndSaysHowFarTheFingerprintsAre)
{
    testing::TempDirectory directory;
    const auto path = (directory.Path() / "demo.db").string();
    SqliteStore database(path, 1);
    const Stores stores = database.Domains();
    recognition::Recognizer recognizer(path);
    std::vector<std::string> lines;
    // Each line is copied into a string, because the view need not stay valid after the callback
    // returns.
    DemoSeedConfig config { 1, 20.0, 1'000'000, [&](std::string_view line) { lines.emplace_back(line); } };
    config.maxIngestThreads = 2;
    config.catalogueStep = "[2/3] ";
    config.fingerprintStep = "[3/3] ";
    // Far shorter than fingerprinting a soundtrack, so the waits between soundtracks are filled.
    config.heartbeat = std::chrono::milliseconds(1);
    SeedDemo(stores.catalogue, stores.settings, recognizer, config);

    EXPECT_TRUE(AnyStartsWith(lines, "[2/3] Writing the demo catalogue (seed 1): 19 media, 72 products"));
    EXPECT_TRUE(AnyStartsWith(lines, "[3/3] Fingerprinting 17 demo soundtracks of 20 s on 2 threads"));
    // Looks for each number anywhere in the list, as two threads may finish the soundtracks in any
    // order.
    for (int i = 1; i <= 17; ++i)
        EXPECT_TRUE(AnyStartsWith(lines, "Fingerprinted demo soundtrack " + std::to_string(i) + "/17: "))
            << i;
    EXPECT_TRUE(AnyStartsWith(lines, "Fingerprinting demo soundtracks: "));
    EXPECT_EQ(recognizer.Stats().mediaCount, 17u);

    // The exact comparison rules out a heartbeat or a fingerprint line, so the second run must
    // have skipped the work.
    lines.clear();
    SeedDemo(stores.catalogue, stores.settings, recognizer, config);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "[2/3] The demo catalogue (seed 1) is in place",
            "[3/3] Every demo soundtrack is fingerprinted" }));
}

} // namespace
} // namespace service::demo
