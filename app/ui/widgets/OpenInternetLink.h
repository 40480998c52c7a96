#pragma once

#include "engine/Component.h"

#include <string>

namespace quorin {

// Opens links with the system for the buttons of a design: a link the
// design sets, or the app's store page to update it.
class OpenInternetLink final : public engine::Component {
public:
    void OpenLink(const std::string& link);
    void UpdateApp();
};

} // namespace quorin
