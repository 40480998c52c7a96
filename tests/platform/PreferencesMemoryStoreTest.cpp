/*
 * Tests the in-memory store through its concrete type, which also gives access to the stored
 * values and the save counter. Each test makes its own store, so nothing carries over.
 */
#include "platform/PreferencesMemoryStore.h"

#include <gtest/gtest.h>

namespace {

using platform::PreferencesMemoryStore;

TEST(PreferencesMemoryStore, StoresIntsAndStringsByKey)
{
    PreferencesMemoryStore store;
    store.SetInt("tl", 2);
    store.SetString("envSettings", "{\"a\":1}");

    EXPECT_TRUE(store.HasKey("tl"));
    EXPECT_EQ(store.GetInt("tl"), 2);
    EXPECT_EQ(store.GetString("envSettings"), "{\"a\":1}");
    EXPECT_FALSE(store.HasKey("missing"));
    // A fallback other than 0 shows that the caller's value is returned and not a default int.
    EXPECT_EQ(store.GetInt("missing", -7), -7);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
}

TEST(PreferencesMemoryStore, ReadingTheOtherTypeGivesTheFallback)
{
    PreferencesMemoryStore store;
    store.SetInt("number", 5);
    store.SetString("text", "5");
    // The type is part of what is stored: no conversion happens in either direction, even though
    // the text looks like a number.
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("text", -1), -1);
}

TEST(PreferencesMemoryStore, SettingAKeyAgainReplacesValueAndType)
{
    PreferencesMemoryStore store;
    store.SetInt("key", 1);
    store.SetString("key", "now text");
    EXPECT_EQ(store.GetString("key"), "now text");
    // A key holds one value of one type, so the text has pushed out the 1 and the fallback is
    // returned.
    EXPECT_EQ(store.GetInt("key", 99), 99);
}

TEST(PreferencesMemoryStore, DeletesOneKeyOrAll)
{
    PreferencesMemoryStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // Looks at the container itself, so an entry under some other key would be noticed too.
    EXPECT_TRUE(store.values().empty());
}

TEST(PreferencesMemoryStore, CountsForcedSaves)
{
    PreferencesMemoryStore store;
    store.SetInt("a", 1);
    // Setting a value does not count as a save. The two Save calls below both count, although
    // nothing changes between them.
    EXPECT_EQ(store.saveCount(), 0);
    store.Save();
    store.Save();
    EXPECT_EQ(store.saveCount(), 2);
}

} // namespace
