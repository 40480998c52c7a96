#include "app/TestApp.h"

#include "app/screens/Theme.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using apptest::TestApp;

namespace {

bool Looks(const std::array<std::uint8_t, 4>& pixel, engine::Color colour)
{
    const auto near = [](std::uint8_t channel, float value) {
        return std::abs(static_cast<int>(channel) - static_cast<int>(std::lround(value * 255))) <= 2;
    };
    return near(pixel[0], colour.r) && near(pixel[1], colour.g) && near(pixel[2], colour.b);
}

// Canvas points (0,0 at the bottom left) inside the bar: the discover tab's
// marker, the search tab's marker place, the middle of the bar, and a point
// well above it.
constexpr engine::Vec2 discoverMarker { 65, 2 };
constexpr engine::Vec2 searchMarker { 195, 2 };
constexpr engine::Vec2 barMiddle { 195, 40 };
constexpr engine::Vec2 aboveTheBar { 195, 400 };

TEST(ForegroundLook, TheBarShowsItsSelectedTabInTheAccentColour)
{
    TestApp app;
    app.preferences().SetInt("TutorialSeen", 1);
    app.StartUp();
    app.Run(0.2);
    platform::OffscreenRenderer& picture = app.Render();

    EXPECT_TRUE(Looks(picture.PixelAtCanvas(discoverMarker), quorin::theme::accent));
    EXPECT_TRUE(Looks(picture.PixelAtCanvas(searchMarker), quorin::theme::raisedSurface));
    EXPECT_TRUE(Looks(picture.PixelAtCanvas(barMiddle), quorin::theme::raisedSurface));
    EXPECT_TRUE(Looks(picture.PixelAtCanvas(aboveTheBar), quorin::theme::background));

    app.manager().ChangeContext("Search");
    app.Run(0.2);
    app.Render();
    EXPECT_TRUE(Looks(picture.PixelAtCanvas(searchMarker), quorin::theme::accent));
    EXPECT_TRUE(Looks(picture.PixelAtCanvas(discoverMarker), quorin::theme::raisedSurface));
}

TEST(ForegroundLook, AHiddenBarLeavesTheScreenBare)
{
    TestApp app;
    app.StartUp(); // the first run's tutorial has no bar
    app.Run(0.2);
    EXPECT_TRUE(Looks(app.Render().PixelAtCanvas(barMiddle), quorin::theme::background));
}

} // namespace
