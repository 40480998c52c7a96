#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The values a node takes in one state of an animator; what a state leaves
// out stays as it is.
struct AnimatorState {
    std::string name;
    // Of the target's group fader (added when missing).
    std::optional<float> alpha;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    // How the target gets there from wherever it is.
    double seconds { 0.25 };
    Ease ease { Ease::OutQuad };
};

// When to move from one state to another: on a trigger (used up by the move)
// or while a boolean has a value. An empty `from` is any state.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue { true };
};

// A small state machine of tweened looks (shown, hidden, moved in, ...)
// driven by named triggers and booleans, as the screen designs use them:
// SetTrigger("Display"), ResetTrigger("Hide"), SetBool("open", true).
// A trigger stays set until a transition uses it or it is reset. At most one
// transition is taken per frame, the first that applies in the order added.
// The first state added is where it starts, at once, each time it is enabled.
class Animator : public Component {
public:
    // The animated node; this component's own node when not set.
    Handle<Node> target;

    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);

    void SetTrigger(const std::string& name) { m_triggers.insert(name); }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return m_triggers.contains(name); }
    void SetBool(const std::string& name, bool value) { m_bools[name] = value; }
    bool GetBool(const std::string& name) const;

    const std::string& currentState() const { return m_current; }
    // Goes to a state now, tweening there; std::invalid_argument for a state
    // it does not have.
    void Play(const std::string& state);
    bool isMoving() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    const AnimatorState* Find(const std::string& name) const;
    bool Applies(const AnimatorTransition& transition) const;
    void Enter(const AnimatorState& state, bool instantly);
    void StopMoving();
    Node& Target();

    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::set<std::string> m_triggers;
    std::map<std::string, bool> m_bools;
    std::string m_current;
    std::vector<TweenRef> m_moving;
};

} // namespace engine
