/*
 * Drives a pop-up panel through an Animator with three states and checks what the panel looks like
 * after a set number of frames. SetUp builds the scene, a test then sets a trigger or a boolean,
 * and StepFrames lets the animator read it and advance the tween. The results are read back as
 * state name, alpha and rectangle.
 */
#include "UiFixture.h"

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;

namespace {

// A pop-up that slides in from above and fades, on "Display" and "Hide".
class AnimatorTest : public UiFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Popup", [this](Node& scene) {
            Node& panel = scene.AddChild("panel");
            animator = &panel.AddComponent<Animator>();
            animator->AddState({ "Hidden", 0.0f, Vec2 { 0, 100 }, std::nullopt, 0.5, Ease::Linear });
            animator->AddState({ "Shown", 1.0f, Vec2 { 0, 0 }, std::nullopt, 0.5, Ease::Linear });
            // The optionals are alpha, position and scale in that order, so Big tweens the scale
            // alone.
            animator->AddState({ "Big", std::nullopt, std::nullopt, Vec2 { 2, 2 }, 0.2, Ease::Linear });
            animator->AddTransition({ "", "Shown", "Display" });
            animator->AddTransition({ "Shown", "Hidden", "Hide" });
            animator->AddTransition({ "", "Big", "", "zoomed", true });
        });
        // The lambda's panel is a local reference that hides this member, so the pointer is
        // fetched once the scene is loaded.
        panel = root.Find("panel");
    }

    float alpha() const { return panel->GetComponent<CanvasGroup>()->alpha; }

    Animator* animator { nullptr };
    Node* panel { nullptr };
};

TEST_F(AnimatorTest, StartsInItsFirstStateAndATriggerTweensToTheNext)
{
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(panel->rect().position, (Vec2 { 0, 100 }));

    animator->SetTrigger("Display");
    StepFrames(1);
    EXPECT_EQ(animator->currentState(), "Shown");
    EXPECT_FALSE(animator->IsTriggerSet("Display")) << "used up by the transition";
    // With the frame above this makes 16 frames; at 60 a second the 0.5 second tween stands at
    // 16/30, about 0.53.
    StepFrames(15);
    EXPECT_NEAR(alpha(), 0.5f, 0.04f);
    StepFrames(20);
    EXPECT_EQ(alpha(), 1);
    EXPECT_EQ(panel->rect().position, (Vec2 { 0, 0 }));
    EXPECT_FALSE(animator->isMoving());
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionWaitsAndAResetOneNeverFires)
{
    animator->SetTrigger("Hide");
    StepFrames(3);
    EXPECT_EQ(animator->currentState(), "Hidden") << "no way to Hidden from Hidden";
    EXPECT_TRUE(animator->IsTriggerSet("Hide"));
    animator->SetTrigger("Display");
    StepFrames(1);
    EXPECT_EQ(animator->currentState(), "Shown");
    StepFrames(1);
    EXPECT_EQ(animator->currentState(), "Hidden") << "the waiting trigger applies from the new state";

    // Both calls come before a frame is stepped, so the animator never gets to act on the trigger.
    animator->SetTrigger("Display");
    animator->ResetTrigger("Display");
    StepFrames(2);
    EXPECT_EQ(animator->currentState(), "Hidden");
}

TEST_F(AnimatorTest, ABooleanHoldsItsStateAndADisabledAnimatorStandsStill)
{
    animator->SetBool("zoomed", true);
    StepFrames(1);
    EXPECT_EQ(animator->currentState(), "Big");
    // The 0.2 second tween is still under way here, so the frozen scale is one caught in
    // mid-movement.
    StepFrames(6);
    animator->SetEnabled(false);
    const Vec2 frozen = panel->rect().scale;
    StepFrames(30);
    EXPECT_EQ(panel->rect().scale, frozen);
    EXPECT_LT(frozen.x, 2.0f);
    EXPECT_THROW(animator->Play("Nowhere"), std::invalid_argument);
}

} // namespace
