/*
 * Reads the device's details once with a made-up environment and checks language, decimal
 * separator, version and identifier, then reads again to see the identifier repeat.
 */
#include "platform/DeviceInfo.h"

#include "support/EnvironmentTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceInfo, ReadGathersTheMachinesAnswers)
{
    testing_support::TempFolder folder;
    const platform::DataDirectory directory(folder.path());
    // Replaces the real environment, so the host's own language does not matter.
    const auto catalan = testing_support::EnvironmentTable({ { "LANG", "ca_ES.UTF-8" } });

    const auto info = platform::DeviceInfo::Read(directory, catalan);
    EXPECT_EQ(info.systemLanguage, "Catalan");
    EXPECT_EQ(info.decimalSeparator, ",");
    EXPECT_EQ(info.version, platform::ApplicationVersion());
    EXPECT_EQ(info.deviceUniqueIdentifier.size(), 64u);
    EXPECT_EQ(
        platform::DeviceInfo::Read(directory, catalan).deviceUniqueIdentifier, info.deviceUniqueIdentifier);
}

} // namespace
