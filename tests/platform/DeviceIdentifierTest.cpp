/*
 * Derives device identifiers from machine id files written to a temporary folder and compares them
 * with digests worked out here. The candidate files are tried in order, and the first well-formed
 * id is normalised, put behind a prefix and hashed. If none is usable, a random id kept in the
 * data folder takes its place, so the result stays the same from one start to the next.
 */
#include "platform/DeviceIdentifier.h"

#include "platform/Digest.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::DataDirectory;
using platform::DeviceIdentifierSources;
using testing_support::WriteFile;

constexpr const char* machineId = "4c4c4544004e4d1080375ac04f4a3432";

// Also true for an empty text, so the tests check the length beside it.
bool isLowerHex(const std::string& text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class DeviceIdentifierTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name, const std::string& content)
    {
        WriteFile(folder.path() / name, content);
        return folder.path() / name;
    }
    // The data folder is only named, not created, so finding it later shows that the code under
    // test wrote something.
    DeviceIdentifierSources sources(std::vector<std::filesystem::path> machineIdFiles) const
    {
        return { std::move(machineIdFiles), DataDirectory(folder.path() / "data") };
    }

    testing_support::TempFolder folder;
};

TEST_F(DeviceIdentifierTest, DerivesAStableDigestAndNeverShowsTheMachineId)
{
    const auto machineIdFile = file("machine-id", std::string(machineId).append("\n"));
    const std::string id = platform::DeviceIdentifier(sources({ machineIdFile }));

    EXPECT_EQ(id.size(), 64u);
    EXPECT_TRUE(isLowerHex(id));
    EXPECT_EQ(id.find(machineId), std::string::npos);
    EXPECT_NE(id, platform::Sha256Hex(machineId))
        << "a plain hash of the machine id is shared with every app";
    // The file ends in a line break but the expected digest is made without one, so the id must be
    // trimmed before it is hashed.
    EXPECT_EQ(id, platform::Sha256Hex(std::string(platform::deviceIdentifierPrefix).append(machineId)));
    EXPECT_EQ(platform::DeviceIdentifier(sources({ machineIdFile })), id);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data")) << "nothing to keep, nothing written";
}

TEST_F(DeviceIdentifierTest, SpellingOfTheSameMachineIdDoesNotChangeTheResult)
{
    const std::string expected = platform::DeviceIdentifier(sources({ file("plain", machineId) }));
    std::string upper = machineId;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Capitals, trailing spaces and a Windows line end must all go before hashing, or one machine
    // would get several identifiers.
    EXPECT_EQ(platform::DeviceIdentifier(sources({ file("upper", upper + "  \r\n") })), expected);
}

TEST_F(DeviceIdentifierTest, SkipsMissingAndMalformedMachineIds)
{
    const std::string fromSecond = platform::DeviceIdentifier(sources({ file("good", machineId) }));
    // A word instead of an id, an empty file, a bare line break, an id that is too short, and one
    // of the right length with letters that are not hex digits.
    const std::string badContents[]
        = { "uninitialized\n", "", "\n", "4c4c4544", "zzzc4544004e4d1080375ac04f4a3432" };
    for (const auto& bad : badContents) {
        SCOPED_TRACE(bad);
        // The good file comes last, so the right answer means that both the missing and the
        // malformed one were passed over.
        EXPECT_EQ(platform::DeviceIdentifier(
                      sources({ folder.path() / "missing", file("bad", bad), folder.path() / "good" })),
            fromSecond);
    }
}

TEST_F(DeviceIdentifierTest, WithoutAMachineIdAKeptRandomIdIsUsed)
{
    const auto none = sources({ folder.path() / "missing", file("bad", "uninitialized\n") });
    const std::string id = platform::DeviceIdentifier(none);
    EXPECT_EQ(id.size(), 64u);
    EXPECT_TRUE(isLowerHex(id));
    // The second call must read back the id that the first one stored, as a new random one would
    // give another digest.
    EXPECT_EQ(platform::DeviceIdentifier(none), id) << "stable across starts";

    const auto keptFile = folder.path() / "data" / platform::generatedIdFileName;
    ASSERT_TRUE(std::filesystem::exists(keptFile));
    std::string kept = testing_support::ReadFile(keptFile);
    // The line break belongs to the file, not to the id that is hashed.
    kept.erase(kept.find_last_not_of("\n") + 1);
    EXPECT_EQ(id, platform::Sha256Hex(std::string(platform::deviceIdentifierPrefix) + kept));

    testing_support::TempFolder otherInstallation;
    // With no candidate files and a different data folder, a new id has to be made.
    EXPECT_NE(platform::DeviceIdentifier({ {}, DataDirectory(otherInstallation.path()) }), id)
        << "a fresh random id per installation";
}

} // namespace
