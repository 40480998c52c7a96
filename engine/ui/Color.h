#pragma once

#include <optional>
#include <string_view>

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Color {
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    // "#RRGGBB" or "#RRGGBBAA", case-insensitive; nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // The colour names rich text accepts ("red", "white", ...), or a hex
    // form; nothing when the text names no colour.
    static std::optional<Color> FromName(std::string_view name);
    static Color Lerp(Color from, Color to, float t);

    Color WithAlpha(float alpha) const { return { r, g, b, alpha }; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
