#pragma once

#include "app/accounts/ProfileController.h"
#include "app/screens/layout/Layout.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace quorin {
class CanvasGroupToggle;
class DataPickerAdapterBridge;
class GenericDataFormGetter;
class GenericFormList;
} // namespace quorin

namespace quorin::accountpickers {

// The birthday's error lines.
inline constexpr int futureBirthdayText = 610;
inline constexpr int tooYoungText = 611;

// The birthday wheels: years up to this one, a likely one shown first.
layout::Element Birthday(engine::Handle<DataPickerAdapterBridge>& bridge);

// A list picker on a form: the field that shows the choice and opens the
// sheet, the sheet with the list, the getter that fills it. Kept by the
// screen's builder while it builds; the built parts live on without it.
class ListPicker {
public:
    explicit ListPicker(int title);

    layout::Element Field();
    // The sheet, drawn over the form: build it after the form.
    layout::Element Sheet(std::string name);
    // Hands the list to `getter` (a component of the screen) once the
    // screen runs, saving choices as `field`; `picked` hears the user's.
    void Start(GenericDataFormGetter& getter, ProfileInfo field, std::function<void()> picked = {});

private:
    struct Parts {
        engine::Handle<engine::Text> value;
        engine::Handle<CanvasGroupToggle> sheet;
        engine::Handle<GenericFormList> list;
    };
    std::shared_ptr<Parts> m_parts { std::make_shared<Parts>() };
    int m_title;
};

} // namespace quorin::accountpickers
