#pragma once

#include "app/accounts/ProfileController.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/DateWheel.h"

#include <string>

namespace quorin {

// Joins the three wheels of a date picker into one profile field,
// year-month-day, saved on every change of a wheel.
class DataPickerAdapterBridge final : public engine::Component {
public:
    // Set by the screen design.
    ProfileInfo profileInfo { ProfileInfo::None };
    engine::Handle<engine::DateWheel> genericFormListYear;
    engine::Handle<engine::DateWheel> genericFormListMonth;
    engine::Handle<engine::DateWheel> genericFormListDay;
    bool saveData { true };

    std::string text;
    std::string year;
    std::string month;
    std::string day;

    // The date the wheels show, year-month-day.
    std::string Date() const { return year + "-" + month + "-" + day; }
    void SaveData();
    void ForceSaveData();
    // Shows a date on the wheels without saving it.
    void ShowWithoutSaving(
        const std::string& shownYear, const std::string& shownMonth, const std::string& shownDay);
    // Whether a wheel has been turned since the date was last shown.
    bool changed() const { return m_changed; }

protected:
    void Awake() override;

private:
    void Listen(engine::Handle<engine::DateWheel>& wheel, std::string DataPickerAdapterBridge::*part);
    void Save();
    void ReadWheels();

    bool m_changed { false };
};

} // namespace quorin
