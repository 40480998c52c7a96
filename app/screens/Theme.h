#pragma once

#include <cstdint>

namespace quorin::theme {

// A colour as the design writes it, #RRGGBB.
struct Colour {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };

    friend bool operator==(Colour, Colour) = default;
};

constexpr Colour Hex(std::uint32_t rgb)
{
    return { static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
        static_cast<std::uint8_t>(rgb & 0xFF) };
}

// Canvas, in canvas units: a portrait phone.
inline constexpr float canvasWidth = 390;
inline constexpr float canvasHeight = 844;
inline constexpr float safeMargin = 16;
// Every spacing and size is a multiple of this.
inline constexpr float grid = 8;
inline constexpr float bottomBarHeight = 64;
inline constexpr int bottomBarTabs = 3;

// Surfaces.
inline constexpr Colour background = Hex(0x0F1115);
inline constexpr Colour raisedSurface = Hex(0x1A1D24);
inline constexpr Colour divider = Hex(0x2A2E38);

// Text.
inline constexpr Colour textPrimary = Hex(0xF2F4F8);
inline constexpr Colour textSecondary = Hex(0xA4AAB8);
inline constexpr Colour textDisabled = Hex(0x5C6270);

// The brand green: listening button, selected tab, time label in automatic
// movement, primary buttons.
inline constexpr Colour accent = Hex(0x4BFF00);
// The time label while the timeline is moved by hand.
inline constexpr Colour manualMovement = Hex(0xFFB020);
inline constexpr Colour error = Hex(0xFF5A5F);
inline constexpr Colour success = Hex(0x4BFF00);
// Skeletons pulse between these two.
inline constexpr Colour skeletonLow = Hex(0x1A1D24);
inline constexpr Colour skeletonHigh = Hex(0x262A33);

// Type sizes (DejaVu Sans); the cents of a price are one size smaller.
inline constexpr int titleSize = 24;
inline constexpr int headingSize = 18;
inline constexpr int bodySize = 15;
inline constexpr int captionSize = 13;
inline constexpr int priceSize = 16;
inline constexpr int priceCentsSize = priceSize - 1;

// Components.
inline constexpr float posterWidth = 120;
inline constexpr float posterHeight = 180;
// The darker frame that gives a poster its rounded feel.
inline constexpr float posterFrame = 2;
inline constexpr float listItemSpacing = 8;
inline constexpr int catalogueColumns = 2;
inline constexpr float smallPopUpHeight = 80;
inline constexpr float buttonHeight = 48;

} // namespace quorin::theme
