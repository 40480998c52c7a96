#pragma once

#include "engine/ui/Color.h"

#include <string>

namespace engine {

// How one stretch of a label looks.
struct TextStyle {
    bool bold { false };
    Color color {};
    int size { 15 };

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style: what rich-text markup turns into.
struct TextRun {
    std::string text;
    TextStyle style;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

} // namespace engine
