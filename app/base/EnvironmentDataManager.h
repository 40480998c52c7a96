#pragma once

#include "app/base/environmentSettings.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The app's identity towards the service and the login, one slot per
// service environment, kept in the preferences store under "envSettings" as
// one JSON text and written back after every change. Every reader and
// writer works on the slot of the current environment.
class EnvironmentDataManager {
public:
    static constexpr std::string_view preferencesKey = "envSettings";
    // Age in hours after which a stored recognition session is not used.
    static constexpr int hours_to_expire_rs = 10;

    // Loads the record from the preferences store (storing a fresh one on a
    // first start) and logs it.
    static void Initialize();
    static environmentSettings getEnvironmentSettingsFromPreferences();
    static void saveEnvironmentSettingsInPreferences(const environmentSettings& newDataToSave);
    static void updateEnvironmentSettings();

    static bool isUserLoggedIn();
    // The profile identifier while logged in, nothing otherwise.
    static std::optional<std::string> getUserProfile();
    static std::string getUserKey();
    // The stored identifier whatever its age; "" when none.
    static std::string getRecognitionSessionID();
    // The stored identifier while it is usable (present, with a creation
    // time, at most hours_to_expire_rs old), nothing otherwise.
    static std::optional<std::string> getRecognitionSession();
    static double getHoursSinceTimestamp(double timestamp);
    // 0 (production) until the app says where the developer screen points.
    static int getCurrentEnvironmentID();

    static void setUserKey(std::string userKey);
    static void logInUser(std::string userProfileID);
    static void logOutUser();
    static void setRecognitionSession(std::string recognitionSessionID, std::int64_t creationTimestamp);
    static void removeRecognitionSession();
    // Forgets the key and the session; the login stays.
    static void clearUserData();

    // The record in memory, loaded on first use.
    static const environmentSettings& settings();
    // The record as the log lines show it, credentials masked.
    static std::string ToText(const environmentSettings& settings);

    // The wall clock that session ages are measured on.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(WallClock clock);
    // Now on that clock: the day a birthday is measured against too.
    static std::chrono::system_clock::time_point Now();
    // Which slot is current: the developer screen's choice of service,
    // which lives above this class.
    using EnvironmentSource = std::function<int()>;
    static void SetEnvironmentSource(EnvironmentSource source);

    // Forgets the record in memory, the clock and the source set: the state of a process
    // that has not started yet.
    static void Reset();

private:
    static environmentSettings& Record();
    static specificEnvironmentData& CurrentSlot();
};

} // namespace quorin
