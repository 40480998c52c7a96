#pragma once

#include "engine/Texture.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace platform {

// Pictures uploaded once per texture object, dropped when the picture is.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer& renderer)
        : m_renderer(renderer)
    {
    }
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr for an empty picture or one the renderer cannot take.
    SDL_Texture* Get(const std::shared_ptr<const engine::Texture>& picture);
    // Frees the textures of pictures nobody holds any more.
    void Sweep();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::Texture> picture;
        SDL_Texture* texture { nullptr };
    };

    SDL_Renderer& m_renderer;
    std::map<const engine::Texture*, Entry> m_entries;
};

} // namespace platform
