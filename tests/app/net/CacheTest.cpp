/*
 * Drives the reply cache through simulated runs of the app: the cache object is rebuilt with an
 * empty memory map while one temporary folder and one preferences store live on, so whatever a
 * later run answers came from disk. A key's MD5 names its file under "cache"; the preferences hold
 * a "-saveDate" for request replies, and ring slots with an "-imageSaved" flag for pictures. Tests
 * age entries by moving `today` between runs, and plant files or preferences directly to stage
 * states that a plain save would not leave. Those that call Initialize() for anything but the
 * version cleanup first set VERSION_CLEANUP_KEY to 1, since the cleanup would otherwise wipe the
 * state they prepared.
 */
#include "app/net/Cache.h"

#include "engine/Log.h"
#include "platform/PreferencesMemoryStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <variant>

using namespace quorin;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// A miss gets its own text, so it cannot be mistaken for a reply that was stored empty.
std::string Text(const std::optional<Cache::Bytes>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

// A missing file reads as an empty string, so comparing the result with non-empty content also
// proves that the file exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next call looks for it.
    std::ofstream(path, std::ios::binary) << content;
}

// One data folder and one preferences store that outlive the runs of the app;
// every NewRun() is a fresh process with an empty memory map.
class CacheTest : public ::testing::Test {
protected:
    CacheTest()
    {
        // The sink captures `this`, which is why the destructor has to take it out before `log`
        // goes away.
        engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        fs::create_directories(dataDirectory);
    }
    ~CacheTest() override
    {
        engine::SetLogSink(nullptr);
        fs::remove_all(dataDirectory);
    }

    // Replaces the current cache, so a reference returned by an earlier call dangles afterwards,
    // while `cache` points to the newest run. With no `inBackground` given, file work is done by
    // the time Save() or Erase() returns; the tests check the disk right after the call.
    Cache& NewRun(std::function<void(std::function<void()>)> inBackground = {})
    {
        Cache::Options options;
        options.inBackground = std::move(inBackground);
        // Reads the member at each call, so a test can move the date under a living cache as well
        // as between runs.
        options.today = [this] { return today; };
        // Names the one reply whose file ClearSoft() spares.
        options.keptReplyKey = [] { return std::string(kUserKeyReply); };
        cache = std::make_unique<Cache>(preferences, dataDirectory, options);
        return *cache;
    }

    // Counts whole lines equal to `text`; a line that merely contains it does not count.
    int LinesSaying(std::string_view text) const
    {
        return static_cast<int>(std::count(log.begin(), log.end(), text));
    }

    static constexpr std::string_view kUserKeyReply = "https://service:8766/wapi/user_keys_ca_ES";
    static constexpr std::string_view kTimeline
        = "https://service:8766/wapi/media/m1/ptl?page=0&page_size=10_ca_ES";

    // The random suffix keeps test processes running side by side out of each other's folder.
    fs::path dataDirectory
        = fs::temp_directory_path() / ("quorin-cache-" + std::to_string(std::random_device {}()));
    platform::PreferencesMemoryStore preferences;
    // The "2021/03/09" strings expected below rest on this starting date.
    year_month_day today { year { 2021 } / March / 9 };
    std::unique_ptr<Cache> cache;
    std::vector<std::string> log;
};

} // namespace

TEST(CacheFileName, IsTheUpperCaseMd5OfTheKeysAsciiForm)
{
    EXPECT_EQ(Cache::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Cache::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    // Outside ASCII every character is one "?", and one beyond 16 bits is two.
    EXPECT_EQ(Cache::CreateMD5("caf\xC3\xA9"), Cache::CreateMD5("caf?"));
    // Three UTF-8 bytes make one character here, so the replacement counts characters and not
    // bytes.
    EXPECT_EQ(Cache::CreateMD5("\xE2\x82\xAC"), Cache::CreateMD5("?"));
    // Four bytes, one character, but two 16-bit units, hence two marks. Keys that differ only in
    // such characters therefore share a file name.
    EXPECT_EQ(Cache::CreateMD5("\xF0\x9F\x8E\xAC"), Cache::CreateMD5("??"));
    // A byte that can never occur in UTF-8 still yields one mark instead of an error.
    EXPECT_EQ(Cache::CreateMD5("a\xFF"), Cache::CreateMD5("a?"));
}

TEST_F(CacheTest, SavedReplyIsAnsweredFromDiskOnTheNextRun)
{
    NewRun().Save(kTimeline, "[{\"time\":1.5}]");

    fs::path file = dataDirectory / "cache" / Cache::CreateMD5(kTimeline);
    EXPECT_EQ(ReadFile(file), "[{\"time\":1.5}]");
    EXPECT_EQ(preferences.GetString(std::string(kTimeline) + "-saveDate"), "2021/03/09");
    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "[{\"time\":1.5}]");
    // Only the page number differs from the saved key, which shows that the query is part of the
    // entry's identity.
    EXPECT_EQ(
        Text(cache->Get("https://service:8766/wapi/media/m1/ptl?page=1&page_size=10_ca_ES")), "<nothing>");
}

