#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace quorin {

// The version label: shows the app's version as the platform reports it.
class GetProjectVersion : public engine::Component {
public:
    engine::Handle<engine::Text> version;

protected:
    void Start() override;
};

} // namespace quorin
