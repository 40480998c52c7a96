#pragma once

#include "app/records/MediaData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

// A titled row of media cards: the discover screen's rows and the media
// page's lists. The row keeps every entry it is given but shows at most
// maxCards of them.
class MediaCardList final : public engine::Component {
public:
    static constexpr std::size_t maxCards = 8;

    // One card per entry, in order, up to maxCards; no title keeps the one
    // there is.
    void Fill(std::vector<DataSchemes::MediaData> mediaDataList, std::optional<std::string> title);
    void SetTitle(std::optional<std::string> title);
    const std::vector<DataSchemes::MediaData>& getMediaData() const { return _mediaDataList; }

    // Set by the row's design.
    engine::Handle<engine::Text> listTitle;
    engine::Handle<engine::Node> content;
    // The media card the row is made of; a row without one is an error.
    engine::Template cardTemplate;

private:
    std::vector<DataSchemes::MediaData> _mediaDataList;
};

} // namespace quorin