TEST_F(CacheTest, FirstSaveCreatesTheFolderAndOnlyLogsIt)
{
    NewRun().Save(kTimeline, "x");

    EXPECT_TRUE(fs::is_directory(dataDirectory / "cache"));
    EXPECT_EQ(LinesSaying("cache folder created: " + (dataDirectory / "cache").string()), 1);
    // The folder exists by now, so a second save must not add a second line to the log.
    cache->Save(kUserKeyReply, "y");
    EXPECT_EQ(LinesSaying("cache folder created: " + (dataDirectory / "cache").string()), 1);
}

TEST_F(CacheTest, ExcludedKeysAreNeverAnsweredButStillSaved)
{
    for (std::string key : { "firstTime", " ", "" }) {
        Cache& run = NewRun();
        run.Save(key, "1");

        // Asked within the run that saved it, so the exclusion covers memory as well as disk.
        EXPECT_EQ(Text(run.Get(key)), "<nothing>") << '"' << key << '"';
        EXPECT_EQ(Text(NewRun().Get(key)), "<nothing>") << '"' << key << '"';
        EXPECT_TRUE(fs::exists(dataDirectory / "cache" / Cache::CreateMD5(key)));
    }
}

struct ExpiryCase {
    year_month_day saved;
    year_month_day read;
    bool answered;
};

// Months and days are not padded, so this gives 2021/3/9 where the preferences store holds
// 2021/03/09; it serves failure messages only.
std::string Show(year_month_day date)
{
    return std::to_string(static_cast<int>(date.year())) + "/"
        + std::to_string(static_cast<unsigned>(date.month())) + "/"
        + std::to_string(static_cast<unsigned>(date.day()));
}

// GoogleTest finds this overload through the argument's type, so it has to stay in the namespace
// of ExpiryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExpiryCase& c, std::ostream* out)
{
    *out << "saved " << Show(c.saved) << ", read " << Show(c.read)
         << (c.answered ? ": answered" : ": expired");
}

class CacheExpiryTest : public CacheTest, public ::testing::WithParamInterface<ExpiryCase> { };

TEST_P(CacheExpiryTest, RequestEntryIsUsedUpToTheFourthDayAfterItsSave)
{
    today = GetParam().saved;
    NewRun().Save(kTimeline, "old");
    today = GetParam().read;

    // The second run has no memory of the save, so the answer depends on the stored date alone.
    EXPECT_EQ(NewRun().Get(kTimeline).has_value(), GetParam().answered)
        << ::testing::PrintToString(GetParam());
}

// Both sides of the limit are covered: saved on 9 March, an entry answers on the 13th (4 days) and
// not on the 14th (5 days). The other pairs cross a month and a year end, where comparing day
// numbers would go wrong: 26 February to 2 March 2021 is 4 days, 30 December to 4 January is 5.
INSTANTIATE_TEST_SUITE_P(Days, CacheExpiryTest,
    ::testing::Values(ExpiryCase { year { 2021 } / March / 9, year { 2021 } / March / 9, true },
        ExpiryCase { year { 2021 } / March / 9, year { 2021 } / March / 13, true },
        ExpiryCase { year { 2021 } / March / 9, year { 2021 } / March / 14, false },
        ExpiryCase { year { 2021 } / February / 26, year { 2021 } / March / 2, true },
        ExpiryCase { year { 2021 } / February / 26, year { 2021 } / March / 3, false },
        ExpiryCase { year { 2020 } / December / 30, year { 2021 } / January / 4, false },
        // A clock set back makes the entry young, not broken.
        ExpiryCase { year { 2021 } / March / 9, year { 2021 } / March / 1, true }));

