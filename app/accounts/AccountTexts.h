#pragma once

#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace quorin {

// Shows `label` with a numbered text in the current language, once the
// text is there (an error line whose message depends on the error).
void ShowNumberedText(engine::Handle<engine::Text> label, int textId);

} // namespace quorin
