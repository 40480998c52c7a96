#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"

#include <vector>

namespace quorin {

// The catalogue screen: its header stands large (backdrop and all) while
// the list is at its start and shrinks to its titles once the user drags
// the list up, so that the products get the room.
class CatalogueAccess final : public engine::Component {
public:
    void SetAnimBoolToLarge(bool value);
    bool isLarge() const { return m_large; }

    // Set by the screen design: the header, its two heights, and what only
    // the large header shows.
    engine::Handle<engine::Node> header;
    float largeHeight { 0 };
    float smallHeight { 0 };
    std::vector<engine::Handle<engine::Node>> largeOnly;

private:
    bool m_large { true };
};

} // namespace quorin
