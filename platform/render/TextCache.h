#pragma once

#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextStyle.h"
#include "platform/render/FontLibrary.h"

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A label laid out and drawn once into a texture, lines aligned within it.
struct TextTexture {
    SDL_Texture* texture { nullptr };
    int width { 0 };
    int height { 0 };
};

// Labels as textures, keyed by everything that changes how they look, so a
// label that stays the same costs one texture copy per frame. The least
// recently used ones go when the cache is full.
class TextCache {
public:
    TextCache(SDL_Renderer& renderer, FontLibrary& fonts, std::size_t capacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // nullptr for text that draws nothing.
    const TextTexture* Get(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
        engine::TextAlignment alignment, float scale);

    std::size_t size() const { return m_entries.size(); }
    std::size_t hits() const { return m_hits; }
    std::size_t misses() const { return m_misses; }
    void Clear();

private:
    struct Entry {
        TextTexture text;
        std::list<std::string>::iterator use;
    };

    TextTexture Render(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
        engine::TextAlignment alignment, float scale);

    SDL_Renderer& m_renderer;
    FontLibrary& m_fonts;
    std::size_t m_capacity;
    std::unordered_map<std::string, Entry> m_entries;
    // Most recently used first.
    std::list<std::string> m_uses;
    std::size_t m_hits { 0 };
    std::size_t m_misses { 0 };
};

} // namespace platform
