/*
 * Checks how the data folder's path is chosen and how the folder is then created. Resolve takes an
 * override first, then XDG_DATA_HOME, then HOME, and fails with an error if none helps.
 * Environment values come from a table, so the results do not depend on the machine running the
 * tests. Creation is a separate step, tried inside temporary folders.
 */
#include "platform/DataDirectory.h"

#include "support/EnvironmentTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::DataDirectory;
using testing_support::EnvironmentTable;

struct ResolveCase {
    std::optional<std::filesystem::path> overridePath;
    std::map<std::string, std::string> variables;
    std::filesystem::path expected;
};

// An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME. The application's
// folder name is appended to the environment paths but not to an override, which is used as given
// once its dots are resolved: /srv/./quorin/../quorin-data becomes /srv/quorin-data.
const ResolveCase resolveCases[] = {
    { std::nullopt, { { "XDG_DATA_HOME", "/xdg/data" }, { "HOME", "/home/ana" } }, "/xdg/data/quorin" },
    { std::nullopt, { { "HOME", "/home/ana" } }, "/home/ana/.local/share/quorin" },
    { std::nullopt, { { "XDG_DATA_HOME", "" }, { "HOME", "/home/ana" } }, "/home/ana/.local/share/quorin" },
    { std::nullopt, { { "XDG_DATA_HOME", "relative/data" }, { "HOME", "/home/ana" } },
        "/home/ana/.local/share/quorin" },
    { std::nullopt, { { "XDG_DATA_HOME", "/xdg/data/" } }, "/xdg/data/quorin" },
    { "/srv/quorin-data", { { "XDG_DATA_HOME", "/xdg/data" }, { "HOME", "/home/ana" } }, "/srv/quorin-data" },
    { "/srv/./quorin/../quorin-data", {}, "/srv/quorin-data" },
};

TEST(DataDirectory, ResolvesOverrideThenXdgThenHome)
{
    for (const auto& resolve : resolveCases) {
        SCOPED_TRACE(resolve.expected);
        EXPECT_EQ(DataDirectory::Resolve(resolve.overridePath, EnvironmentTable(resolve.variables)),
            resolve.expected);
    }
}

TEST(DataDirectory, ARelativeOverrideIsMadeAbsolute)
{
    const auto resolved = DataDirectory::Resolve("some/dir", EnvironmentTable({}));
    EXPECT_TRUE(resolved.is_absolute());
    EXPECT_EQ(resolved, (std::filesystem::current_path() / "some/dir").lexically_normal());
}

TEST(DataDirectory, WithoutAnyHomeItSaysWhatToDo)
{
    try {
        DataDirectory::Resolve(std::nullopt, EnvironmentTable({}));
        // Records a failure and returns from the test, so a missing exception does not end up in
        // the handler below.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
    }
}

TEST(DataDirectory, IsCreatedOnDemandAndPrivate)
{
    testing_support::TempFolder folder;
    DataDirectory directory(folder.path() / "a" / "b" / "quorin");
    // Constructing the object and asking for paths must leave the disk untouched; only Ensure
    // creates the folder, including its missing parents "a" and "b".
    EXPECT_FALSE(std::filesystem::exists(directory.root()));
    EXPECT_EQ(directory.PathOf("prefs.json"), folder.path() / "a" / "b" / "quorin" / "prefs.json");

    directory.Ensure();
    EXPECT_TRUE(std::filesystem::is_directory(directory.root()));
    // The mask keeps just the read, write and execute bits. They must equal 0700: full access for
    // the owner, none for group and others.
    EXPECT_EQ(std::filesystem::status(directory.root()).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
    EXPECT_NO_THROW(directory.Ensure());
}

TEST(DataDirectory, AFileInTheWayIsReportedByName)
{
    testing_support::TempFolder folder;
    // A regular file takes the name the folder needs, so Ensure cannot succeed and has to name the
    // path in its error.
    testing_support::WriteFile(folder.path() / "quorin", "not a folder");
    DataDirectory directory(folder.path() / "quorin");
    try {
        directory.Ensure();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(directory.root().string()), std::string::npos)
            << error.what();
    }
}

} // namespace
