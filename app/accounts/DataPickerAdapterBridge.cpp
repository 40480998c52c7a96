/*
 * Keeps three strings in step with three wheels and joins them into one date for the profile
 * controller. A turned wheel updates its own part, marks the date as changed and saves through
 * SaveData, which obeys the saveData switch; ForceSaveData goes past it. Showing a date from code
 * borrows that switch and ends with the changed mark cleared.
 */
#include "app/accounts/DataPickerAdapterBridge.h"

#include "app/accounts/AccountsHost.h"

namespace quorin {

void DataPickerAdapterBridge::Awake()
{
    // The wheels always show a value: the first change of one saves it with
    // the others as shown, never with an empty part.
    ReadWheels();
    Listen(genericFormListYear, &DataPickerAdapterBridge::year);
    Listen(genericFormListMonth, &DataPickerAdapterBridge::month);
    Listen(genericFormListDay, &DataPickerAdapterBridge::day);
}

void DataPickerAdapterBridge::ReadWheels()
{
    if (const engine::DateWheel* wheel = genericFormListYear.getIfAlive())
        year = wheel->value();
    if (const engine::DateWheel* wheel = genericFormListMonth.getIfAlive())
        month = wheel->value();
    if (const engine::DateWheel* wheel = genericFormListDay.getIfAlive())
        day = wheel->value();
}

void DataPickerAdapterBridge::Listen(
    engine::Handle<engine::DateWheel>& wheel, std::string DataPickerAdapterBridge::*part)
{
    engine::DateWheel* target = wheel.getIfAlive();
    if (!target)
        return;
    // The listener holds a handle, not this, so a wheel that outlives the bridge calls nothing on
    // a dead object.
    const engine::Handle<DataPickerAdapterBridge> self(*this);
    target->onValueChanged.AddDesignListener([self, part](const std::string& value) {
        if (DataPickerAdapterBridge* bridge = self.getIfAlive()) {
            bridge->*part = value;
            bridge->m_changed = true;
            bridge->SaveData();
        }
    });
}

void DataPickerAdapterBridge::ShowWithoutSaving(
    const std::string& shownYear, const std::string& shownMonth, const std::string& shownDay)
{
    // The day last: the month and year decide how many days it offers.
    const bool was = saveData;
    saveData = false;
    if (engine::DateWheel* wheel = genericFormListYear.getIfAlive())
        wheel->SetValue(shownYear);
    if (engine::DateWheel* wheel = genericFormListMonth.getIfAlive())
        wheel->SetValue(shownMonth);
    if (engine::DateWheel* wheel = genericFormListDay.getIfAlive())
        wheel->SetValue(shownDay);
    // The earlier value comes back, not plain true, so a picker set up with saving off stays that
    // way.
    saveData = was;
    ReadWheels();
    // The listeners set this mark too, so it is cleared only after the last SetValue.
    m_changed = false;
}

void DataPickerAdapterBridge::SaveData()
{
    if (saveData)
        Save();
}

void DataPickerAdapterBridge::ForceSaveData()
{
    Save();
}

void DataPickerAdapterBridge::Save()
{
    // The parts are joined unpadded: "2001", "5" and "9" give "2001-5-9". The text is refreshed
    // even when profileInfo is None.
    text = Date();
    if (profileInfo != ProfileInfo::None)
        AccountsHost::Current().profile().SaveData(profileInfo, text);
}

} // namespace quorin
