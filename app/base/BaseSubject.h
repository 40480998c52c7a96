#pragma once

#include "app/base/iObserver.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <algorithm>
#include <vector>

namespace quorin {

// A component that tells its observers (components of type T) when it
// changes. Observers are held weakly: a destroyed one is never notified.
template <class T> class BaseSubject : public engine::Component, public iObserver {
public:
    void Attach(T& observer)
    {
        if (!Contains(observer))
            _observers.emplace_back(observer);
        len = static_cast<int>(_observers.size());
    }

    void Deattach(T& observer)
    {
        std::erase_if(
            _observers, [&](const engine::Handle<T>& held) { return held.getIfAlive() == &observer; });
        len = static_cast<int>(_observers.size());
    }

    // Tells every live observer, in the order they attached. One that is
    // detached while this runs is not told.
    virtual void Notify()
    {
        std::erase_if(_observers, [](const engine::Handle<T>& held) { return !held.alive(); });
        len = static_cast<int>(_observers.size());
        const std::vector<engine::Handle<T>> observers = _observers;
        for (const engine::Handle<T>& observer : observers)
            if (T* alive = observer.getIfAlive(); alive && Contains(*alive))
                alive->Notify(*this);
    }

    // A subject is not told by others.
    void Notify(iObserver&) override { }

    int observerCount() const { return len; }

protected:
    bool Contains(const T& observer) const
    {
        return std::any_of(_observers.begin(), _observers.end(),
            [&](const engine::Handle<T>& held) { return held.getIfAlive() == &observer; });
    }

    std::vector<engine::Handle<T>> _observers;
    int len { 0 };
};

} // namespace quorin
