#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"

namespace quorin {

// The episodes of the season picked, one entry each (episode_1, ...), in
// the season's order.
class SelectEpisodeAccess final : public engine::Component {
public:
    void Start() override;
    void Fill();

    // Set by the screen design.
    engine::Handle<engine::Text> serieNameObject;
    engine::Handle<engine::Node> content;
    engine::Template episodeItemTemplate;
};

} // namespace quorin
