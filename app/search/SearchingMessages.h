#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorin {

// The status line of the audio-search view. Each message of the design's
// table appears a given number of seconds into the search, and the table
// comes round again every maxTime seconds; when the search completes, the
// end message takes the place of the line and its hint.
class SearchingMessages final : public engine::Component {
public:
    struct Message {
        std::int32_t message { 0 }; // text ID
        float time { 0 }; // seconds after the search started
    };

    // Seconds of one round of messages.
    static constexpr float roundSeconds = 30;

    void Restart();
    // Either the end message, or the line with its hint.
    void SetEndMessageState(bool active);
    void UpdateMessages(float elapsedTime);
    void SetIndicatorText(std::string TextContent);

    // Set by the screen design, in display order.
    std::vector<Message> messages;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Node> psstMessage;
    engine::Handle<engine::Node> endMessage;

    float maxTime { roundSeconds };
    std::int32_t round { 0 };
    // The last message shown, and the last elapsed time received.
    std::optional<Message> current;
    float time { 0 };

protected:
    // The texts are fetched while the screen opens, so the first message
    // does not wait for the service once the search starts.
    void Start() override;
    void Update() override;

private:
    // `show`: the text goes on the label when it arrives.
    void RequestText(std::int32_t id, bool show);

    // Texts asked of the service and not yet delivered: the line is updated
    // several times a frame, and a text not yet in memory is asked for once.
    std::set<std::int32_t> _pending;
};

} // namespace quorin
