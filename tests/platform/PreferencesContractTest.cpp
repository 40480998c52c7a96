/*
 * Runs one set of tests against both the in-memory and the file-backed preferences, so the two
 * can't drift apart in behaviour. Each factory type builds one kind of store, and the typed
 * fixture makes a fresh store for each test, which then sees it just as a Preferences reference. A
 * last plain test covers the save counter, which belongs to the memory store.
 */
#include "platform/PreferencesFileStore.h"
#include "platform/PreferencesMemoryStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Preferences;

// Both stores must keep the same promises; the file store adds persistence.
struct MemoryStoreFactory {
    std::unique_ptr<Preferences> Make() { return std::make_unique<platform::PreferencesMemoryStore>(); }
};

struct FileStoreFactory {
    // Owned by the factory, so the folder exists for as long as the fixture that holds the
    // factory.
    testing_support::TempFolder folder;
    std::unique_ptr<Preferences> Make()
    {
        return std::make_unique<platform::PreferencesFileStore>(platform::DataDirectory(folder.path()));
    }
};

template <typename Factory> class PreferencesContract : public ::testing::Test {
protected:
    // Must be declared before store: store is built from it, and members are destroyed in reverse
    // order, so the store goes before its folder.
    Factory factory;
    std::unique_ptr<Preferences> store { factory.Make() };
};

using StoreFactories = ::testing::Types<MemoryStoreFactory, FileStoreFactory>;
TYPED_TEST_SUITE(PreferencesContract, StoreFactories);

TYPED_TEST(PreferencesContract, StoresIntsAndStringsByKey)
{
    // The fixture is a template, so its members are reached through this->; a bare name would not
    // be looked up in the base class.
    Preferences& store = *this->store;
    store.SetInt("tl", 2);
    store.SetString("envSettings", "{\"a\":1}");

    EXPECT_TRUE(store.HasKey("tl"));
    EXPECT_EQ(store.GetInt("tl"), 2);
    EXPECT_EQ(store.GetString("envSettings"), "{\"a\":1}");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", -7), -7);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
}

TYPED_TEST(PreferencesContract, ReadingTheOtherTypeGivesTheFallback)
{
    Preferences& store = *this->store;
    store.SetInt("number", 5);
    store.SetString("text", "5");
    // There is no conversion either way: the text "5" is not read as the int 5.
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("text", -1), -1);
}

TYPED_TEST(PreferencesContract, SettingAKeyAgainReplacesValueAndType)
{
    Preferences& store = *this->store;
    store.SetInt("key", 1);
    store.SetInt("key", 3);
    EXPECT_EQ(store.GetInt("key"), 3);
    store.SetString("key", "now text");
    EXPECT_EQ(store.GetString("key"), "now text");
    // The earlier int is gone once text is stored under the key, so the int read falls back to 99.
    EXPECT_EQ(store.GetInt("key", 99), 99);
}

TYPED_TEST(PreferencesContract, DeletesOneKeyOrAll)
{
    Preferences& store = *this->store;
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.DeleteKey("a");
    // Deleting an unknown key is allowed and changes nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
}

TYPED_TEST(PreferencesContract, ListsItsKeysAndDeletesABatchOfThem)
{
    Preferences& store = *this->store;
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.SetString("c", "3");
    std::vector<std::string> keys = store.Keys();
    // Sorted first, so the test doesn't depend on the order in which a store lists its keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string> { "a", "b", "c" }));

    store.DeleteKeys({ "a", "c", "never there" });
    EXPECT_EQ(store.Keys(), (std::vector<std::string> { "b" }));
    // An empty batch must leave the store as it is, not count as "delete all".
    store.DeleteKeys({});
    EXPECT_EQ(store.GetString("b"), "2");
}

TEST(PreferencesMemoryStore, CountsForcedSaves)
{
    platform::PreferencesMemoryStore store;
    store.SetInt("a", 1);
    // Setting a value doesn't count; the counter moves with calls to Save.
    EXPECT_EQ(store.saveCount(), 0);
    store.Save();
    store.Save();
    EXPECT_EQ(store.saveCount(), 2);
}

} // namespace
