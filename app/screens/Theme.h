#pragma once

#include "engine/ui/Color.h"

#include <cstdint>

namespace quorin::theme {

// A colour as the design writes it, #RRGGBB.
constexpr engine::Color Hex(std::uint32_t rgb)
{
    return { static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
        static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f };
}

// Canvas, in canvas units: a portrait phone.
inline constexpr float canvasWidth = 390;
inline constexpr float canvasHeight = 844;
inline constexpr float safeMargin = 16;
// Every spacing and size is a multiple of this.
inline constexpr float grid = 8;
inline constexpr float bottomBarHeight = 64;
inline constexpr int bottomBarTabs = 3;
// The foreground (bottom bar, pop-ups) draws above every screen.
inline constexpr int foregroundSortingOrder = 100;

// Surfaces.
inline constexpr engine::Color background = Hex(0x0F1115);
inline constexpr engine::Color raisedSurface = Hex(0x1A1D24);
inline constexpr engine::Color divider = Hex(0x2A2E38);
// Takes the pointer without drawing anything.
inline constexpr engine::Color invisible { 0, 0, 0, 0 };

// Text.
inline constexpr engine::Color textPrimary = Hex(0xF2F4F8);
inline constexpr engine::Color textSecondary = Hex(0xA4AAB8);
inline constexpr engine::Color textDisabled = Hex(0x5C6270);

// The brand green: listening button, selected tab, time label in automatic
// movement, primary buttons.
inline constexpr engine::Color accent = Hex(0x4BFF00);
// The time label while the timeline is moved by hand.
inline constexpr engine::Color manualMovement = Hex(0xFFB020);
inline constexpr engine::Color error = Hex(0xFF5A5F);
inline constexpr engine::Color success = Hex(0x4BFF00);
// Skeletons pulse between these two.
inline constexpr engine::Color skeletonLow = Hex(0x1A1D24);
inline constexpr engine::Color skeletonHigh = Hex(0x262A33);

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
// The marker under the selected tab.
inline constexpr float tabMarkerHeight = 4;

} // namespace quorin::theme
