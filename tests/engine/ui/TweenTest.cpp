/*
 * Starts tweens on a node and steps the manual clock to check values halfway, at the end and after
 * a kill. The clock advances 60 frames a second, so frame counts stand for exact times. Completion
 * callbacks count or flag their calls, which separates a tween that finished from one that was
 * stopped. The easing curves are checked apart, without a scene.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;

namespace {

class TweenTest : public UiFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Page", [](Node&) {});
        box = &root.AddChild("box");
    }

    Node* box { nullptr };
};

TEST_F(TweenTest, MoveRunsFromTheCurrentValueOverItsDurationAndCompletesOnce)
{
    box->rect().position = { 0, 100 };
    int completions = 0;
    Tween::Move(*box, { 100, 0 }, 0.5, Ease::Linear, [&] { ++completions; });
    // Fifteen frames are 0.25 s, half the duration. Linear easing then puts x halfway from 0 to
    // 100 and y halfway from 100 to 0.
    StepFrames(15);
    EXPECT_NEAR(box->rect().position.x, 50, 1e-3);
    EXPECT_NEAR(box->rect().position.y, 50, 1e-3);
    StepFrames(15);
    EXPECT_EQ(box->rect().position, (Vec2 { 100, 0 }));
    EXPECT_EQ(completions, 1);
    StepFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsWithoutCompleting)
{
    auto& group = box->AddComponent<CanvasGroup>();
    bool completed = false;
    TweenRef fade = Tween::Fade(group, 0, 1.0, Ease::Linear, [&] { completed = true; });
    // Half of the one second fade from 1 to 0, so the kill must leave alpha at 0.5 through the
    // frames that follow.
    StepFrames(30);
    EXPECT_TRUE(fade.active());
    fade.Kill();
    StepFrames(60);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fade.active());
}

TEST_F(TweenTest, ATweenEndsWithItsNodeAndAZeroDurationSetsAtOnce)
{
    TweenRef move = Tween::Move(*box, { 10, 10 }, 1.0, Ease::OutQuad);
    // The reference outlives the node and must report the tween as ended.
    box->Destroy();
    StepFrames(2);
    EXPECT_FALSE(move.active());

    Node& other = engine.scenes().GetLoaded("Page")->root(0).AddChild("other");
    bool completed = false;
    // No frame is stepped after this call: both the value and the callback must be done when it
    // returns.
    Tween::Scale(other, { 2, 2 }, 0, Ease::Linear, [&] { completed = true; });
    EXPECT_EQ(other.rect().scale, (Vec2 { 2, 2 }));
    EXPECT_TRUE(completed);
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndTheOutCurvesLead)
{
    const Ease all[]
        = { Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
              Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack, Ease::OutFlash };
    for (Ease ease : all) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 2), 1, 1e-6) << "clamped";
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutFlash, 0.3f), 0.3f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.3f), 0.3f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "overshoots before settling";
}

} // namespace
