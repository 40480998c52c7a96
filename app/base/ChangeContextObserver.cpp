/*
 * Connects a component to the broadcast of screen changes: Start attaches it to the subject, each
 * notification reads the current context from Navigation afresh and raises the event, and
 * OnDestroy detaches it.
 */
#include "app/base/ChangeContextObserver.h"

#include "app/base/ChangeContextSubject.h"
#include "app/base/Navigation.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace quorin {

void ChangeContextObserver::Start()
{
    Navigation* navigation = Navigation::TryCurrent();
    ChangeContextSubject* subject = navigation ? navigation->ContextBroadcast() : nullptr;
    if (!subject) {
        engine::LogWarning(
            "context observer on " + node().path() + " found no context broadcast to attach to");
        return;
    }
    m_subject = subject;
    subject->Attach(*this);
    if (navigation->CurrentContext())
        Receive();
}

void ChangeContextObserver::OnDestroy()
{
    // The subject may be destroyed first, or Start may have found none; the null then passes
    // through the cast and nothing is detached.
    if (auto* subject = dynamic_cast<ChangeContextSubject*>(m_subject.getIfAlive()))
        subject->Deattach(*this);
}

void ChangeContextObserver::Notify(iObserver&)
{
    Receive();
}

void ChangeContextObserver::Receive()
{
    _receivedContext = Navigation::Current().CurrentContext();
    onChangeContext.Invoke(_receivedContext);
}

} // namespace quorin
