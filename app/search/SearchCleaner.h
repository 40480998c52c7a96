#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/InputField.h"

namespace quorin {

// The search field's clear control: empties the field and takes away the
// text search's cards.
class SearchCleaner final : public engine::Component {
public:
    void Clean();

    // Set by the screen design.
    engine::Handle<engine::InputField> inputField;
    engine::Handle<engine::Node> textResultsParent;
};

} // namespace quorin