TEST_F(CacheTest, AfterExpiryTheFreshReplyServesFromMemoryWhileDiskKeepsTheOldOne)
{
    NewRun().Save(kTimeline, "old");
    today = year { 2021 } / March / 14;

    Cache& run = NewRun();
    EXPECT_EQ(Text(run.Get(kTimeline)), "<nothing>");
    // Memory has no entry after the expired read and takes the new reply, but the file already
    // exists and is left alone, along with its date.
    run.Save(kTimeline, "fresh");

    EXPECT_EQ(Text(run.Get(kTimeline)), "fresh");
    EXPECT_EQ(ReadFile(run.EntryPath(kTimeline)), "old");
    EXPECT_EQ(preferences.GetString(std::string(kTimeline) + "-saveDate"), "2021/03/09");
    // The stored date is still 9 March, five days back, so the next run misses again.
    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "<nothing>");
}

TEST_F(CacheTest, EntryFoundWithoutADateStartsItsLifeThatDay)
{
    // Planted behind the cache's back, so no "-saveDate" goes with it.
    WriteFile(dataDirectory / "cache" / Cache::CreateMD5(kTimeline), "from an older version");

    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "from an older version");
    // It was the read that wrote this date; without it the entry would have no age and could not
    // expire five days later.
    EXPECT_EQ(preferences.GetString(std::string(kTimeline) + "-saveDate"), "2021/03/09");
    today = year { 2021 } / March / 14;
    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "<nothing>");
}

TEST_F(CacheTest, SavingAgainReplacesNeitherTheFileNorTheMemoryEntry)
{
    Cache& run = NewRun();
    run.Save(kTimeline, "first");
    today = year { 2021 } / March / 11;
    // Two days later, yet the date stays at the 9th as well: a repeated save does not prolong an
    // entry's life.
    run.Save(kTimeline, "second");

    EXPECT_EQ(Text(run.Get(kTimeline)), "first");
    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "first");
    EXPECT_EQ(preferences.GetString(std::string(kTimeline) + "-saveDate"), "2021/03/09");
}

TEST_F(CacheTest, ErasedEntryStaysInMemoryUntilTheNextRun)
{
    NewRun().Save(kTimeline, "reply");
    Cache& run = NewRun();
    // This read loads the file into memory, which the rest of the test depends on, hence the
    // ASSERT.
    ASSERT_EQ(Text(run.Get(kTimeline)), "reply");

    run.Erase(kTimeline);

    EXPECT_EQ(Text(run.Get(kTimeline)), "reply");
    EXPECT_FALSE(fs::exists(run.EntryPath(kTimeline)));
    EXPECT_FALSE(preferences.HasKey(std::string(kTimeline) + "-saveDate"));
    EXPECT_EQ(Text(NewRun().Get(kTimeline)), "<nothing>");
}

