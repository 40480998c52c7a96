#pragma once

#include "engine/Component.h"
#include "engine/Subscription.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>

namespace quorin {

class EventStream;

// Puts the app's screen changes and pop-up requests on the event stream. It
// lives on a node kept across scenes; it takes the pop-up hub's events from
// the moment the app's manager exists, so the stream reports every pop-up
// that is asked for, whether or not a view shows it yet.
class EventReporter final : public engine::Component {
public:
    explicit EventReporter(EventStream& stream)
        : m_stream(stream)
    {
    }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Attach();
    void ReportScreen();
    void AddOpenedTimeline(nlohmann::ordered_json& event);

    EventStream& m_stream;
    bool m_attached { false };
    bool m_watchingContexts { false };
    std::string m_reportedScreen;
    // The media guid and second of the timeline last reported as opened.
    std::pair<std::string, float> m_openedTimeline { {}, -1.0f };
    engine::Subscription m_error;
    engine::Subscription m_message;
    engine::Subscription m_generic;
    engine::Subscription m_popUp;
    engine::Subscription m_contextChanged;
    engine::Subscription m_timelineProduct;
    engine::Subscription m_timelineTick;
    engine::Subscription m_purchaseClick;
};

} // namespace quorin
