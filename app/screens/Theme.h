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
// Behind a sheet or a panel: the screen shows through, dimmed.
inline constexpr engine::Color scrim { 0.06f, 0.07f, 0.08f, 0.85f };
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
// The log console over the screens: dark enough to read on, thin enough
// to see the screen through.
inline constexpr engine::Color consoleBackground { 0.0f, 0.0f, 0.0f, 0.72f };

// Type sizes (DejaVu Sans); the cents of a price are one size smaller.
inline constexpr int titleSize = 24;
inline constexpr int headingSize = 18;
inline constexpr int bodySize = 15;
inline constexpr int captionSize = 13;
inline constexpr int priceSize = 16;
inline constexpr int priceCentsSize = priceSize - 1;

// A text style of the design: size, weight and colour by name.
struct TextStyle {
    int size { bodySize };
    bool bold { false };
    engine::Color color { textPrimary };
};

namespace text {
inline constexpr TextStyle title { titleSize, true, textPrimary };
inline constexpr TextStyle heading { headingSize, true, textPrimary };
inline constexpr TextStyle body { bodySize, false, textPrimary };
inline constexpr TextStyle bodyBold { bodySize, true, textPrimary };
inline constexpr TextStyle bodySecondary { bodySize, false, textSecondary };
inline constexpr TextStyle caption { captionSize, false, textPrimary };
inline constexpr TextStyle captionSecondary { captionSize, false, textSecondary };
inline constexpr TextStyle price { priceSize, true, textPrimary };
inline constexpr TextStyle error { captionSize, false, theme::error };
// On an accent-coloured primary button.
inline constexpr TextStyle primaryButton { bodySize, true, background };
inline constexpr TextStyle textButton { bodySize, true, accent };
// A tab's label; the selected one turns accent.
inline constexpr TextStyle tab { captionSize, false, textSecondary };
// The log console's lines: small, in the brand green of the log's markup.
inline constexpr TextStyle consoleLine { captionSize - 2, false, accent };
} // namespace text

// `n` steps of the grid.
constexpr float Units(float n)
{
    return n * grid;
}

// Components.
inline constexpr float posterWidth = 120;
inline constexpr float posterHeight = 180;
// The darker frame that gives a poster its rounded feel.
inline constexpr float posterFrame = 2;
inline constexpr float listItemSpacing = 8;
inline constexpr int catalogueColumns = 2;
inline constexpr float smallPopUpHeight = 80;
inline constexpr float buttonHeight = 48;
inline constexpr float inputHeight = 48;
// The square an icon button takes the tap in.
inline constexpr float iconButtonSize = 48;
inline constexpr float iconSize = 24;
// Inside a text field, between its edge and its text.
inline constexpr float inputInset = 12;
// The marker under the selected tab, as wide as this.
inline constexpr float tabMarkerHeight = 4;
inline constexpr float tabMarkerWidth = 40;
// Between a tab's icon and its label.
inline constexpr float tabIconGap = 4;

} // namespace quorin::theme
