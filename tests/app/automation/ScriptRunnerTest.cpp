/*
 * Plays small scripts against a scene built in memory and checks the runner's state, its failure
 * texts and what reached the scene. The fixture registers and loads the scene, MakeRunner parses a
 * script and hands the runner callbacks into the fixture, and Play alternates Advance with engine
 * steps until the script ends or a time limit is hit. Input goes through the shared router, so
 * buttons, the text field and the drag pad react as they would to a user. The ScreenQuery tests at
 * the end reuse the fixture to check which labels count as visible and in what order they are
 * found.
 */
#include "app/automation/ScriptRunner.h"
#include "app/automation/EventStream.h"
#include "app/automation/ScreenQuery.h"

#include "platform/render/OffscreenRenderer.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Node.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/input/InputRouter.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using quorin::ScriptRunner;
using quorin::Sight;
using State = quorin::ScriptRunner::State;

// Length of one engine step in seconds. Time checks allow a few of these, since a step can only
// start or end on a frame.
constexpr double kFrame = 1.0 / 60;

// Places a node by its centre, in canvas units from the bottom left.
engine::Node& AddBox(engine::Node& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size)
{
    engine::Node& node = parent.AddChild(name);
    engine::PlaceAt(node, { 0, 0 }, center, size);
    // With the pivot in the middle, the given position is the box's centre and not its corner.
    node.rect().pivot = { 0.5f, 0.5f };
    return node;
}

engine::Text& AddLabel(engine::Node& parent, const std::string& text)
{
    engine::Node& node = parent.AddChild("label");
    // The label fills its parent, so a tap aimed at the label lands on the button or field around
    // it.
    engine::StretchToParent(node);
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    return label;
}

// A button with a label; counts its clicks.
engine::Button& AddButton(engine::Node& parent, const std::string& name, const std::string& text,
    engine::Vec2 center, int& clicks)
{
    engine::Node& node = AddBox(parent, name, center, { 200, 48 });
    node.AddComponent<engine::Image>().color = { 0.1f, 0.1f, 0.1f, 1 };
    auto& button = node.AddComponent<engine::Button>();
    // The listener holds a reference, so the counter must outlive the button's last click.
    button.onClick.AddDesignListener([&clicks] { ++clicks; });
    AddLabel(node, text);
    return button;
}

engine::Node& AddOpaqueBlock(engine::Node& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size)
{
    engine::Node& node = AddBox(parent, name, center, size);
    // Full alpha and no texture make this block hide what lies under it. Tests that need a weaker
    // cover change the image afterwards.
    node.AddComponent<engine::Image>().color = { 0.2f, 0.2f, 0.2f, 1 };
    return node;
}

// Switches its node's first child on once scaled time reaches `at`.
class ShowChildAt final : public engine::Component {
public:
    explicit ShowChildAt(double at)
        : m_at(at)
    {
    }

protected:
    void Update() override
    {
        // Needs a child by the time the moment comes. The condition stays true from then on, so
        // the child is switched on again in each later frame.
        if (engine::Time::Current().time() >= m_at)
            node().child(0).SetActive(true);
    }

private:
    double m_at;
};

// Adds up the drags it takes.
class DragPad final : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
public:
    void OnBeginDrag(const engine::PointerEvent&) override { ++begun; }
    // Sums the deltas, so the result is the distance from the first to the last point, however
    // many frames the drag took.
    void OnDrag(const engine::PointerEvent& event) override { moved = moved + event.delta; }
    void OnEndDrag(const engine::PointerEvent&) override { ++ended; }

    int begun { 0 };
    int ended { 0 };
    engine::Vec2 moved {};
};

// Counts the frames in which the back key is down.
class BackWatcher final : public engine::Component {
public:
    int presses { 0 };

protected:
    void Update() override
    {
        // A key held down for two frames would count twice, so a count of one also shows that the
        // press lasted a single frame.
        if (engine::InputRouter::Current().backKeyDown())
            ++presses;
    }
};

