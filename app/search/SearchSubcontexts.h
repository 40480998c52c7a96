#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"

#include <vector>

namespace quorin {

// The search screen's sub-views, one shown at a time; the home view brings
// the bottom bar back.
class SearchSubcontexts final : public engine::Component {
public:
    void ChangeSubContext(const engine::Node& newSubcontext);

    // Set by the screen design.
    std::vector<engine::Handle<engine::Node>> subcontexts;
    engine::Handle<engine::Node> homeSubcontext;
};

} // namespace quorin
