/*
 * Exercises SqliteStore on real database files, each in a temporary directory of its own. The
 * tests write through the session, settings and account stores reached by Domains(), and two of
 * them open a plain SqliteConnection on the same file to read or alter the schema table directly.
 * The directory is declared before the store, so the store is destroyed first.
 */
#include "service/store/SqliteStore.h"
#include "service/store/Migrations.h"
#include "service/support/ServiceFixture.h"

#include <thread>

namespace service::testing {
namespace {

TEST(SqliteStore, MigratesOnceAndKeepsDataAcrossOpenings)
{
    TempDirectory directory;
    const std::string path = (directory.Path() / "store.db").string();
    {
        SqliteStore store(path, 2);
        EXPECT_EQ(store.Domains().sessions.UserKeyForDevice("device", "key-1", 10), "key-1");
        store.Domains().settings.PutSetting("answer", "42");
    }
    SqliteStore reopened(path, 2);
    // The key stored first for a device wins: the offered "key-2" is ignored.
    EXPECT_EQ(reopened.Domains().sessions.UserKeyForDevice("device", "key-2", 20), "key-1");
    EXPECT_EQ(reopened.Domains().settings.Setting("answer"), "42");
    SqliteConnection connection(path);
    auto cursor = connection.Query("SELECT COUNT(*), MAX(version) FROM service_schema");
    ASSERT_TRUE(cursor.Next());
    // Row count and highest version must agree, so a version recorded again by the second opening
    // would show in the count.
    EXPECT_EQ(cursor.Int(0), LatestSchemaVersion());
    EXPECT_EQ(cursor.Int(1), LatestSchemaVersion());
    // WAL mode is kept in the database file, so a new connection sees it too.
    auto journal = connection.Query("PRAGMA journal_mode");
    ASSERT_TRUE(journal.Next());
    EXPECT_EQ(journal.Text(0), "wal");
}

TEST(SqliteStore, RefusesADatabaseFromANewerService)
{
    TempDirectory directory;
    const std::string path = (directory.Path() / "store.db").string();
    {
        SqliteStore store(path, 1);
    }
    {
        SqliteConnection connection(path);
        connection.Execute("INSERT INTO service_schema (version) VALUES (?)", LatestSchemaVersion() + 1);
    }
    EXPECT_THROW(SqliteStore(path, 1), StoreError);
}

TEST(SqliteStore, ConcurrentWritersLoseNothing)
{
    TempDirectory directory;
    SqliteStore store((directory.Path() / "store.db").string(), 4);
    constexpr int threads = 4;
    constexpr int perThread = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is copied because the loop changes it while workers run; the rest is shared by
        // reference and outlives the joins below.
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string device = "device-" + std::to_string(t) + "-" + std::to_string(i);
                store.Domains().sessions.UserKeyForDevice(device, "key-" + device, i);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i)
            EXPECT_TRUE(store.Domains().sessions.UserKeyExists(
                "key-device-" + std::to_string(t) + "-" + std::to_string(i)));
}

TEST(SqliteStore, PasswordResetTokensWorkOnceAndExpire)
{
    TempDirectory directory;
    SqliteStore store((directory.Path() / "store.db").string(), 1);
    AccountStore& accounts = store.Domains().accounts;
    ProfileRecord profile;
    profile.guid = "p1";
    profile.email = "Ana@Example.org";
    profile.passwordHash = "x";
    ASSERT_TRUE(accounts.InsertProfile(profile));
    EXPECT_TRUE(accounts.FindProfileByEmail("ana@example.ORG"));
    accounts.InsertPasswordReset("token-a", "p1", 100);
    accounts.InsertPasswordReset("token-b", "p1", 100);
    // The expiry time itself is already too late: with 100 stored, 100 fails and 99 passes.
    // Repeating token-b at 99 then fails only because it has been used.
    EXPECT_FALSE(accounts.ConsumePasswordReset("token-a", 100));
    EXPECT_EQ(accounts.ConsumePasswordReset("token-b", 99), "p1");
    EXPECT_FALSE(accounts.ConsumePasswordReset("token-b", 99));
}

} // namespace
} // namespace service::testing