// Holds the engine, the input router, the canvas and the values that the runner's callbacks read.
// Tests change screen, stream or the scene's nodes directly to play the part of the app.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // The scene of every test: two buttons, one of them under an opaque
    // panel, a label that shows after three seconds, a text field, a pad to
    // drag on and something that listens for the back key.
    void SetUp() override
    {
        // The builder also fills in play, field, pad and back, which stay null until the scene is
        // loaded.
        engine::Scenes::Register("Scene", [this](engine::Node& root) {
            engine::StretchToParent(root);
            // The tags are there on purpose: scripts look for "Play now", the text as a reader
            // sees it.
            play = &AddButton(root, "play_button", "Play <b>now</b>", { 195, 760 }, playClicks);
            AddButton(root, "behind_button", "Behind", { 195, 640 }, behindClicks);
            // Same centre as the button but larger, 300 x 100 against 200 x 48, and added after
            // it, so it is drawn on top and hides all of it.
            AddOpaqueBlock(root, "panel", { 195, 640 }, { 300, 100 });

            engine::Node& later = AddBox(root, "later", { 195, 560 }, { 200, 30 });
            later.AddComponent<ShowChildAt>(3.0);
            // The centre is relative to the parent: (100, 15) is the middle of a 200 x 30 box, so
            // both boxes share one place.
            engine::Node& ready = AddBox(later, "ready", { 100, 15 }, { 200, 30 });
            ready.AddComponent<engine::Text>().text = "Ready";
            // Starts switched off, so that scripts can tell a node that exists from one that
            // shows.
            ready.SetActive(false);

            engine::Node& fieldNode = AddBox(root, "field", { 195, 480 }, { 300, 40 });
            fieldNode.AddComponent<engine::Image>();
            field = &fieldNode.AddComponent<engine::InputField>();
            engine::Text& shown = AddLabel(fieldNode, "");
            // Without this, typed text such as <b>Dune</b> would be read as markup and the label
            // would not show the tags.
            shown.richText = false;
            field->textComponent = shown;

            engine::Node& padNode = AddOpaqueBlock(root, "pad", { 195, 250 }, { 390, 300 });
            pad = &padNode.AddComponent<DragPad>();
            back = &root.AddComponent<BackWatcher>();
        });
        engine::Scenes::LoadAdditive("Scene");
        engine.Step(kFrame);
    }

    ScriptRunner MakeRunner(const std::string& text)
    {
        // The callbacks read the fixture when they are called, so a test can change the screen or
        // drop the stream while a runner exists. No way to send push messages is given here, and
        // the push test relies on that.
        return ScriptRunner(quorin::ParseScript(text, scriptFile),
            { router, [this] { return screen; },
                [this](const std::filesystem::path& file) {
                    // Renders first, so that the saved picture shows the scene as it is at the
                    // failure.
                    canvas.Render();
                    canvas.SavePng(file);
                },
                {},
                [this](const std::string& name) -> std::optional<int> {
                    // No value means that events cannot be watched at all, which differs from a
                    // count of zero: the runner fails at once instead of waiting.
                    if (!stream)
                        return std::nullopt;
                    return stream->written(name);
                } });
    }

    // Plays the script frame by frame, as the program does, for at most
    // `maxSeconds`.
    State Play(ScriptRunner& runner, double maxSeconds = 30)
    {
        // Advances once before the first step, so a script that needs no time ends without a
        // frame. The default limit of 30 seconds is 1800 frames, well past the runner's own 10
        // second waits; if it is reached, the state is still Running.
        State state = runner.Advance();
        for (int frame = 0; state == State::Running && frame < maxSeconds / kFrame; ++frame) {
            engine.Step(kFrame);
            state = runner.Advance();
        }
        return state;
    }

    // Read from the engine that Play steps, so differences between two calls can be compared with
    // the seconds in a script.
    double Now() const { return engine.time().realtimeSinceStartup(); }

    // Members are built in the order they are declared, and some need earlier ones: scriptFile
    // needs folder, engine needs clock, and stream needs streamed. Keep that order.
    testing_support::TempFolder folder;
    std::filesystem::path scriptFile { folder.path() / "test.journey" };
    std::shared_ptr<engine::ManualClock> clock { std::make_shared<engine::ManualClock>() };
    engine::Engine engine { clock };
    engine::InputRouter router;
    platform::OffscreenRenderer canvas { 390, 844 };
    std::string screen { "Descubre" };
    std::ostringstream streamed;
    std::optional<quorin::EventStream> stream { std::in_place, streamed };
    int playClicks { 0 };
    int behindClicks { 0 };
    engine::Button* play { nullptr };
    engine::InputField* field { nullptr };
    DragPad* pad { nullptr };
    BackWatcher* back { nullptr };
};

