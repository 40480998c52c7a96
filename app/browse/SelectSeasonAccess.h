#pragma once

#include "app/browse/SeasonItem.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"

#include <vector>

namespace quorin {

// The seasons of the series in the screen's context, one button each
// (season_1, season_2, ...); a cover stays over the list until every
// season knows its episodes or has failed to.
class SelectSeasonAccess final : public engine::Component {
public:
    void Start() override;
    void Fill();

    const std::vector<engine::Handle<SeasonItem>>& seasonsInstantiated() const { return _seasonsInstantiated; }

    // Set by the screen design.
    engine::Handle<engine::Text> serieNameObject;
    engine::Handle<engine::Node> content;
    engine::Handle<engine::Node> lockerUntilResultsReady;
    engine::Template seasonItemTemplate;

private:
    engine::Routine WaitForSeasons();

    std::vector<engine::Handle<SeasonItem>> _seasonsInstantiated;
};

} // namespace quorin
