#include "app/accounts/PickerProfileBridge.h"

#include "app/accounts/AccountsHost.h"

namespace quorin {

void PickerProfileBridge::Awake()
{
    GenericFormList* list = genericFormList.getIfAlive();
    if (!list)
        return;
    const engine::Handle<PickerProfileBridge> self(*this);
    list->OnChangeCurrentSimple.AddDesignListener([self](const std::string& text) {
        if (PickerProfileBridge* bridge = self.getIfAlive())
            bridge->SaveData(text);
    });
}

void PickerProfileBridge::SaveData(const std::string& text)
{
    if (profileInfo == ProfileInfo::None)
        return;
    const GenericFormList* list = genericFormList.getIfAlive();
    const std::string value = list ? list->ValueOf(text) : std::string();
    AccountsHost::Current().profile().SaveData(profileInfo, value.empty() ? text : value);
}

} // namespace quorin