TEST_F(ScriptRunnerTest, ATapByTextOrNameReachesTheButtonThroughInputRouting)
{
    // Three ways to the same button: its full text without the tags, its node name, and a part of
    // its text.
    ScriptRunner runner = MakeRunner("tap \"Play now\"\ntap-node play_button\ntap Play");
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    EXPECT_EQ(playClicks, 3);

    // A button that stops taking input is not clicked, though the label shows.
    play->interactable = false;
    // A tap succeeds once the pointer has been sent to a visible label. Whether the button accepts
    // it is not the runner's concern, so the script finishes and the count stays at three.
    ScriptRunner refused = MakeRunner("tap Play");
    EXPECT_EQ(Play(refused), State::Finished);
    EXPECT_EQ(playClicks, 3);
}

TEST_F(ScriptRunnerTest, ACoveredLabelIsNotTappedAndTheFailureSaysWhatCoversIt)
{
    ScriptRunner runner = MakeRunner("# the panel lies over it\n\ntap Behind\ntap Play");
    EXPECT_EQ(Play(runner), State::Failed);
    EXPECT_EQ(runner.failure(), "script line 3: tap: no visible label contained \"Behind\" within 10 s; "
                                "Scene/behind_button/label is covered by Scene/panel");
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(playClicks, 0) << "nothing after the failing line runs";

    // By name the failure points at the button node itself, where the search by text named its
    // label.
    ScriptRunner byName = MakeRunner("tap-node behind_button");
    EXPECT_EQ(Play(byName), State::Failed);
    EXPECT_EQ(byName.failure(),
        "script line 1: tap-node: no visible node named \"behind_button\" within 10 s; Scene/behind_button is "
        "covered by Scene/panel");
    // With no node to explain, the message names the current screen instead, a hint that the
    // script may be in the wrong place.
    ScriptRunner missing = MakeRunner("tap-node nowhere");
    EXPECT_EQ(Play(missing), State::Failed);
    EXPECT_EQ(missing.failure(), "script line 1: tap-node: no visible node named \"nowhere\" within 10 s; no node "
                                 "has that name, the screen is \"Descubre\"");
}

TEST_F(ScriptRunnerTest, ATapWaitsForWhatItTapsToShow)
{
    // The label shows three seconds in; its node is made a button then.
    int readyClicks = 0;
    // Found and given a button while still switched off, so that the click counter is in place
    // before the label appears.
    engine::Scenes::Find("Scene/later/ready")->AddComponent<engine::Button>().onClick.AddDesignListener(
        [&readyClicks] { ++readyClicks; });
    ScriptRunner runner = MakeRunner("tap Ready");
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    EXPECT_EQ(readyClicks, 1);
    // The tap goes out as soon as the label shows, not at the end of its 10 second wait. The slack
    // leaves a few frames for the tap itself.
    EXPECT_NEAR(Now(), 3.0, 4 * kFrame);
}

TEST_F(ScriptRunnerTest, WaitTextWaitsOnTheClockAndTimesOutWithWhatItSaw)
{
    ScriptRunner tooShort = MakeRunner("wait-text Ready 1");
    const double start = Now();
    EXPECT_EQ(Play(tooShort), State::Failed);
    EXPECT_EQ(tooShort.failure(),
        "script line 1: wait-text: no visible label contained \"Ready\" within 1 s; Scene/later/ready is switched off");
    // The script's own limit of one second replaces the default of ten.
    EXPECT_NEAR(Now() - start, 1.0, 2 * kFrame);

    // This script starts about one second in. The label still appears at three seconds of engine
    // time, inside the five allowed, so the check below compares with the clock and not with the
    // script's start.
    ScriptRunner longEnough = MakeRunner("wait-text Ready 5\nexpect-text Ready");
    EXPECT_EQ(Play(longEnough), State::Finished) << longEnough.failure();
    EXPECT_NEAR(Now(), 3.0, 2 * kFrame);
}

