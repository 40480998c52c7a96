#pragma once

#include "app/accounts/ProfileController.h"

#include "engine/DesignEvent.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewsHolder.h"

#include <functional>
#include <string>

namespace quorin {

class GenericDataFormGetter;

// One entry of a picker: the text it shows and the value a choice saves
// (a country's code, a gender's word in the profile's own terms). An empty
// value saves the text.
struct GenericModel {
    std::string text;
    std::string value;

    const std::string& saved() const { return value.empty() ? text : value; }
};

struct GenericParams : engine::RecyclingListParams {
    // None: a choice is shown but not saved.
    ProfileInfo profileInfo { ProfileInfo::None };
};

// The view of one entry: its label, in bold while it is the chosen one.
class GenericViewsHolder : public engine::ViewsHolder {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Button> button;
    std::string textString;
    std::string unselectedFont { engine::Text::regularFont };
    std::string selectedFont { engine::Text::boldFont };
    std::function<void()> OnClick;

    void CollectViews() override;
    // Shows the entry in the regular font.
    void UpdateCountryName(const GenericModel& model);
    void Select();
    void Unselect();
};

// A picker: a recycling list of texts filled by a data getter (genders,
// countries). A tap marks the entry in bold, reports it and, when the list
// has a profile field, saves its value in the profile controller.
class GenericFormList final : public engine::RecyclingList<GenericParams, GenericViewsHolder> {
public:
    engine::ListData<GenericModel> Data { *this };

    // The user tapped an entry.
    engine::DesignEvent<> OnChangeCurrentManually;
    // An entry was chosen, by a tap or by code; its text.
    engine::DesignEvent<const std::string&> OnChangeCurrentSimple;
    engine::Event<engine::Color> SetColorOnChangeCurrent;

    // Loads the getter's entries and selects its default when it has one.
    // Started, not awaited. The engine's own Start hook stays callable.
    using engine::Component::Start;
    void Start(GenericDataFormGetter& genericGetter);
    void Init(GenericDataFormGetter& genericGetter);
    // Chooses the entry whose text is `value` without saving it.
    void SelectManually(const std::string& value);
    // Chooses the entry whose saved value is `value`, without saving it;
    // false when there is none.
    bool SelectByValue(const std::string& value);

    // The chosen entry, -1 while none is.
    int selectedIndex() const { return _selectedIndex; }
    // The saved value of the entry showing `text`; "" when none does.
    std::string ValueOf(const std::string& text) const;

protected:
    std::unique_ptr<GenericViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(GenericViewsHolder& holder) override;

private:
    static engine::Task<void> StartAsync(
        engine::Handle<GenericFormList> self, engine::Handle<GenericDataFormGetter> getter);
    void Tapped(int itemIndex);
    void ShowChosen(int itemIndex);

    // The chosen entry by item, not by holder: holders are recycled while
    // the list scrolls, and the bold must stay with the entry.
    int _selectedIndex { -1 };
};

} // namespace quorin
