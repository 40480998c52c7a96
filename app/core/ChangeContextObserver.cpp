/*
 * Passes the current context on to its listeners whenever the context broadcast notifies it. It
 * attaches in Start, detaches in OnDestroy, and reads the context from the controller each time,
 * ignoring the notifier.
 */
#include "app/core/ChangeContextObserver.h"

#include "app/core/ChangeContextSubject.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"

#include "engine/Log.h"

namespace quorin {

void ChangeContextObserver::Start()
{
    QuorinManager& manager = QuorinManager::Instance();
    QuorinManagerAccess* access = manager.access.getIfAlive();
    ChangeContextSubject* subject = access ? access->changeContextSubject.getIfAlive() : nullptr;
    if (!subject) {
        engine::LogWarning(
            "context observer on " + node().path() + " found no context broadcast to attach to");
        return;
    }
    m_subject = subject;
    subject->Attach(*this);
    // A context may already be current when this observer attaches, so it is delivered now instead
    // of at the next change.
    if (manager.contexts_controller->GetCurrent())
        Receive();
}

void ChangeContextObserver::OnDestroy()
{
    // There is nothing to detach from if Start found no subject or the subject has gone first.
    if (auto* subject = dynamic_cast<ChangeContextSubject*>(m_subject.getIfAlive()))
        subject->Deattach(*this);
}

void ChangeContextObserver::Notify(iObserver&)
{
    Receive();
}

void ChangeContextObserver::Receive()
{
    _receivedContext = QuorinManager::Instance().contexts_controller->GetCurrent();
    onChangeContext.Invoke(_receivedContext);
}

} // namespace quorin
