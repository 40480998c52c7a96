/*
 * Sends mouse, finger and key events in window coordinates through WindowInput and checks that the
 * right UI component reacts. CanvasView supplies the scale and offset that turn pixels into canvas
 * units, flipping y because windows count downwards. The fixture has a button in the bottom-left
 * quarter and an input field in the top-right quarter, with the click counter and the field's
 * focus and text as evidence. The last test opens a real Window on SDL's dummy driver.
 */
#include "engine/EngineFixture.h"

#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using namespace enginetest;
using platform::CanvasView;
using platform::WindowInput;

namespace {

TEST(CanvasView, FitsThePortraitCanvasWithBarsAndMapsBothWays)
{
    // A landscape window: bars left and right.
    const CanvasView wide = CanvasView::Fit({ 390, 844 }, { 1000, 422 });
    // The smaller of 1000 / 390 and 422 / 844 wins, so the whole canvas fits. At 0.5 it is 195
    // pixels wide and the rest is split evenly between the bars.
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_FLOAT_EQ(wide.offset.x, (1000 - 195) / 2.0f);
    EXPECT_FLOAT_EQ(wide.offset.y, 0);
    EXPECT_EQ(wide.ToPixels(Vec2 { 0, 844 }), (Vec2 { wide.offset.x, 0 })) << "the canvas's top-left corner";
    EXPECT_EQ(wide.ToCanvas(wide.ToPixels(Vec2 { 100, 200 })), (Vec2 { 100, 200 }));
    // A double-density portrait window.
    const CanvasView sharp = CanvasView::Fit({ 390, 844 }, { 780, 1688 });
    EXPECT_FLOAT_EQ(sharp.scale, 2);
    // The window's bottom-left pixel corner is the canvas origin.
    EXPECT_EQ(sharp.ToCanvas({ 0, 1688 }), (Vec2 { 0, 0 }));
}

class WindowInputTest : public EngineFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Screen", [](Node&) {});
        Node& buttonNode = root.AddChild("button");
        PlaceAt(buttonNode, { 0, 0 }, { 0, 0 }, { 195, 422 });
        buttonNode.AddComponent<Image>();
        buttonNode.AddComponent<Button>().onClick.Add([this] { ++clicks; });
        Node& fieldNode = root.AddChild("field");
        PlaceAt(fieldNode, { 0, 0 }, { 195, 422 }, { 195, 422 });
        fieldNode.AddComponent<Image>();
        field = &fieldNode.AddComponent<InputField>();
        field->textComponent = fieldNode.AddChild("text").AddComponent<Text>();
        // A 1000 x 844-point window drawn at two pixels per point.
        input.SetView(CanvasView::Fit({ 390, 844 }, { 2000, 1688 }), 2);
    }

    InputRouter router;
    // Declared after router because members are initialised in this order and input is built from
    // it.
    WindowInput input { router };
    InputField* field { nullptr };
    int clicks { 0 };
};

TEST_F(WindowInputTest, MouseClicksLandWhereTheCanvasIsDrawn)
{
    // The canvas spans points 305..695 across; the button is its bottom-left quarter.
    EXPECT_EQ(input.ToCanvas({ 305, 844 }), (Vec2 { 0, 0 }));
    // The point (400, 700) maps to canvas (95, 144), inside the 195 x 422 button.
    input.MouseDown({ 400, 700 });
    input.MouseUp({ 400, 700 });
    EXPECT_EQ(clicks, 1);
    input.MouseDown({ 100, 700 });
    input.MouseUp({ 100, 700 });
    EXPECT_EQ(clicks, 1) << "a click on the bar beside the canvas reaches nothing";
}

TEST_F(WindowInputTest, FingersArePointersOfTheirOwnAndKeysReachTheField)
{
    const Vec2 window { 1000, 844 };
    // Two fingers at once: one on the button, then one on the field; each
    // lifts where it went down.
    input.FingerDown(9, { 0.4f, 0.75f }, window);
    // Finger positions are fractions of the window: this is point (600, 211), canvas (295, 633),
    // on the field. Finger 9 lifts while 7 is still down, so presses must be tracked by finger id.
    input.FingerDown(7, { 0.6f, 0.25f }, window);
    input.FingerUp(9, { 0.4f, 0.75f }, window);
    input.FingerUp(7, { 0.6f, 0.25f }, window);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(field->isFocused());

    // Typing reaches the field because finger 7's tap gave it focus.
    input.Text("hola");
    input.KeyDown(WindowInput::WindowKey::Backspace);
    EXPECT_EQ(field->text(), "hol");
    input.KeyDown(WindowInput::WindowKey::Return);
    EXPECT_FALSE(field->isFocused());

    input.KeyDown(WindowInput::WindowKey::Escape);
    // The back key is reported for a frame, so one must pass before it is read.
    StepFrames(1);
    EXPECT_TRUE(router.backKeyDown()) << "Escape is the back key";
}

TEST_F(WindowInputTest, LosingTheWindowMidGestureClicksNothing)
{
    input.MouseDown({ 400, 700 });
    // Drops the press under way, so the release that follows has nothing to complete.
    input.CancelAll();
    input.MouseUp({ 400, 700 });
    EXPECT_EQ(clicks, 0);
}

// The driver variable is set before the Window exists because SDL reads it when video starts. The
// inner scope destroys the window before the router and engine it was opened alongside.
TEST(Window, OpensAndDrawsOnAHeadlessVideoDriver)
{
    // SDL's dummy driver: a window without a display, as on a build machine.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        Engine engine;
        InputRouter router;
        platform::Window window(router, {});
        window.PumpEvents();
        window.Present();
        EXPECT_FALSE(window.closeRequested());
    }
}

} // namespace
