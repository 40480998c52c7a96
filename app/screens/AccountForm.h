#pragma once

#include "app/screens/layout/Layout.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quorin::accountform {

// The margins of every account screen, the bar below them.
inline constexpr engine::Padding viewPadding { theme::safeMargin, theme::safeMargin, theme::Units(3),
    theme::bottomBarHeight + theme::Units(3) };

// A text field of a form, as wide as the column: it stops typing at `cap`
// characters and reports every change.
layout::Element Field(int placeholder, std::size_t cap, std::function<void(const std::string&)> changed,
    engine::InputField::ContentType type = engine::InputField::ContentType::Standard);
// An error line under a field, hidden until the form shows it.
layout::Element ErrorLine(int textId);
// The screen's top row: back to `screen` and the title.
layout::Element TopBar(int title, std::string screen);

} // namespace quorin::accountform
