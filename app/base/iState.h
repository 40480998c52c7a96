#pragma once

namespace quorin {

// Something that can be entered and left.
class iState {
public:
    virtual ~iState() = default;

    virtual void Enter() = 0;
    virtual void Transition() = 0;
    virtual void Exit() = 0;
};

} // namespace quorin
