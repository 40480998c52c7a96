#include "app/TestApp.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/screens/Theme.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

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
// marker on its top edge, the search tab's marker place, a point of the bar
// between two tabs' drawings, and a point well above it in the screen's
// margin, clear of its cards.
constexpr engine::Vec2 discoverMarker { 65, 62 };
constexpr engine::Vec2 searchMarker { 195, 62 };
constexpr engine::Vec2 barMiddle { 112, 40 };
constexpr engine::Vec2 aboveTheBar { 8, 400 };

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

// The colours a tab's drawing is in: its label's and its icon's outlines.
std::vector<engine::Color> ColoursOf(const engine::Node& tab)
{
    std::vector<engine::Color> colours;
    for (const auto* label : tab.Find("content")->GetComponentsInChildren<engine::Text>(true))
        colours.push_back(label->color);
    for (const auto* shape : tab.Find("content")->GetComponentsInChildren<engine::Image>(true))
        if (shape->outlineWidth > 0)
            colours.push_back(shape->outlineColor);
    return colours;
}

TEST(ForegroundLook, TheSelectedTabsIconAndLabelTurnAccentAndTheOthersStaySecondary)
{
    TestApp app;
    app.preferences().SetInt("TutorialSeen", 1);
    app.StartUp();
    const std::pair<const char*, const char*> screens[]
        = { { "Search", "tab_search" }, { "Descubre", "tab_discover" }, { "Profile", "tab_profile" } };
    for (const auto& [screen, selected] : screens) {
        if (std::string_view(screen) == "Profile")
            quorin::EnvironmentDataManager::logInUser("profile-1");
        app.manager().ChangeContext(screen);
        app.Run(0.2);
        for (const char* tab : { "tab_discover", "tab_search", "tab_profile" }) {
            const std::vector<engine::Color> colours
                = ColoursOf(*app.Find(std::string("Foreground/bottomBar/bottomBG/tabs/") + tab));
            ASSERT_GE(colours.size(), 2u) << tab << " has a label and a drawn icon";
            const engine::Color expected
                = tab == std::string_view(selected) ? quorin::theme::accent : quorin::theme::textSecondary;
            for (const engine::Color& colour : colours)
                EXPECT_EQ(colour, expected) << tab << " on " << screen;
        }
    }
    // The labels are the service's texts in the current language.
    EXPECT_EQ(app.TextOf("Foreground/bottomBar/bottomBG/tabs/tab_search/content/text"), "Search");
}

} // namespace
