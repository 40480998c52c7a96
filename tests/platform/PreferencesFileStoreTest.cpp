/*
 * Tests how file-backed preferences behave across restarts, failed writes and damaged files. A
 * restart is played by opening a second store on the same directory, which sees just what reached
 * the disk. Write failures are injected through the beforeReplace hook, which runs between filling
 * the temporary file and replacing the real one. Damage is made by writing the file by hand before
 * a store opens it; the tests then look for a renamed copy and a warning in the recorded log.
 */
#include "platform/PreferencesFileStore.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace {

using platform::DataDirectory;
using platform::PreferencesFileStore;
using testing_support::ReadFile;
using testing_support::WriteFile;

class PreferencesFileStoreTest : public ::testing::Test {
protected:
    // A subfolder that nobody has created yet, so the tests can see whether and when the store
    // creates it.
    std::filesystem::path dataPath() const { return folder.path() / "data"; }
    DataDirectory directory() const { return DataDirectory(dataPath()); }
    std::filesystem::path filePath() const { return dataPath() / PreferencesFileStore::fileName; }

    // Lists the damaged files that were set aside, in no fixed order. The data directory must
    // exist, since directory_iterator throws on a missing path.
    std::vector<std::filesystem::path> corruptCopies() const
    {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dataPath())) {
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                copies.push_back(entry.path());
        }
        return copies;
    }

    testing_support::TempFolder folder;
    testing_support::ScopedLogRecorder log;
};

TEST_F(PreferencesFileStoreTest, ValuesSurviveARestart)
{
    // Characters that JSON has to escape (quote, backslash, newline, tab, a control byte) beside
    // multi-byte text.
    const std::string awkward = "quotes \" backslash \\ newline \n tab \t accents àçñ € and \x01";
    {
        // The inner scope destroys the first store before the file is opened again.
        PreferencesFileStore store(directory());
        store.SetInt("currentLocale", 1);
        store.SetInt("lowest", INT_MIN);
        store.SetInt("highest", INT_MAX);
        store.SetString("envSettings", "{\"environmentData\":[]}");
        store.SetString("awkward", awkward);
        // Both an empty key and an empty value are legal and must be kept.
        store.SetString("", "empty key");
        store.SetString("153_ca_ES", "");
    }
    PreferencesFileStore reopened(directory());
    EXPECT_EQ(reopened.GetInt("currentLocale", -1), 1);
    EXPECT_EQ(reopened.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("highest"), INT_MAX);
    EXPECT_EQ(reopened.GetString("envSettings"), "{\"environmentData\":[]}");
    EXPECT_EQ(reopened.GetString("awkward"), awkward);
    EXPECT_EQ(reopened.GetString(""), "empty key");
    // HasKey tells a stored empty value from a key that is absent.
    EXPECT_TRUE(reopened.HasKey("153_ca_ES"));
    // The type survives too: an int stays an int.
    EXPECT_EQ(reopened.GetString("currentLocale", "not text"), "not text");
}

TEST_F(PreferencesFileStoreTest, EveryChangeIsOnDiskWithoutSaving)
{
    PreferencesFileStore store(directory());
    EXPECT_FALSE(std::filesystem::exists(dataPath())) << "nothing written, nothing created";

    store.SetInt("tl", 2);
    // The temporary store reads the file afresh, so it proves the value is on disk and not just in
    // the memory of store.
    EXPECT_EQ(PreferencesFileStore(directory()).GetInt("tl"), 2);

    store.SetString("TutorialSeen", "yes");
    store.DeleteKey("tl");
    {
        PreferencesFileStore other(directory());
        EXPECT_FALSE(other.HasKey("tl"));
        EXPECT_EQ(other.GetString("TutorialSeen"), "yes");
    }
    store.SetString("a-saveDate", "2021/03/09");
    store.DeleteKeys({ "a-saveDate" });
    EXPECT_FALSE(PreferencesFileStore(directory()).HasKey("a-saveDate"));
    store.DeleteAll();
    EXPECT_FALSE(PreferencesFileStore(directory()).HasKey("TutorialSeen"));
    // A write that succeeds leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(filePath().string() + ".tmp"));
}

TEST_F(PreferencesFileStoreTest, ACrashBeforeTheReplaceKeepsTheOldFileWhole)
{
    PreferencesFileStore store(directory());
    store.SetString("envSettings", "old");
    store.SetInt("tl", 1);
    const std::string before = ReadFile(filePath());

    // The process "dies" once the new content is in the temporary file.
    store.file().beforeReplace = [] { throw std::runtime_error("simulated crash"); };
    // The hook's exception doesn't escape from SetString; the failure shows in saved() instead.
    store.SetString("envSettings", "new");

    // The real file is byte for byte the old one, while the new content sits in the temporary
    // file.
    EXPECT_EQ(ReadFile(filePath()), before);
    EXPECT_TRUE(std::filesystem::exists(store.file().temporaryPath()));
    EXPECT_FALSE(store.saved());
    EXPECT_EQ(store.GetString("envSettings"), "new") << "the running app keeps its change";

    // Opening reads the real file and removes the leftover temporary one. An interrupted write is
    // not damage, so no corrupt copy appears.
    PreferencesFileStore afterRestart(directory());
    EXPECT_EQ(afterRestart.GetString("envSettings"), "old");
    EXPECT_EQ(afterRestart.GetInt("tl"), 1);
    EXPECT_FALSE(std::filesystem::exists(afterRestart.file().temporaryPath()))
        << "the unfinished write is cleared away";
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(PreferencesFileStoreTest, AFailedWriteIsRetriedByTheNextSave)
{
    PreferencesFileStore store(directory());
    store.SetInt("a", 1);
    store.file().beforeReplace = [] { throw std::runtime_error("disk trouble"); };
    // Memory now holds 2 and the disk still 1, which the fresh store below confirms.
    store.SetInt("a", 2);
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, "disk trouble"));
    EXPECT_EQ(PreferencesFileStore(directory()).GetInt("a"), 1);

    // An empty hook means the write goes through. Save then writes the pending value without
    // another Set call.
    store.file().beforeReplace = nullptr;
    store.Save();
    EXPECT_TRUE(store.saved());
    EXPECT_EQ(PreferencesFileStore(directory()).GetInt("a"), 2);
}