TEST_F(ScriptRunnerTest, ExpectationsLookAtTheScreenAsItIsNow)
{
    // Behind is covered and Ready is switched off. Both nodes exist, yet neither counts as shown.
    ScriptRunner shown = MakeRunner("expect-text \"Play now\"\nexpect-no-text Behind\nexpect-no-text Ready");
    EXPECT_EQ(Play(shown), State::Finished) << shown.failure();

    ScriptRunner absent = MakeRunner("expect-text Ready");
    EXPECT_EQ(Play(absent), State::Failed);
    // The text has no "within" part, because an expectation looks once and does not wait.
    EXPECT_EQ(absent.failure(), "script line 1: expect-text: no visible label contains \"Ready\"; "
                                "Scene/later/ready is switched off");
    ScriptRunner present = MakeRunner("expect-no-text now");
    EXPECT_EQ(Play(present), State::Failed);
    EXPECT_EQ(present.failure(), "script line 1: expect-no-text: Scene/play_button/label shows \"now\"");
}

TEST_F(ScriptRunnerTest, AFailureSavesAPictureOfTheScreenBesideTheScript)
{
    ScriptRunner runner = MakeRunner("wait-screen Search 0.5");
    EXPECT_EQ(Play(runner), State::Failed);
    EXPECT_EQ(runner.failure(), "script line 1: wait-screen: waited 0.5 s for \"Search\", the screen is \"Descubre\"");
    // The ending is added to the whole file name, so test.journey keeps its own extension in the
    // picture's name.
    const auto picture = folder.path() / "test.journey.fail.png";
    EXPECT_EQ(runner.failureScreenshot(), picture);
    const std::string png = testing_support::ReadFile(picture);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes spell PNG. The
    // size check comes first so that substr cannot throw on an empty file.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(ScriptRunnerTest, WaitScreenFollowsTheCurrentScreen)
{
    ScriptRunner runner = MakeRunner("wait-screen Search 2");
    EXPECT_EQ(runner.Advance(), State::Running);
    // Thirty frames are half a second, well inside the two allowed, so the runner must still be
    // waiting. Once the name changes, the next Advance ends the script without another step.
    for (int frame = 0; frame < 30; ++frame)
        engine.Step(kFrame);
    EXPECT_EQ(runner.Advance(), State::Running);
    screen = "Search";
    EXPECT_EQ(runner.Advance(), State::Finished);
}

TEST_F(ScriptRunnerTest, EachWaitEventTakesOneEventOfItsName)
{
    // Two equal waits need two events. If a wait only asked whether the event had ever been
    // written, a single purchase_click would satisfy both.
    ScriptRunner runner = MakeRunner("wait-event purchase_click 2\nwait-event purchase_click 2");
    stream->Screen("Search");
    EXPECT_EQ(runner.Advance(), State::Running) << "another event's name does not count";
    stream->Write({ { "event", "purchase_click" } });
    EXPECT_EQ(runner.Advance(), State::Running) << "the first takes it; the second waits for its own";
    stream->Write({ { "event", "purchase_click" } });
    EXPECT_EQ(runner.Advance(), State::Finished);

    ScriptRunner late = MakeRunner("wait-event open_url 1");
    EXPECT_EQ(Play(late), State::Failed);
    EXPECT_EQ(late.failure(), "script line 1: wait-event: no event \"open_url\" within 1 s");
    // From here the callback gives no value, and the next wait fails on its first Advance without
    // using up its time.
    stream.reset();
    ScriptRunner blind = MakeRunner("wait-event open_url");
    EXPECT_EQ(blind.Advance(), State::Failed);
    EXPECT_NE(blind.failure().find("writes no event stream"), std::string::npos);
}

TEST_F(ScriptRunnerTest, TypeGoesToTheFocusedFieldAsKeyboardText)
{
    ScriptRunner unfocused = MakeRunner("type hello");
    EXPECT_EQ(Play(unfocused), State::Failed);
    EXPECT_EQ(unfocused.failure(), "script line 1: type: no input field has the focus (tap one first)");

    // The tap gives the field its focus, and the quotes keep the space inside one argument. The
    // text is checked twice, on the label and in the field.
    ScriptRunner runner = MakeRunner("tap-node field\ntype \"<b>Dune</b> 2\"\nexpect-text \"<b>Dune</b> 2\"");
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    EXPECT_EQ(field->text(), "<b>Dune</b> 2");
}

TEST_F(ScriptRunnerTest, ADragMovesThePointerOverItsSecondsInTopLeftCanvasUnits)
{
    // From 700 to 500 units below the top: upwards on the canvas, whose y grows up.
    ScriptRunner runner = MakeRunner("drag 100 700 150 500 0.5");
    const double start = Now();
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    // Not shorter than asked, and at most three frames longer, which leaves room for the press and
    // the release.
    EXPECT_GE(Now() - start, 0.5);
    EXPECT_LE(Now() - start, 0.5 + 3 * kFrame);
    EXPECT_EQ(pad->begun, 1);
    EXPECT_EQ(pad->ended, 1);
    EXPECT_NEAR(pad->moved.x, 50, 0.01);
    EXPECT_NEAR(pad->moved.y, 200, 0.01);

    // 900 lies below the 844 unit canvas, so the step is refused, and the message names the pair
    // that is out of range.
    ScriptRunner outside = MakeRunner("drag 100 700 100 900");
    EXPECT_EQ(Play(outside), State::Failed);
    EXPECT_EQ(outside.failure(), "script line 1: drag: X2 Y2 (100, 900) is outside the 390 x 844 canvas");
}

TEST_F(ScriptRunnerTest, BackWaitAndQuit)
{
    // The back press takes about one frame and the wait 1.5 seconds, which gives the expected time
    // below. Quit ends the script as Finished, not as Failed.
    ScriptRunner runner = MakeRunner("back\nwait 1.5\nquit\ntap Play");
    const double start = Now();
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    EXPECT_EQ(back->presses, 1);
    EXPECT_NEAR(Now() - start, 1.5 + kFrame, 2 * kFrame);
    EXPECT_EQ(playClicks, 0) << "nothing after quit runs";
}

TEST_F(ScriptRunnerTest, AStepCutShortFailsWithItsLine)
{
    ScriptRunner runner = MakeRunner("tap Play\nwait 10");
    Play(runner, 1);
    EXPECT_EQ(runner.state(), State::Running);
    runner.Abort("the app stopped before this step ended");
    EXPECT_EQ(runner.state(), State::Failed);
    EXPECT_EQ(runner.failure(), "script line 2: wait: the app stopped before this step ended");

    // A back key that ends the app is where the journey meant to go.
    ScriptRunner quitting = MakeRunner("wait 0.1\nback");
    // About seven frames: six for the 0.1 second wait and one in which the back step begins. The
    // script must still be Running here, because the test is about cutting off its last step.
    Play(quitting, 0.1 + kFrame);
    ASSERT_EQ(quitting.state(), State::Running);
    quitting.Abort("the app stopped before this step ended");
    EXPECT_EQ(quitting.state(), State::Finished) << quitting.failure();

    // The same cut during a back step that has another line after it is a failure, since the rest
    // of the script never ran.
    ScriptRunner notLast = MakeRunner("back\nwait 1");
    notLast.Advance();
    notLast.Abort("the app stopped before this step ended");
    EXPECT_EQ(notLast.failure(), "script line 1: back: the app stopped before this step ended");
}

TEST_F(ScriptRunnerTest, APushWaitsForTheTokenAndFailsWithoutAWayToSend)
{
    // The host says "not yet" until the app has a token, two seconds in.
    std::vector<std::string> sent;
    // Builds a host whose only special part is the push callback. False means "not yet" and makes
    // the runner ask again; true ends the step. The text is recorded only on success, so sent also
    // shows that the message went out once.
    auto host = [this, &sent](double tokenAt) {
        return quorin::ScriptHost { router, [this] { return screen; }, [](const std::filesystem::path&) {},
            {}, {}, {},
            [this, &sent, tokenAt](const std::string& text) {
                if (Now() < tokenAt)
                    return false;
                sent.push_back(text);
                return true;
            } };
    };
    ScriptRunner runner(quorin::ParseScript("push \"Hola, mundo\"\nwait 0.5", scriptFile), host(Now() + 2));
    const double start = Now();
    EXPECT_EQ(Play(runner), State::Finished) << runner.failure();
    EXPECT_EQ(sent, std::vector<std::string> { "Hola, mundo" });
    // Two seconds until the token plus the half second wait.
    EXPECT_NEAR(Now() - start, 2.5, 0.1);

    // The token would come after 60 seconds, far beyond the 10 that a push waits.
    ScriptRunner never(quorin::ParseScript("push Hola", scriptFile), host(Now() + 60));
    EXPECT_EQ(Play(never), State::Failed);
    EXPECT_EQ(never.failure(), "script line 1: push: the app had no push token within 10 s");

    // The host from MakeRunner has no push callback, so this fails for a different reason than a
    // late token.
    ScriptRunner cannot = MakeRunner("push Hola");
    EXPECT_EQ(Play(cannot), State::Failed);
    EXPECT_EQ(cannot.failure(), "script line 1: push: this run cannot send push messages");
}

// Which nodes a reader sees, and in which order.
class ScreenQueryTest : public ScriptRunnerTest { };

TEST_F(ScreenQueryTest, MatchesComeInReadingOrderVisibleOnesFirst)
{
    engine::Node& root = *engine::Scenes::Find("Scene");
    // Added out of order on purpose. Heights grow upwards, so top (160) comes first; left and
    // right share height 100 and are ordered by x, 90 before 300.
    for (const auto& [name, center] : std::vector<std::pair<std::string, engine::Vec2>> {
             { "right", { 300, 100 } }, { "low", { 195, 40 } }, { "left", { 90, 100 } }, { "top", { 195, 160 } } }) {
        engine::Node& box = AddBox(root, name, center, { 100, 20 });
        box.AddComponent<engine::Text>().text = "Item " + name;
    }
    // Reaches from 25 to 55 in height, over the whole of low, which spans 30 to 50.
    AddOpaqueBlock(root, "lid", { 195, 40 }, { 390, 30 });
    const std::vector<quorin::NodeSight> items = quorin::ScreenQuery().LabelsContaining("Item");
    std::vector<std::string> names;
    for (const quorin::NodeSight& item : items)
        names.push_back(item.node->name());
    EXPECT_EQ(names, (std::vector<std::string> { "top", "left", "right", "low" }));
    EXPECT_EQ(items.back().sight, Sight::Covered);
}

// One way to change the scene around a label and the sight expected of it. addAbove runs after the
// label is built, so the nodes it adds to the root are drawn over it; it may also alter the
// viewport that holds the label.
struct CoverCase {
    const char* what;
    std::function<void(engine::Node& root)> addAbove;
    Sight sight;
};

TEST_F(ScreenQueryTest, OnlyWhatHidesAllOfALabelCoversIt)
{
    // The label spans 155 to 235 across and 90 to 110 up. The block over half of it reaches only
    // from 120 to 180, so the right part of the label stays in view.
    const std::vector<CoverCase> cases {
        { "nothing", [](engine::Node&) {}, Sight::Visible },
        { "an opaque block over all of it",
            [](engine::Node& root) { AddOpaqueBlock(root, "cover", { 195, 100 }, { 200, 60 }); }, Sight::Covered },
        { "a block over half of it",
            [](engine::Node& root) { AddOpaqueBlock(root, "cover", { 150, 100 }, { 60, 60 }); }, Sight::Visible },
        { "a translucent block",
            [](engine::Node& root) {
                AddOpaqueBlock(root, "cover", { 195, 100 }, { 200, 60 }).GetComponent<engine::Image>()->color.a = 0.5f;
            },
            Sight::Visible },
        { "a block faded by its group",
            [](engine::Node& root) {
                // The image itself stays opaque here. The group's alpha fades it, so judging by
                // the image's colour alone would wrongly report a cover.
                AddOpaqueBlock(root, "cover", { 195, 100 }, { 200, 60 }).AddComponent<engine::CanvasGroup>().alpha = 0.5f;
            },
            Sight::Visible },
        { "a block switched off",
            [](engine::Node& root) { AddOpaqueBlock(root, "cover", { 195, 100 }, { 200, 60 }).SetActive(false); },
            Sight::Visible },
        { "a wide ellipse around it",
            [](engine::Node& root) {
                // Seen from the shared centre, the label's corner is at (40, 10) and the half axes
                // are 150 and 60. (40/150)² + (10/60)² is about 0.10, below 1, so the corners are
                // inside the ellipse.
                AddOpaqueBlock(root, "cover", { 195, 100 }, { 300, 120 }).GetComponent<engine::Image>()->shape
                    = engine::Image::Shape::Ellipse;
            },
            Sight::Covered },
        { "an ellipse that leaves its corners out",
            [](engine::Node& root) {
                // The box around this ellipse is larger than the label, but with half axes 42 and
                // 12 the corner gives (40/42)² + (10/12)², about 1.6, so the corners stick out.
                AddOpaqueBlock(root, "cover", { 195, 100 }, { 84, 24 }).GetComponent<engine::Image>()->shape
                    = engine::Image::Shape::Ellipse;
            },
            Sight::Visible },
        { "a picture with see-through pixels",
            [](engine::Node& root) {
                auto texture = std::make_shared<engine::Texture>();
                texture->width = 2;
                texture->height = 1;
                // Two pixels, the left one opaque and the right one with zero alpha. One
                // see-through pixel is enough to keep the picture from being a cover.
                texture->rgba = { 0, 0, 0, 255, 0, 0, 0, 0 };
                AddOpaqueBlock(root, "cover", { 195, 100 }, { 200, 60 }).GetComponent<engine::Image>()->texture
                    = texture;
            },
            Sight::Visible },
        { "its scroll viewport moved away",
            [](engine::Node& root) {
                engine::Node& viewport = *root.Find("viewport");
                viewport.AddComponent<engine::RectMask>();
                // The viewport shrinks to a height of 50, while the label sits 90 to 110 above its
                // bottom edge, so the mask cuts the label away completely.
                engine::PlaceAt(viewport, { 0, 0 }, { 0, 0 }, { 390, 50 });
            },
            Sight::OffScreen },
        { "a fader at zero above it",
            [](engine::Node& root) { root.Find("viewport")->AddComponent<engine::CanvasGroup>().alpha = 0; },
            Sight::Transparent },
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Registered anew for each case under the same name, with a builder that runs that case's
        // change last.
        engine::Scenes::Register("Covers", [&c](engine::Node& root) {
            engine::StretchToParent(root);
            engine::Node& viewport = root.AddChild("viewport");
            engine::StretchToParent(viewport);
            // Its own background is part of it, not a cover.
            engine::Node& label = AddBox(viewport, "label", { 195, 100 }, { 80, 20 });
            label.AddComponent<engine::Text>().text = "Target";
            AddOpaqueBlock(label, "background", { 40, 10 }, { 80, 20 });
            c.addAbove(root);
        });
        engine::Scenes::LoadAdditive("Covers");
        engine.Step(kFrame);
        const std::vector<quorin::NodeSight> found = quorin::ScreenQuery().LabelsContaining("Target");
        // Stops the test if the label is not found exactly once, since found[0] is read next.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].sight, c.sight) << quorin::ScreenQuery::Explain(found[0]);
        // The scene must be gone before the next case loads its own, or the search would find two
        // labels with the text Target. The step after it lets the engine run a frame without the
        // scene.
        engine::Scenes::Unload("Covers");
        engine.Step(kFrame);
    }
}

} // namespace
