#pragma once

#include "app/base/iObserver.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"

namespace quorin {

class Context;

// Listens for changes of the current screen and raises onChangeContext with
// the new one; the screen design binds what reacts (the bottom bar, the
// pop-up view). It attaches itself on its first frame, and an observer that
// arrives after the first screen opened is told of the current one at once,
// so it never shows a state older than the screen.
class ChangeContextObserver final : public engine::Component, public iObserver {
public:
    void Notify(iObserver& subject) override;

    engine::DesignEvent<Context*> onChangeContext;
    Context* receivedContext() const { return _receivedContext; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Receive();

    Context* _receivedContext { nullptr };
    // The subject it attached to (a ChangeContextSubject, which cannot be
    // named here: the subject's type is made of this one).
    engine::Handle<engine::Component> m_subject;
};

} // namespace quorin
