#pragma once

#include <string_view>

namespace quorin {

// The data of one screen as the app's resources hold it.
struct ScreenDataAsset {
    std::string_view path;
    std::string_view sceneName;
    std::string_view shortDescription;
};

// The screen data at a resource path ("UI/Descubre"), or nullptr.
const ScreenDataAsset* FindScreenDataAsset(std::string_view path);

} // namespace quorin
