/*
 * Copies the asset found for a resource path into strings the result owns, with subContexts left
 * empty; an unknown path throws.
 */
#include "app/base/ContextData.h"

#include "app/base/ScreenDataAsset.h"

#include <stdexcept>

namespace quorin {

ContextData ContextData::Load(std::string_view resourcePath)
{
    const ScreenDataAsset* asset = FindScreenDataAsset(resourcePath);
    if (!asset)
        throw std::out_of_range("no screen data at resource path \"" + std::string(resourcePath) + "\"");
    return { std::string(asset->sceneName), std::string(asset->shortDescription), {} };
}

} // namespace quorin
