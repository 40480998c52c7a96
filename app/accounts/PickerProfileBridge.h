#pragma once

#include "app/accounts/GenericFormList.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace quorin {

// Saves a picker's choices in the profile controller, for a list that does
// not save them itself.
class PickerProfileBridge final : public engine::Component {
public:
    // Set by the screen design.
    ProfileInfo profileInfo { ProfileInfo::None };
    engine::Handle<GenericFormList> genericFormList;

    // `text` is the chosen entry's; its value is what is saved.
    void SaveData(const std::string& text);

protected:
    void Awake() override;
};

} // namespace quorin
