#pragma once

#include "app/screens/layout/Layout.h"

#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quorin {
class DataPickerAdapterBridge;
class GenericFormList;
} // namespace quorin

namespace quorin::accountform {

// The margins of every account screen, the bar below them.
inline constexpr engine::Padding viewPadding { theme::safeMargin, theme::safeMargin, theme::Units(3),
    theme::bottomBarHeight + theme::Units(3) };
// The margins of the account screens the bar does not show on.
inline constexpr engine::Padding barlessPadding { theme::safeMargin, theme::safeMargin, theme::Units(3),
    theme::Units(3) };
// The text a picker shows before anything is chosen.
inline constexpr int notGivenText = 609;

// A text field of a form, as wide as the column: it stops typing at `cap`
// characters and reports every change.
layout::Element Field(int placeholder, std::size_t cap, std::function<void(const std::string&)> changed,
    engine::InputField::ContentType type = engine::InputField::ContentType::Standard);
// An error line under a field, hidden until the form shows it.
layout::Element ErrorLine(int textId);
// The screen's top row: back to `screen` (to the screen before when empty) and the title.
layout::Element TopBar(int title, std::string screen);
// A field's caption above it.
layout::Element Caption(int textId);

// A field that shows what was picked and opens its picker when tapped.
layout::Element PickerField(engine::Handle<engine::Text>& value, std::function<void()> open);
// A sheet over the screen with a picker: the list under its title, over a
// dim backdrop that closes it; a CanvasGroupToggle on its node shows it.
// `configure` sets up the sheet's list.
layout::Element PickerSheet(int title, std::function<void(GenericFormList&)> configure);
// A picker's entry: a row with its text that takes the tap.
void BuildPickerEntry(engine::Node& root);
// Day, month and year wheels, saved through `bridge` as one date; years
// from 1900 to `lastYear`, showing `shownYear` first.
layout::Element BirthdayWheels(engine::Handle<DataPickerAdapterBridge>& bridge, int lastYear, int shownYear);
// A check box with its sentence; `changed` hears every switch.
layout::Element CheckBox(
    int textId, engine::Handle<engine::Toggle>& toggle, std::function<void(bool)> changed);
// A line that belongs to the check box above it, starting where its sentence starts.
layout::Element UnderCheckBoxText(layout::Element line);
// A sentence of the app's own in its place on a form (a hint, a notice).
layout::Element Sentence(int textId, theme::TextStyle style = theme::text::bodySecondary);

} // namespace quorin::accountform