TEST_F(PreferencesFileStoreTest, AnUnwritableDataDirectoryKeepsValuesInMemory)
{
    std::filesystem::create_directories(folder.path());
    // A plain file in the place of the data folder makes it impossible to create the folder or
    // write into it.
    WriteFile(dataPath(), "a file where the folder should be");
    PreferencesFileStore store(directory());
    store.SetInt("a", 7);
    EXPECT_EQ(store.GetInt("a"), 7);
    EXPECT_FALSE(store.saved());
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, dataPath().string()));

    // With the obstacle gone, Save creates the folder and writes the value held in memory since
    // the failure.
    std::filesystem::remove(dataPath());
    store.Save();
    EXPECT_EQ(PreferencesFileStore(directory()).GetInt("a"), 7);
}

TEST_F(PreferencesFileStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty)
{
    const std::string damaged[] = {
        "{\"tl\": 2, \"envSettings\": \"{\\\"environ", // cut off mid-write
        "", // created, never filled
        "[1, 2, 3]", // not an object
        "\x89PNG\r\n",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        // Starts each case from an empty folder; copies from the previous case would break the
        // count of one.
        std::filesystem::remove_all(dataPath());
        std::filesystem::create_directories(dataPath());
        WriteFile(filePath(), content);
        log.recorder().Clear();

        PreferencesFileStore store(directory());
        EXPECT_FALSE(store.HasKey("tl"));
        // The damaged file is moved, not copied, so its old path is free again.
        EXPECT_FALSE(std::filesystem::exists(filePath()));
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies.front()), content) << "the damaged bytes are kept for inspection";
        EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, copies.front().string()));

        // A store that started empty after damage must still be able to write a new, readable
        // file.
        store.SetInt("tl", 1);
        EXPECT_EQ(PreferencesFileStore(directory()).GetInt("tl"), 1);
    }
}

// One unreadable value costs that key, not every preference.
TEST_F(PreferencesFileStoreTest, AWrongTypedKeyIsDroppedAndTheOthersKept)
{
    const std::string wrong[] = {
        "1.5", // a number that is not an int
        "true",
        "{\"a\": 1}",
        "4294967296", // outside int
        "null",
    };
    for (const std::string& value : wrong) {
        SCOPED_TRACE(value);
        std::filesystem::remove_all(dataPath());
        std::filesystem::create_directories(dataPath());
        // For the value 1.5 this gives {"tl": 2, "bad": 1.5, "currentLocale": "es_ES"}: valid JSON
        // with one unusable entry between two good ones, so reading must go on past it.
        const std::string content = "{\"tl\": 2, \"bad\": " + value + ", \"currentLocale\": \"es_ES\"}";
        WriteFile(filePath(), content);
        log.recorder().Clear();

        PreferencesFileStore store(directory());
        EXPECT_EQ(store.GetInt("tl"), 2);
        EXPECT_EQ(store.GetString("currentLocale"), "es_ES");
        EXPECT_FALSE(store.HasKey("bad"));
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy holds the whole original file, including the value that was dropped.
        EXPECT_EQ(ReadFile(copies.front()), content);
        EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "\"bad\""));
        EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, copies.front().string()));

        // The next change writes the file anew, and the key that was kept but not touched must be
        // in it as well.
        store.SetInt("tl", 3);
        PreferencesFileStore reopened(directory());
        EXPECT_EQ(reopened.GetInt("tl"), 3);
        EXPECT_EQ(reopened.GetString("currentLocale"), "es_ES");
    }
}

TEST_F(PreferencesFileStoreTest, AFileFarLargerThanPreferencesNeedIsRefused)
{
    std::filesystem::create_directories(dataPath());
    // The filler alone is as long as the limit, so the text around it pushes the file over. The
    // JSON is valid, which leaves size as the one reason to refuse it.
    const std::string huge
        = "{\"tl\": 1, \"junk\": \"" + std::string(platform::PreferencesFile::maxFileBytes, 'x') + "\"}";
    WriteFile(filePath(), huge);

    PreferencesFileStore store(directory());
    EXPECT_FALSE(store.HasKey("tl"));
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    ASSERT_EQ(corruptCopies().size(), 1u);
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "larger than"));
}

TEST_F(PreferencesFileStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy)
{
    std::filesystem::create_directories(dataPath());
    WriteFile(filePath(), "first damage");
    // Opening the store is what moves the file aside, which frees the path for the second damaged
    // file.
    PreferencesFileStore first(directory());
    WriteFile(filePath(), "second damage");
    PreferencesFileStore second(directory());

    std::vector<std::string> kept;
    for (const auto& copy : corruptCopies())
        kept.push_back(ReadFile(copy));
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string> { "first damage", "second damage" }));
}

TEST_F(PreferencesFileStoreTest, AFileThatCannotBeReadIsNotTreatedAsEmpty)
{
    std::filesystem::create_directories(filePath()); // a folder where the file should be
    // Being unable to read is different from reading bad content. Starting empty here would hide
    // preferences that may still be there, so the constructor throws.
    EXPECT_THROW(PreferencesFileStore { directory() }, std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(filePath())) << "left alone, not moved aside";
}

} // namespace
