#pragma once

#include "engine/ui/TextStyle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The markup labels understand: <b>...</b>, <color=#RRGGBB>...</color>
// (also #RRGGBBAA and colour names such as "red"), <size=N>...</size>,
// nested in any order. Anything else that looks like a tag, and a closing
// tag with nothing open, is shown as written, so no text is ever lost.
class RichText {
public:
    // Runs in order; neighbouring runs differ in style. An unclosed tag
    // lasts to the end.
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
    // The text a reader sees, without the markup.
    static std::string Strip(std::string_view markup);
};

} // namespace engine