// Files are written and deleted in the background, in the order asked:
// memory answers meanwhile, and an erase or a clear is never overtaken by
// the write it follows.
TEST_F(CacheTest, BackgroundFileWorkKeepsItsOrderAndMemoryAnswersMeanwhile)
{
    // Stands in for the background thread: jobs wait here until runLane() runs them, first in,
    // first out. The loop walks the vector itself, so a job must not queue another one.
    std::vector<std::function<void()>> lane;
    auto later = [&](std::function<void()> job) { lane.push_back(std::move(job)); };
    auto runLane = [&] {
        for (auto& job : lane)
            job();
        lane.clear();
    };
    const std::string picture = "https://cdn/p1.jpg";

    Cache& run = NewRun(later);
    run.Save(kTimeline, "reply");
    run.Save(picture, "jpeg");
    run.Save(picture, "jpeg");
    EXPECT_FALSE(fs::exists(run.EntryPath(kTimeline))) << "nothing written on the caller's thread";
    EXPECT_EQ(Text(run.Get(kTimeline)), "reply");
    EXPECT_EQ(run.currentImageRequestCount(), 1) << "a picture saved twice joins the ring once";
    // One write for the reply and one for the picture; the repeated picture save queues nothing.
    EXPECT_EQ(lane.size(), 2u);
    runLane();
    EXPECT_EQ(ReadFile(run.EntryPath(kTimeline)), "reply");

    // From here to the next runLane() everything is only queued. Run in order, m2 is written and
    // then erased, m3 is written and then cleared, and the two saves after the clear survive it.
    run.Save("https://service:8766/wapi/media/m2_ca_ES", "m2");
    run.Erase("https://service:8766/wapi/media/m2_ca_ES");
    run.Save("https://service:8766/wapi/media/m3_ca_ES", "m3");
    WriteFile(run.EntryPath("https://service:8766/wapi/media/m1_ca_ES"), "m1 of an earlier run");
    run.Clear();
    run.Save(kUserKeyReply, "key");
    // The first timeline file is still on disk at this point because the clear has not run. The
    // save must still be queued and not dismissed as a duplicate, or the clear would leave no file
    // at all.
    run.Save(kTimeline, "again");
    EXPECT_EQ(Text(run.Get("https://service:8766/wapi/media/m1_ca_ES")), "<nothing>")
        << "a file the clear is about to take is not read";
    runLane();
    EXPECT_FALSE(fs::exists(run.EntryPath("https://service:8766/wapi/media/m2_ca_ES")));
    EXPECT_EQ(ReadFile(run.EntryPath(kTimeline)), "again") << "saved after the clear, so written after it";
    EXPECT_FALSE(fs::exists(run.EntryPath("https://service:8766/wapi/media/m3_ca_ES")));
    EXPECT_EQ(ReadFile(run.EntryPath(kUserKeyReply)), "key");
    EXPECT_EQ(Text(NewRun().Get(kUserKeyReply)), "key");
}

TEST_F(CacheTest, DisabledCacheAnswersNothingButStillWrites)
{
    Cache& run = NewRun();
    run.Save(kTimeline, "reply");
    run.SetEnabled(false);
    // Saved while disabled: the reply reaches the disk although neither this key nor the earlier
    // one, which memory held, is answered.
    run.Save(kUserKeyReply, "key");

    EXPECT_EQ(Text(run.Get(kTimeline)), "<nothing>");
    EXPECT_EQ(Text(run.Get(kUserKeyReply)), "<nothing>");
    EXPECT_EQ(ReadFile(run.EntryPath(kUserKeyReply)), "key");
}

TEST_F(CacheTest, InterruptedWriteIsNeverAnsweredAndIsSweptAtStart)
{
    fs::path entry = dataDirectory / "cache" / Cache::CreateMD5(kTimeline);
    fs::path partial = entry;
    partial += ".partial";
    WriteFile(partial, "[{\"time\":1.");
    // Marks the version cleanup as done. Otherwise Initialize() would soft-clear the folder, and
    // the vanished partial file would prove nothing about the sweep.
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);

    Cache& run = NewRun();
    // Asked before Initialize(), so a partial file is passed over even when the sweep has not run
    // yet.
    EXPECT_EQ(Text(run.Get(kTimeline)), "<nothing>");
    run.Initialize();

    EXPECT_FALSE(fs::exists(partial));
    run.Save(kTimeline, "whole");
    EXPECT_EQ(ReadFile(entry), "whole");
    // A single file in the folder means that the completed write left no ".partial" behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDirectory / "cache"), fs::directory_iterator()), 1);
}

