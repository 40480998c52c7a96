#pragma once

#include "app/base/SubContext.h"

#include "engine/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// The data of one screen, from the app's resources. The scene name is also
// the screen's name: each screen's data names the scene registered under
// the screen's own name.
struct ContextData {
    std::string sceneName;
    // Descriptive only; the app's code reads neither of these.
    std::string shortDescription;
    std::vector<engine::Handle<SubContext>> subContexts;

    // The screen data at a resource path ("UI/Descubre"). Throws
    // std::out_of_range for a path the resources do not hold.
    static ContextData Load(std::string_view resourcePath);
};

} // namespace quorin
