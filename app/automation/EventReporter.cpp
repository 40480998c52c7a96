#include "app/automation/EventReporter.h"

#include "app/automation/CurrentScreen.h"
#include "app/automation/EventStream.h"
#include "app/base/PopUpsController.h"
#include "app/browse/ProductLink.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/timeline/TimelineProgress.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Handle.h"

namespace quorin {
namespace {

// The second a file or media microphone is playing: the truth the
// timeline's time is compared with. Absent for a real microphone.
void AddMicrophonePosition(nlohmann::ordered_json& event)
{
    try {
        if (const std::optional<double> position = platform::CurrentMicrophone().playingPosition())
            event["mic_position"] = *position;
    } catch (const std::logic_error&) {
        // No microphone installed: nothing is playing.
    }
}

} // namespace

void EventReporter::Awake()
{
    const engine::Handle<EventReporter> self(this);
    m_timelineProduct = TimelineProgress::onProduct().Add([self](std::string product, float time) {
        nlohmann::ordered_json event;
        event["event"] = "timeline_product";
        event["product"] = product;
        event["time"] = time;
        AddMicrophonePosition(event);
        self->m_stream.Write(event);
    });
    m_timelineTick = TimelineProgress::onTick().Add([self](float time) {
        nlohmann::ordered_json event;
        event["event"] = "timeline_tick";
        event["time"] = time;
        AddMicrophonePosition(event);
        self->m_stream.Write(event);
    });
    m_purchaseClick = ProductLink::onClickRegistered().Add([self](std::string product, std::string link) {
        self->m_stream.Write({ { "event", "purchase_click" }, { "product", product }, { "link", link } });
    });
}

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
    TimelineProgress::onProduct().Remove(m_timelineProduct);
    TimelineProgress::onTick().Remove(m_timelineTick);
    ProductLink::onClickRegistered().Remove(m_purchaseClick);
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