// The demo service took a new port at every start, and each port left its
// replies' dates in the preferences store for ever.
TEST_F(CacheTest, StartDropsEntriesThatCanNoLongerAnswerAndNothingElse)
{
    const std::string oldPort = "https://127.0.0.1:41001/wapi";
    const std::string current = "https://127.0.0.1:41002/wapi";
    const std::string oldTimeline = oldPort + "/media/m1/ptl?page=0&page_size=10_ca_ES";
    const std::string oldPicture = oldPort + "/pictures/p1_ca_ES";
    const std::string youngTimeline = current + "/media/m1/ptl?page=0&page_size=10_ca_ES";
    const std::string youngUserKey = current + "/user_keys_ca_ES";
    const std::string lastYoungDay = current + "/media/m2_ca_ES";
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);
    // Against the start on 9 March, these two are 8 days old and due to go. The entry of the 5th
    // is exactly 4 days old and must stay, as must those of the 8th.
    today = year { 2021 } / March / 1;
    NewRun().Save(oldTimeline, "old port");
    NewRun().Save(oldPicture, "old picture");
    today = year { 2021 } / March / 5;
    NewRun().Save(lastYoungDay, "four days old");
    today = year { 2021 } / March / 8;
    NewRun().Save(youngTimeline, "[]");
    NewRun().Save(youngUserKey, "{\"guid\":\"k1\"}");
    // What the rest of the app keeps here, some of it shaped like cache keys.
    const platform::PreferenceMap others {
        { "envSettings", std::string("{\"user_key_id\":\"k1\",\"token\":\"t\"}") },
        { "TutorialSeen", 1 },
        { "currentLocale", 1 },
        { "tl", 3 },
        { "112_ca_ES", std::string("encara no té productes") },
        { oldTimeline, std::string("a text whose ID looks like a URL") },
    };
    for (const auto& [key, value] : others) {
        // The store keeps integers and strings apart, so each value goes in through the setter of
        // its own type to compare equal later.
        if (const int* number = std::get_if<int>(&value))
            preferences.SetInt(key, *number);
        else
            preferences.SetString(key, std::get<std::string>(value));
    }
    today = year { 2021 } / March / 9;
    // Drops the lines of the preparing runs, so the count below belongs to this start.
    log.clear();

    NewRun().Initialize();

    for (const auto& key : { oldTimeline, oldPicture }) {
        EXPECT_FALSE(preferences.HasKey(key + "-saveDate")) << key;
        EXPECT_FALSE(fs::exists(cache->EntryPath(key))) << key;
    }
    for (const auto& key : { youngTimeline, youngUserKey, lastYoungDay })
        EXPECT_TRUE(preferences.HasKey(key + "-saveDate")) << key;
    for (const auto& [key, value] : others)
        EXPECT_EQ(preferences.values().at(key), value) << key;
    // The old timeline and the old picture URL, which carries a date like any other request here.
    EXPECT_EQ(LinesSaying("cache: dropped 2 dead request entries at start"), 1);

    Cache& next = NewRun();
    EXPECT_EQ(Text(next.Get(youngTimeline)), "[]");
    EXPECT_EQ(Text(next.Get(youngUserKey)), "{\"guid\":\"k1\"}");
    EXPECT_EQ(Text(next.Get(lastYoungDay)), "four days old");
    // With its old file gone, a reply is cached afresh instead of being
    // fetched again at every later start.
    next.Save(oldTimeline, "fresh");
    EXPECT_EQ(Text(NewRun().Get(oldTimeline)), "fresh");
}

TEST_F(CacheTest, StartDropsDatesWithoutTheirFileAndKeepsUnreadableOnes)
{
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);
    Cache& run = NewRun();
    // A miss dates its key before any reply comes; this one never came.
    run.Save(kUserKeyReply, "{}");
    EXPECT_EQ(Text(run.Get("https://service:8766/wapi/failed_ca_ES")), "<nothing>");
    run.Save(kTimeline, "[]");
    // Takes the timeline's file but not its date, which leaves a second date without a file beside
    // the failed request's.
    run.Clear({ std::string(kUserKeyReply) });
    const std::string undated = "https://service:8766/wapi/undated_ca_ES";
    run.Save(undated, "kept");
    // Not a date at all. Such an entry has its file and no known age, so the start keeps it and it
    // is still answered.
    preferences.SetString(undated + "-saveDate", "someday");

    NewRun().Initialize();

    EXPECT_FALSE(preferences.HasKey("https://service:8766/wapi/failed_ca_ES-saveDate"));
    EXPECT_FALSE(preferences.HasKey(std::string(kTimeline) + "-saveDate"));
    EXPECT_TRUE(preferences.HasKey(std::string(kUserKeyReply) + "-saveDate"));
    EXPECT_EQ(Text(cache->Get(undated)), "kept");
    EXPECT_EQ(LinesSaying("cache: dropped 2 dead request entries at start"), 1);
}

