#pragma once

namespace quorin {

// Told by a subject that something it watches changed.
class iObserver {
public:
    virtual void Notify(iObserver& subject) = 0;

protected:
    ~iObserver() = default;
};

} // namespace quorin
