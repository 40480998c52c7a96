/*
 * Builds the form parts that pick a value: birthday wheels, and a list picker split into a field,
 * a sheet and a start step. The steps meet in one shared Parts block: building the field and the
 * sheet fills its handles, and Start reads them, so both elements must be built before Start runs.
 * Callbacks hold the block itself and not the picker, so the picker can be a local of the screen's
 * builder.
 */
#include "app/screens/AccountPickers.h"

#include "app/accounts/DataPickerAdapterBridge.h"
#include "app/accounts/GenericDataFormGetter.h"
#include "app/accounts/GenericFormList.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/screens/AccountForm.h"
#include "app/ui/widgets/CanvasGroupToggle.h"

#include <chrono>

namespace quorin::accountpickers {

using namespace layout;

namespace {

// The wheels open this many years back: most users are adults.
constexpr int yearsShownBack = 25;

int CurrentYear()
{
    // A calendar date is made from a whole number of days, so the time of day is dropped first.
    const auto today = std::chrono::floor<std::chrono::days>(EnvironmentDataManager::Now());
    return static_cast<int>(std::chrono::year_month_day { today }.year());
}

} // namespace

Element Birthday(engine::Handle<DataPickerAdapterBridge>& bridge)
{
    const int year = CurrentYear();
    // In 2024, for example, the wheels end at 2024 and show 1999 first.
    return accountform::BirthdayWheels(bridge, year, year - yearsShownBack);
}

ListPicker::ListPicker(int title)
    : m_title(title)
{
}

Element ListPicker::Field()
{
    const std::shared_ptr<Parts> parts = m_parts;
    return accountform::PickerField(m_parts->value, [parts] {
        if (CanvasGroupToggle* sheet = parts->sheet.getIfAlive())
            sheet->Display();
    });
}

Element ListPicker::Sheet(std::string name)
{
    const std::shared_ptr<Parts> parts = m_parts;
    return accountform::PickerSheet(m_title, [parts](GenericFormList& list) { parts->list = list; })
        .name(std::move(name))
        .with([parts](engine::Node& node) { parts->sheet = *node.GetComponent<CanvasGroupToggle>(); });
}

void ListPicker::Start(GenericDataFormGetter& getter, ProfileInfo field, std::function<void()> picked)
{
    getter.itemTemplate = accountform::BuildPickerEntry;
    getter.profileInfo = field;
    getter.textToUpdate = m_parts->value;
    getter.startList = m_parts->list;
    const std::shared_ptr<Parts> parts = m_parts;
    // A choice closes the sheet: the form shows it in the field.
    m_parts->list->OnChangeCurrentManually.AddDesignListener([parts, picked = std::move(picked)] {
        if (CanvasGroupToggle* sheet = parts->sheet.getIfAlive())
            sheet->Hide();
        // `picked` is empty by default, and calling an empty std::function throws.
        if (picked)
            picked();
    });
}

} // namespace quorin::accountpickers