TEST_F(CacheTest, SoftClearKeepsTheEnvironmentTheTutorialFlagAndTheUserKeyReply)
{
    Cache& run = NewRun();
    run.Save(kUserKeyReply, "{\"guid\":\"k1\"}");
    run.Save(kTimeline, "[]");
    // The same request in another locale: the kept key is matched whole, so this one is deleted.
    run.Save("https://service:8766/wapi/user_keys_es_ES", "{\"guid\":\"k1\"}");
    preferences.SetString("envSettings", "{\"env\":0}");
    preferences.SetInt("TutorialSeen", 1);
    preferences.SetString("currentLocale", "ca_ES");
    preferences.SetString("tl", "3");
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);

    run.ClearSoft();

    // Compares the whole store, so the dates are gone too, even that of the kept reply, and so is
    // VERSION_CLEANUP_KEY.
    EXPECT_EQ(preferences.values(),
        (platform::PreferenceMap { { "TutorialSeen", 1 }, { "envSettings", std::string("{\"env\":0}") } }));
    EXPECT_TRUE(fs::exists(run.EntryPath(kUserKeyReply)));
    EXPECT_FALSE(fs::exists(run.EntryPath(kTimeline)));
    EXPECT_FALSE(fs::exists(run.EntryPath("https://service:8766/wapi/user_keys_es_ES")));
    EXPECT_TRUE(fs::is_directory(run.filePath()));
    EXPECT_EQ(LinesSaying("Cache Register Deleted"), 3);
}

TEST_F(CacheTest, SoftClearWithoutEnvironmentOrFlagLeavesTheStoreEmpty)
{
    preferences.SetString("currentLocale", "en_US");

    NewRun().ClearSoft();

    // The two spared preferences are kept only if they existed; absent ones are not written back
    // as empty values.
    EXPECT_TRUE(preferences.values().empty());
}

TEST_F(CacheTest, FirstStartOfThisVersionSoftClearsOnceAndForcesASave)
{
    NewRun().Save(kTimeline, "[]");
    preferences.SetString("tl", "3");

    NewRun().Initialize();

    EXPECT_FALSE(preferences.HasKey("tl"));
    EXPECT_FALSE(fs::exists(cache->EntryPath(kTimeline)));
    // A soft clear wipes this key as well, so it has to be written after the clearing; set before,
    // it would be lost and every start would clear again.
    EXPECT_EQ(preferences.GetInt(Cache::VERSION_CLEANUP_KEY), 1);
    EXPECT_EQ(preferences.saveCount(), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(preferences.GetInt("currentImageRequestCount", -1), 0);
    EXPECT_EQ(preferences.GetInt("currentImageRequestStartAt", -1), 0);

    preferences.SetString("tl", "3");
    NewRun().Initialize();

    EXPECT_EQ(preferences.GetString("tl"), "3");
    // The second start neither clears nor forces another save.
    EXPECT_EQ(preferences.saveCount(), 1);
}

TEST_F(CacheTest, SavedAndFoundPicturesJoinTheImageRing)
{
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);
    Cache& run = NewRun();
    run.Initialize();
    run.Save("https://cdn/p1.jpg", "jpeg-1");
    // Planted without Save(), so it is the read below that puts p2 into the ring.
    WriteFile(run.EntryPath("https://cdn/p2.jpg"), "jpeg-2");
    EXPECT_EQ(Text(run.Get("https://cdn/p2.jpg")), "jpeg-2");

    EXPECT_EQ(run.currentImageRequestCount(), 2);
    EXPECT_EQ(preferences.GetInt("currentImageRequestCount"), 2);
    // Slots are numbered in the order of joining, whether by a save or by a read.
    EXPECT_EQ(preferences.GetString("imageInCache-0"), "https://cdn/p1.jpg");
    EXPECT_EQ(preferences.GetString("imageInCache-1"), "https://cdn/p2.jpg");
    EXPECT_EQ(preferences.GetInt("https://cdn/p1.jpg-imageSaved"), 1);
    EXPECT_FALSE(preferences.HasKey("https://cdn/p1.jpg-saveDate"));
    // Pictures never expire by date.
    today = year { 2022 } / March / 9;
    // A year later and in a new run, so the answer comes from disk with no date to expire it.
    EXPECT_EQ(Text(NewRun().Get("https://cdn/p1.jpg")), "jpeg-1");
}

