#include "app/base/ScreenDataAsset.h"

namespace quorin {
namespace {

// Constant data, the same for every app of the process: a later install
// replaces it whole and nothing needs clearing between apps.
std::span<const ScreenDataAsset> installed;

} // namespace

void InstallScreenDataAssets(std::span<const ScreenDataAsset> assets)
{
    installed = assets;
}

const ScreenDataAsset* FindScreenDataAsset(std::string_view path)
{
    for (const ScreenDataAsset& asset : installed)
        if (asset.path == path)
            return &asset;
    return nullptr;
}

} // namespace quorin
