#include "app/accounts/GenericFormList.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/GenericDataFormGetter.h"
#include "app/base/ClassName.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Spawn.h"

#include <chrono>

namespace quorin {
namespace {

// The getters hand their entries over after 0.2 s; the default is chosen
// once they are there.
constexpr std::chrono::milliseconds defaultSelectionDelay { 200 };
constexpr std::chrono::milliseconds entriesPoll { 50 };
constexpr int entriesPolls = 40;

const engine::Color chosenColour { 0, 0, 0, 1 };

} // namespace

void GenericViewsHolder::CollectViews()
{
    engine::Node& top = root.get();
    if (engine::Text* label = top.GetComponentInChildren<engine::Text>())
        text = *label;
    if (engine::Button* tap = top.GetComponentInChildren<engine::Button>())
        button = *tap;
}

void GenericViewsHolder::UpdateCountryName(const GenericModel& model)
{
    textString = model.text;
    if (engine::Text* label = text.getIfAlive())
        label->text = model.text;
    Unselect();
}

void GenericViewsHolder::Select()
{
    if (engine::Text* label = text.getIfAlive()) {
        label->font = selectedFont;
        label->bold = true;
    }
}

void GenericViewsHolder::Unselect()
{
    if (engine::Text* label = text.getIfAlive()) {
        label->font = unselectedFont;
        label->bold = false;
    }
}

void GenericFormList::Start(GenericDataFormGetter& genericGetter)
{
    engine::Spawn(StartAsync(this, genericGetter));
}

engine::Task<void> GenericFormList::StartAsync(
    engine::Handle<GenericFormList> self, engine::Handle<GenericDataFormGetter> getter)
{
    co_await getter->LoadData(self.get());
    const GenericDataFormGetter& started = getter.get();
    engine::LogInfo(ClassName(typeid(started)) + " was started");
    if (!self->IsInitialized())
        self->Init(getter.get());
    co_await engine::Delay { defaultSelectionDelay };
    // The entries arrive a little after the delay above: the default waits
    // for them rather than choosing from an empty list.
    for (int poll = 0; poll < entriesPolls && !getter->allLoaded(); ++poll)
        co_await engine::Delay { entriesPoll };
    if (!getter->defaultValue.empty())
        self->SelectByValue(getter->defaultValue);
    else if (getter->loadDefault)
        self->SelectManually(getter->GetDefault());
}

void GenericFormList::Init(GenericDataFormGetter& genericGetter)
{
    RecyclingListBase::Init();
    genericGetter.GetData();
}

std::unique_ptr<GenericViewsHolder> GenericFormList::CreateViewsHolder(int itemIndex)
{
    return MakeHolderFromTemplate(itemIndex);
}

void GenericFormList::UpdateViewsHolder(GenericViewsHolder& holder)
{
    if (holder.itemIndex < 0 || holder.itemIndex >= Data.Count())
        return;
    holder.UpdateCountryName(Data[holder.itemIndex]);
    if (holder.itemIndex == _selectedIndex)
        holder.Select();
    engine::Button* button = holder.button.getIfAlive();
    if (!button)
        return;
    button->onClick.RemoveAllListeners();
    const engine::Handle<GenericFormList> self(*this);
    GenericViewsHolder* shown = &holder;
    const int index = holder.itemIndex;
    holder.OnClick = [self, index] {
        if (GenericFormList* list = self.getIfAlive())
            list->Tapped(index);
    };
    button->onClick.Add([shown] { shown->OnClick(); });
}

void GenericFormList::ShowChosen(int itemIndex)
{
    if (GenericViewsHolder* before = GetItemViewsHolderIfVisible(_selectedIndex))
        before->Unselect();
    _selectedIndex = itemIndex;
    if (GenericViewsHolder* now = GetItemViewsHolderIfVisible(itemIndex))
        now->Select();
}

void GenericFormList::Tapped(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= Data.Count())
        return;
    // Copied: a listener may refill the list.
    const GenericModel chosen = Data[itemIndex];
    ShowChosen(itemIndex);
    OnChangeCurrentManually.Invoke();
    OnChangeCurrentSimple.Invoke(chosen.text);
    SetColorOnChangeCurrent.Invoke(chosenColour);
    if (Params.profileInfo != ProfileInfo::None)
        AccountsHost::Current().profile().SaveData(Params.profileInfo, chosen.saved());
}

void GenericFormList::SelectManually(const std::string& value)
{
    for (int i = 0; i < Data.Count(); ++i) {
        if (Data[i].text != value)
            continue;
        ScrollTo(i);
        ShowChosen(i);
        OnChangeCurrentSimple.Invoke(Data[i].text);
        SetColorOnChangeCurrent.Invoke(chosenColour);
        return;
    }
}

bool GenericFormList::SelectByValue(const std::string& value)
{
    for (int i = 0; i < Data.Count(); ++i) {
        if (Data[i].saved() == value) {
            SelectManually(Data[i].text);
            return true;
        }
    }
    return false;
}

std::string GenericFormList::ValueOf(const std::string& text) const
{
    for (const GenericModel& model : Data)
        if (model.text == text)
            return model.saved();
    return "";
}

} // namespace quorin
