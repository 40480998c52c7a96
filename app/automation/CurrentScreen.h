#pragma once

#include "app/base/PopUpType.h"

#include <string>
#include <string_view>

namespace quorin {

// The screen a user is looking at: an open overlay page ("ProductPage",
// "MediaInfo") above the current screen, else the current screen's name;
// "" before the first screen opens.
std::string CurrentScreenName();

// The pop-up type as the code names it ("NeedLogin").
std::string_view PopUpTypeName(PopUpType type);

} // namespace quorin
