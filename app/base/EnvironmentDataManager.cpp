/*
 * Keeps one settings record in memory as the working copy of a JSON text in the preferences store.
 * Slot readers and setters reach it through CurrentSlot, which asks the environment source for an
 * index and loads the record on first use. The slot setters change memory first and then call
 * updateEnvironmentSettings, which writes the whole record and logs it with the session id and
 * user key masked. The record, the clock and the source are shared statics without a lock, so
 * calls must not overlap between threads.
 */
#include "app/base/EnvironmentDataManager.h"

#include "app/base/MaskedSecret.h"
#include "app/base/ProcessReset.h"
#include "app/base/Services.h"

#include "engine/Log.h"

#include <optional>

namespace quorin {
namespace {

const ProcessReset forgetRecord { "EnvironmentDataManager", [] { EnvironmentDataManager::Reset(); } };

// Where an unreadable record is kept, so a damaged store loses nothing that
// someone could still recover by hand.
constexpr std::string_view unreadableCopyKey = "envSettings-unreadable";

// Empty until the first load and again after Reset. Being local to a function, the static is
// constructed on the first call, whatever the initialization order of other files.
std::optional<environmentSettings>& LoadedRecord()
{
    static std::optional<environmentSettings> record;
    return record;
}

EnvironmentDataManager::WallClock& Clock()
{
    static EnvironmentDataManager::WallClock clock = std::chrono::system_clock::now;
    return clock;
}

EnvironmentDataManager::EnvironmentSource& Source()
{
    static EnvironmentDataManager::EnvironmentSource source;
    return source;
}

platform::Preferences& Preferences()
{
    return *Services::Current().preferences;
}

// An id of 16 characters or more shows its last four after the asterisks, a shorter one shows
// asterisks alone, and an empty one stays empty, so the log still tells a missing id from a
// present one.
std::string SlotText(const specificEnvironmentData& slot)
{
    return "recognition_session_id: " + MaskedSecret(slot.recognition_session_id) + "\n"
        + "recognition_session_creation_time: " + std::to_string(slot.recognition_session_creation_time)
        + "\n" + "user_key_id: " + MaskedSecret(slot.user_key_id) + "\n" + "user_profile_id: "
        + slot.user_profile_id + "\n" + "is_authenticated: " + (slot.is_authenticated ? "True" : "False");
}

} // namespace

void EnvironmentDataManager::Initialize()
{
    // Reads the store even when a record is already in memory, and replaces that record.
    LoadedRecord() = getEnvironmentSettingsFromPreferences();
    engine::LogInfo("Environment Settings Initialized.\n\n" + ToText(*LoadedRecord()));
}

environmentSettings EnvironmentDataManager::getEnvironmentSettingsFromPreferences()
{
    platform::Preferences& preferences = Preferences();
    if (preferences.HasKey(preferencesKey)) {
        const std::string text = preferences.GetString(preferencesKey);
        try {
            return environmentSettings::FromJsonText(text);
        } catch (const std::invalid_argument& error) {
            engine::LogError(std::string(error.what())
                + "; starting from a fresh record, the old text is kept under "
                + std::string(unreadableCopyKey));
            // The old text has to be copied before the fresh record below is written under the
            // main key.
            preferences.SetString(unreadableCopyKey, text);
        }
    }
    environmentSettings fresh;
    preferences.SetString(preferencesKey, fresh.ToJsonText());
    return fresh;
}

// Writes to the store only. The record in memory keeps its values, so the next
// updateEnvironmentSettings writes those over what was saved here.
void EnvironmentDataManager::saveEnvironmentSettingsInPreferences(const environmentSettings& newDataToSave)
{
    platform::Preferences& preferences = Preferences();
    preferences.SetString(preferencesKey, newDataToSave.ToJsonText());
    preferences.Save();
}

void EnvironmentDataManager::updateEnvironmentSettings()
{
    saveEnvironmentSettingsInPreferences(Record());
    engine::LogInfo("Environment settings updated.\n\n" + ToText(Record()));
}

bool EnvironmentDataManager::isUserLoggedIn()
{
    return CurrentSlot().is_authenticated;
}

std::optional<std::string> EnvironmentDataManager::getUserProfile()
{
    const specificEnvironmentData& slot = CurrentSlot();
    // The flag decides, not the text: a logged-in user with an empty profile id gets an empty
    // string, not nothing.
    if (!slot.is_authenticated)
        return std::nullopt;
    return slot.user_profile_id;
}

std::string EnvironmentDataManager::getUserKey()
{
    return CurrentSlot().user_key_id;
}

std::string EnvironmentDataManager::getRecognitionSessionID()
{
    return CurrentSlot().recognition_session_id;
}

std::optional<std::string> EnvironmentDataManager::getRecognitionSession()
{
    const specificEnvironmentData& slot = CurrentSlot();
    // Zero is the time that removeRecognitionSession and clearUserData leave behind, so it means
    // that no session is stored.
    if (slot.recognition_session_creation_time == 0 || slot.recognition_session_id.empty())
        return std::nullopt;
    // The limit itself still counts as usable: an age of 36000 seconds gives exactly 10.0 hours
    // and passes, while 39600 seconds gives 11.0 and yields nothing. The stored session is not
    // removed here.
    if (getHoursSinceTimestamp(static_cast<double>(slot.recognition_session_creation_time))
        > hours_to_expire_rs)
        return std::nullopt;
    return slot.recognition_session_id;
}

double EnvironmentDataManager::getHoursSinceTimestamp(double timestamp)
{
    // Elapsed time on the UTC scale: a change of the local clock (summer
    // time) does not make a session older or younger.
    const std::chrono::duration<double> sinceEpoch = Clock()().time_since_epoch();
    // Both values are seconds since the epoch, so a timestamp 5400 seconds back gives 1.5 hours.
    return (sinceEpoch.count() - timestamp) / 3600.0;
}

int EnvironmentDataManager::getCurrentEnvironmentID()
{
    // An empty source selects slot 0. The number is not checked here; CurrentSlot does that when
    // it indexes.
    return Source() ? Source()() : 0;
}

void EnvironmentDataManager::setUserKey(std::string userKey)
{
    CurrentSlot().user_key_id = std::move(userKey);
    updateEnvironmentSettings();
}

void EnvironmentDataManager::logInUser(std::string userProfileID)
{
    // This refers into the record in memory, not to a copy, which is why the assignments below
    // reach the store through updateEnvironmentSettings.
    specificEnvironmentData& slot = CurrentSlot();
    slot.is_authenticated = true;
    slot.user_profile_id = std::move(userProfileID);
    updateEnvironmentSettings();
}

// Ends the login alone: the user key and the recognition session stay in the slot.
void EnvironmentDataManager::logOutUser()
{
    specificEnvironmentData& slot = CurrentSlot();
    slot.is_authenticated = false;
    slot.user_profile_id.clear();
    updateEnvironmentSettings();
}

void EnvironmentDataManager::setRecognitionSession(
    std::string recognitionSessionID, std::int64_t creationTimestamp)
{
    // The id and its time change together before the single write, so the store does not receive a
    // new id with the previous session's age.
    specificEnvironmentData& slot = CurrentSlot();
    slot.recognition_session_id = std::move(recognitionSessionID);
    slot.recognition_session_creation_time = creationTimestamp;
    updateEnvironmentSettings();
}

void EnvironmentDataManager::removeRecognitionSession()
{
    specificEnvironmentData& slot = CurrentSlot();
    slot.recognition_session_id.clear();
    slot.recognition_session_creation_time = 0;
    updateEnvironmentSettings();
}

void EnvironmentDataManager::clearUserData()
{
    specificEnvironmentData& slot = CurrentSlot();
    slot.recognition_session_id.clear();
    slot.recognition_session_creation_time = 0;
    slot.user_key_id.clear();
    updateEnvironmentSettings();
}

const environmentSettings& EnvironmentDataManager::settings()
{
    return Record();
}

std::string EnvironmentDataManager::ToText(const environmentSettings& settings)
{
    std::string text = "Environment Settings: \n";
    // Only the environments a build can select; the third slot is storage.
    for (std::size_t id = 0; id < 2; ++id)
        text += "Environment with id " + std::to_string(id) + " data:\n"
            + SlotText(settings.environmentData[id]) + "\n\n";
    return text;
}

void EnvironmentDataManager::SetClock(WallClock clock)
{
    // An empty function brings back the system clock, since calling an empty std::function would
    // throw std::bad_function_call in Now.
    Clock() = clock ? std::move(clock) : WallClock(std::chrono::system_clock::now);
}

std::chrono::system_clock::time_point EnvironmentDataManager::Now()
{
    return Clock()();
}

void EnvironmentDataManager::SetEnvironmentSource(EnvironmentSource source)
{
    Source() = std::move(source);
}

// Clears memory only. The stored text is untouched, so the next access through Record loads it
// again.
void EnvironmentDataManager::Reset()
{
    LoadedRecord().reset();
    Clock() = std::chrono::system_clock::now;
    Source() = nullptr;
}

environmentSettings& EnvironmentDataManager::Record()
{
    // A reader or writer that runs before Initialize works on the stored
    // record, never on a blank one that would overwrite it.
    if (!LoadedRecord())
        LoadedRecord() = getEnvironmentSettingsFromPreferences();
    return *LoadedRecord();
}

specificEnvironmentData& EnvironmentDataManager::CurrentSlot()
{
    // The checked at() throws std::out_of_range for an id without a slot. A negative id is caught
    // too, because the cast turns -1 into the largest std::size_t.
    return Record().environmentData.at(static_cast<std::size_t>(getCurrentEnvironmentID()));
}

} // namespace quorin
