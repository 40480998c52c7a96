#include "app/automation/EventReporter.h"

#include "app/api/NetworkController.h"
#include "app/automation/CurrentScreen.h"
#include "app/automation/EventStream.h"
#include "app/base/PopUpsController.h"
#include "app/browse/ProductLink.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/core/contexts/Timeline.h"
#include "app/records/MediaType.h"
#include "app/timeline/TimelineProgress.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Spawn.h"

#include <variant>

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

// The guid, title and media type code of what a timeline shows.
template <class Record> void AddMedia(nlohmann::ordered_json& event, const Record& media, int mediaType)
{
    event["media"] = media.guid.value_or("");
    event["title"] = media.title.value_or("");
    event["media_type"] = mediaType;
}

void AddMedia(nlohmann::ordered_json& event, const DataSchemes::BaseMediaData& media)
{
    if (const auto* film = std::get_if<DataSchemes::FilmData>(&media))
        AddMedia(event, *film, DataSchemes::MediaType::FILM);
    else if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media))
        AddMedia(event, *episode, DataSchemes::MediaType::EPISODE);
    else if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&media))
        AddMedia(event, *series, DataSchemes::MediaType::TV_SERIES);
}

// What a person watching wants of a product the timeline reached: its name,
// brand and the price its card shows (the first purchase link's). The
// timeline's cards asked for the same, so these come from the cache.
engine::Task<void> ReportTimelineProduct(
    engine::Handle<EventReporter> reporter, EventStream& stream, nlohmann::ordered_json event)
{
    const std::string guid = event["product"].get<std::string>();
    try {
        NetworkController& network = *QuorinManager::Instance().network_controller;
        // Each call is made before its co_await: GCC 12 frees the argument
        // temporaries of a call inside a co_await expression twice.
        auto productRequest = network.GetProduct(guid);
        const DataSchemes::ProductData product = co_await std::move(productRequest);
        auto brandRequest = network.GetBrand(product.brand_guid.value_or(""));
        const DataSchemes::BrandData brand = co_await std::move(brandRequest);
        auto linksRequest = network.GetPurchaseLinks(guid);
        const auto links = co_await std::move(linksRequest);
        if (product.name)
            event["name"] = *product.name;
        if (brand.name && *brand.name != "None")
            event["brand"] = *brand.name;
        if (links && !links->empty()) {
            event["price"] = links->front().price;
            event["currency"] = links->front().currency.value_or("");
        }
    } catch (const std::exception& error) {
        // The product is still reported, by its guid alone.
        engine::LogWarning("event stream: no details of product " + guid + ": " + error.what());
    }
    if (reporter.alive())
        stream.Write(event);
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
        if (!QuorinManager::HasInstance() || !QuorinManager::Instance().network_controller) {
            self->m_stream.Write(event);
            return;
        }
        engine::Spawn(ReportTimelineProduct(self, self->m_stream, std::move(event)));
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
    nlohmann::ordered_json event { { "event", "screen" }, { "name", screen } };
    if (screen == "Timeline")
        AddOpenedTimeline(event);
    m_stream.Write(event);
}

// The media and second a timeline opens with; not again when the timeline
// shows once more from under an overlay page, still at what it was opened
// with.
void EventReporter::AddOpenedTimeline(nlohmann::ordered_json& event)
{
    if (!QuorinManager::HasInstance() || !QuorinManager::Instance().contexts_controller)
        return;
    const auto& timeline = QuorinManager::Instance().contexts_controller->GetContext<Timeline>("Timeline");
    AddMedia(event, timeline.genericMediaData);
    const std::pair<std::string, float> opened { event.value("media", ""), timeline.timelineTime };
    if (opened == m_openedTimeline) {
        event = { { "event", "screen" }, { "name", "Timeline" } };
        return;
    }
    m_openedTimeline = opened;
    event["time"] = timeline.timelineTime;
    AddMicrophonePosition(event);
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