TEST_F(CacheTest, StartWithMoreThan200PicturesErasesTheOldestOnes)
{
    preferences.SetInt(Cache::VERSION_CLEANUP_KEY, 1);
    // 205 pictures with the start at 0 are 5 over the limit of 200, so slots 0 to 4 go and the
    // start moves to 5.
    preferences.SetInt("currentImageRequestCount", 205);
    preferences.SetInt("currentImageRequestStartAt", 0);
    auto pictureKey = [](int n) { return "https://cdn/p" + std::to_string(n) + ".jpg"; };
    for (int n = 0; n < 205; ++n) {
        preferences.SetString("imageInCache-" + std::to_string(n), pictureKey(n));
        preferences.SetInt(pictureKey(n) + "-imageSaved", 1);
    }
    Cache& run = NewRun();
    // Files exist only around the boundary: five that must go and the first that must stay.
    for (int n = 0; n <= 5; ++n)
        WriteFile(run.EntryPath(pictureKey(n)), "jpeg");

    run.Initialize();

    EXPECT_EQ(run.currentImageRequestStartAt(), 5);
    EXPECT_EQ(preferences.GetInt("currentImageRequestStartAt"), 5);
    for (int n = 0; n < 5; ++n) {
        EXPECT_FALSE(fs::exists(run.EntryPath(pictureKey(n)))) << n;
        EXPECT_FALSE(preferences.HasKey("imageInCache-" + std::to_string(n))) << n;
        EXPECT_FALSE(preferences.HasKey(pictureKey(n) + "-imageSaved")) << n;
    }
    EXPECT_TRUE(fs::exists(run.EntryPath(pictureKey(5))));
    // The remaining slots keep their numbers; only the start moves.
    EXPECT_EQ(preferences.GetString("imageInCache-5"), pictureKey(5));

    // 205 - 5 leaves exactly 200, which is not over the limit, so a second start erases nothing.
    NewRun().Initialize();
    EXPECT_EQ(cache->currentImageRequestStartAt(), 5);
}

TEST_F(CacheTest, ClearWithoutAFolderDeletesNothingAndCreatesNothing)
{
    NewRun().Clear();
    cache->Clear({ std::string(kTimeline) });

    EXPECT_FALSE(fs::exists(dataDirectory / "cache"));
    EXPECT_EQ(LinesSaying("Cache Register Deleted"), 0);
}

TEST_F(CacheTest, FullClearRemovesTheFolderAndKeepsMemoryAndDates)
{
    Cache& run = NewRun();
    run.Save(kTimeline, "[]");
    run.Save(kUserKeyReply, "{}");
    // A folder with content inside, which a plain file delete could not remove.
    WriteFile(run.filePath() / "leftover" / "inner", "z");

    run.Clear();

    EXPECT_FALSE(fs::exists(run.filePath()));
    EXPECT_EQ(LinesSaying("Cache Register Deleted"), 3);
    EXPECT_EQ(Text(run.Get(kTimeline)), "[]");
    // The date outlives its file here; a later Initialize() drops such leftovers.
    EXPECT_TRUE(preferences.HasKey(std::string(kTimeline) + "-saveDate"));
}

TEST_F(CacheTest, ClearWithAnAvoidListKeepsThoseEntriesAndTheFolder)
{
    Cache& run = NewRun();
    run.Save(kTimeline, "[]");
    run.Save(kUserKeyReply, "{}");

    run.Clear({ std::string(kUserKeyReply) });

    EXPECT_TRUE(fs::exists(run.EntryPath(kUserKeyReply)));
    EXPECT_FALSE(fs::exists(run.EntryPath(kTimeline)));
    // Logged twice although a single reply was deleted, so the line is not a count of deleted
    // files.
    EXPECT_EQ(LinesSaying("Cache Register Deleted"), 2);
}

TEST_F(CacheTest, ProcessWideInstanceMustBeInstalledFirst)
{
    // Starts from no instance, whatever an earlier test in the process may have installed.
    Cache::Install(nullptr);
    EXPECT_THROW(Cache::Instance(), std::logic_error);

    Cache::Install(std::make_unique<Cache>(preferences, dataDirectory));
    Cache::Instance().Save(kTimeline, "[]");

    EXPECT_EQ(Text(Cache::Instance().Get(kTimeline)), "[]");
    // The installed cache works on this fixture's preferences, so it must go before the fixture
    // does.
    Cache::Install(nullptr);
}
