#include "app/automation/EventReporter.h"

#include "app/automation/CurrentScreen.h"
#include "app/automation/EventStream.h"
#include "app/base/PopUpsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"

#include "engine/Handle.h"

namespace quorin {

void EventReporter::Update()
{
    Attach();
}

// The overlay pages open without a change of context, so the screen is
// also looked at once a frame.
void EventReporter::LateUpdate()
{
    ReportScreen();
}

void EventReporter::Attach()
{
    if (!QuorinManager::HasInstance())
        return;
    QuorinManager& manager = QuorinManager::Instance();
    const engine::Handle<EventReporter> self(this);
    if (!m_attached && manager.popUps_controller) {
        m_attached = true;
        PopUpsController& hub = *manager.popUps_controller;
        m_error = hub.onError.Add(
            [self](double code, std::string message) { self->m_stream.PopUp("error", code, message); });
        m_message = hub.onPopUpMessage.Add([self](std::string title, std::string message, int textureCode) {
            self->m_stream.PopUp("message", textureCode, message, title);
        });
        m_generic = hub.DisplayGenericPopUp.Add([self](std::string title, std::string description) {
            self->m_stream.PopUp("generic", 0, description, title);
        });
        m_popUp = hub.openPopUp.Add([self](PopUpType type) {
            self->m_stream.PopUp(PopUpTypeName(type), static_cast<int>(type), "");
        });
    }
    // Reported the moment it happens, before the next frame's pop-ups.
    if (!m_watchingContexts && manager.access.alive()) {
        m_watchingContexts = true;
        m_contextChanged = manager.access->onChangeContext.Add([self] { self->ReportScreen(); });
    }
}

void EventReporter::ReportScreen()
{
    const std::string screen = CurrentScreenName();
    if (screen.empty() || screen == m_reportedScreen)
        return;
    m_reportedScreen = screen;
    m_stream.Screen(screen);
}

// The manager and its hub outlive this component.
void EventReporter::OnDestroy()
{
    if (!QuorinManager::HasInstance())
        return;
    QuorinManager& manager = QuorinManager::Instance();
    if (m_attached && manager.popUps_controller) {
        PopUpsController& hub = *manager.popUps_controller;
        hub.onError.Remove(m_error);
        hub.onPopUpMessage.Remove(m_message);
        hub.DisplayGenericPopUp.Remove(m_generic);
        hub.openPopUp.Remove(m_popUp);
    }
    if (QuorinManagerAccess* access = manager.access.getIfAlive(); access && m_watchingContexts)
        access->onChangeContext.Remove(m_contextChanged);
}

} // namespace quorin
