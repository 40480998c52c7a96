#include "platform/render/TextureCache.h"

namespace platform {

TextureCache::~TextureCache()
{
    for (auto& [key, entry] : m_entries)
        SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const engine::Texture>& picture)
{
    if (!picture || picture->empty()
        || picture->rgba.size()
            < static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4)
        return nullptr;
    auto found = m_entries.find(picture.get());
    if (found != m_entries.end()) {
        // Same address, same picture: unless the old one died and a new one
        // took its place.
        if (found->second.picture.lock() == picture)
            return found->second.texture;
        SDL_DestroyTexture(found->second.texture);
        m_entries.erase(found);
    }
    SDL_Texture* texture = SDL_CreateTexture(
        &m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Posters and product shots are shown smaller or larger than they come.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_entries[picture.get()] = { picture, texture };
    return texture;
}

void TextureCache::Sweep()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.picture.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
