#pragma once

#include <span>
#include <string_view>

namespace quorin {

// The data of one screen as the app's resources hold it.
struct ScreenDataAsset {
    std::string_view path;
    std::string_view sceneName;
    std::string_view shortDescription;
};

// The screens hand their table over before the first context is made; the
// contexts read it without knowing who drew it. The table must outlive the
// process (a constant one does).
void InstallScreenDataAssets(std::span<const ScreenDataAsset> assets);

// The screen data at a resource path ("UI/Descubre"), or nullptr.
const ScreenDataAsset* FindScreenDataAsset(std::string_view path);

} // namespace quorin
