/*
 * Enabling, Play and the per-frame check of transitions all end in Enter, which replaces the
 * running tweens with those of the new state. Triggers and booleans are only stored when set, and
 * take effect at the next Update.
 */
#include "engine/ui/Animator.h"

#include "engine/ui/CanvasGroup.h"

#include <stdexcept>

namespace engine {

void Animator::AddState(AnimatorState state)
{
    if (Find(state.name))
        throw std::invalid_argument("Animator: the state \"" + state.name + "\" is there already");
    m_states.push_back(std::move(state));
}

void Animator::AddTransition(AnimatorTransition transition)
{
    m_transitions.push_back(std::move(transition));
}

bool Animator::GetBool(const std::string& name) const
{
    // A boolean never set reads as false, so a transition waiting for false can apply before any
    // SetBool.
    auto found = m_bools.find(name);
    return found != m_bools.end() && found->second;
}

const AnimatorState* Animator::Find(const std::string& name) const
{
    for (const AnimatorState& state : m_states)
        if (state.name == name)
            return &state;
    return nullptr;
}

Node& Animator::Target()
{
    Node* animated = target.getIfAlive();
    return animated ? *animated : node();
}

bool Animator::isMoving() const
{
    // Finished tweens stay in the list until the next state is entered, so each one is asked.
    for (const TweenRef& tween : m_moving)
        if (tween.active())
            return true;
    return false;
}

void Animator::StopMoving()
{
    for (TweenRef& tween : m_moving)
        tween.Kill();
    m_moving.clear();
}

void Animator::Play(const std::string& name)
{
    const AnimatorState* state = Find(name);
    if (!state)
        throw std::invalid_argument("Animator: no state \"" + name + "\"");
    Enter(*state, false);
}

void Animator::Enter(const AnimatorState& state, bool instantly)
{
    // All old tweens go first, even for values the new state leaves out, so none keeps pulling
    // against the new ones.
    StopMoving();
    m_current = state.name;
    Node& animated = Target();
    const double seconds = instantly ? 0.0 : state.seconds;
    if (state.alpha) {
        CanvasGroup* group = animated.GetComponent<CanvasGroup>();
        if (!group)
            group = &animated.AddComponent<CanvasGroup>();
        m_moving.push_back(Tween::Fade(*group, *state.alpha, seconds, state.ease));
    }
    if (state.position)
        m_moving.push_back(Tween::Move(animated, *state.position, seconds, state.ease));
    if (state.scale)
        m_moving.push_back(Tween::Scale(animated, *state.scale, seconds, state.ease));
}

bool Animator::Applies(const AnimatorTransition& transition) const
{
    if (!transition.from.empty() && transition.from != m_current)
        return false;
    // Without this, a transition from any state on a boolean would enter its own target again
    // every frame and restart the tweens.
    if (transition.to == m_current)
        return false;
    // A trigger name takes precedence and the boolean is then ignored; with neither name set, the
    // transition never applies.
    if (!transition.trigger.empty())
        return IsTriggerSet(transition.trigger);
    if (!transition.boolName.empty())
        return GetBool(transition.boolName) == transition.boolValue;
    return false;
}

void Animator::OnEnable()
{
    // The first state is entered with zero seconds. Triggers and booleans set earlier are kept, so
    // the next Update may leave it again.
    if (!m_states.empty())
        Enter(m_states.front(), true);
}

void Animator::OnDisable()
{
    StopMoving();
}

void Animator::Update()
{
    for (const AnimatorTransition& transition : m_transitions) {
        if (!Applies(transition))
            continue;
        const AnimatorState* state = Find(transition.to);
        // An unknown target is passed over before its trigger is erased, so a later transition can
        // still use that trigger.
        if (!state)
            continue;
        if (!transition.trigger.empty())
            m_triggers.erase(transition.trigger);
        Enter(*state, false);
        return;
    }
}

} // namespace engine
