/*
 * Lays out styled text, draws it into one texture and keeps that texture for later calls with the
 * same input. Get builds a byte key, then either returns the stored entry or makes room and calls
 * Render. m_entries owns the textures while m_uses holds the same keys in order of use, so the two
 * must change together.
 */
#include "platform/render/TextCache.h"

#include "engine/ui/TextLayout.h"
#include "platform/render/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Uint8 Channel(float value)
{
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::string KeyOf(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
    engine::TextAlignment alignment, float scale)
{
    std::string key;
    auto append
        = [&key](const void* data, std::size_t size) { key.append(static_cast<const char*>(data), size); };
    append(&wrapWidth, sizeof wrapWidth);
    append(&lineSpacing, sizeof lineSpacing);
    append(&alignment, sizeof alignment);
    append(&scale, sizeof scale);
    for (const engine::TextRun& run : runs) {
        append(&run.style.bold, sizeof run.style.bold);
        append(&run.style.color, sizeof run.style.color);
        append(&run.style.size, sizeof run.style.size);
        const std::size_t length = run.text.size();
        // The length marks where this run's text ends, so bytes of the text cannot be mistaken for
        // the style of a following run.
        append(&length, sizeof length);
        key += run.text;
    }
    return key;
}

} // namespace

// A capacity of 0 becomes 1, because Get takes m_uses.back() when the cache is full and that needs
// at least one entry.
TextCache::TextCache(SDL_Renderer& renderer, FontLibrary& fonts, std::size_t capacity)
    : m_renderer(renderer)
    , m_fonts(fonts)
    , m_capacity(std::max<std::size_t>(capacity, 1))
{
}

TextCache::~TextCache()
{
    Clear();
}

// Pointers handed out by Get are invalid after this. The hit and miss counts carry on.
void TextCache::Clear()
{
    for (auto& [key, entry] : m_entries)
        if (entry.text.texture)
            SDL_DestroyTexture(entry.text.texture);
    m_entries.clear();
    m_uses.clear();
}

// The returned pointer refers into the cache and holds only until its entry is evicted or cleared,
// so use it before asking for further texts.
const TextTexture* TextCache::Get(const std::vector<engine::TextRun>& runs, float wrapWidth,
    float lineSpacing, engine::TextAlignment alignment, float scale)
{
    if (runs.empty())
        return nullptr;
    std::string key = KeyOf(runs, wrapWidth, lineSpacing, alignment, scale);
    if (auto found = m_entries.find(key); found != m_entries.end()) {
        ++m_hits;
        // Splicing moves the list node itself, so the iterator stored in the entry stays valid.
        m_uses.splice(m_uses.begin(), m_uses, found->second.use);
        return found->second.text.texture ? &found->second.text : nullptr;
    }
    ++m_misses;
    // Evicting before inserting keeps the size within m_capacity. The key at the back of m_uses
    // finds the entry, so it is popped only after the lookup.
    if (m_entries.size() >= m_capacity) {
        auto oldest = m_entries.find(m_uses.back());
        if (oldest->second.text.texture)
            SDL_DestroyTexture(oldest->second.text.texture);
        m_entries.erase(oldest);
        m_uses.pop_back();
    }
    // The list takes a copy of the key first, since the next line moves the original into the map.
    m_uses.push_front(key);
    Entry& entry = m_entries[std::move(key)];
    entry.use = m_uses.begin();
    // A result without a texture is stored too, so the same text later counts as a hit and returns
    // nullptr without a new layout.
    entry.text = Render(runs, wrapWidth, lineSpacing, alignment, scale);
    return entry.text.texture ? &entry.text : nullptr;
}

TextTexture TextCache::Render(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
    engine::TextAlignment alignment, float scale)
{
    const engine::LaidOutText laid
        = engine::TextLayout::Lay(runs, wrapWidth, lineSpacing, FontMetrics(m_fonts, scale));
    // Layout sizes are in canvas units. Rounding up keeps a partly covered last pixel: 10.2 units
    // at scale 2 make 21 pixels.
    const int width = static_cast<int>(std::ceil(laid.size.x * scale));
    const int height = static_cast<int>(std::ceil(laid.size.y * scale));
    if (width <= 0 || height <= 0)
        return {};
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block)
        return {};
    SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    const float alignX = engine::HorizontalFraction(alignment);
    float lineTop = 0;
    for (const engine::TextLine& line : laid.lines) {
        // The tallest ascent sets the baseline shared by the line. With ascents of 20 and 12, the
        // smaller piece is placed 8 pixels lower.
        int ascent = 0;
        for (const engine::TextPiece& piece : line.pieces)
            ascent = std::max(
                ascent, TTF_FontAscent(&m_fonts.Get(piece.style.bold, PixelSize(piece.style.size, scale))));
        // The spare width is shared out by the alignment: a 60-unit line in a 100-unit block at
        // fraction 0.5 starts at 20.
        const float lineLeft = (laid.size.x - line.width) * alignX;
        for (const engine::TextPiece& piece : line.pieces) {
            TTF_Font& font = m_fonts.Get(piece.style.bold, PixelSize(piece.style.size, scale));
            const engine::Color& c = piece.style.color;
            const SDL_Color color { Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a) };
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(&font, piece.text.c_str(), color));
            if (!glyphs)
                continue;
            // Pieces never overlap: copy them, alpha included, instead of
            // blending onto the transparent block.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
            SDL_Rect at { static_cast<int>(std::lround((lineLeft + piece.x) * scale)),
                static_cast<int>(std::lround(lineTop * scale)) + ascent - TTF_FontAscent(&font), glyphs->w,
                glyphs->h };
            SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &at);
        }
        lineTop += line.height;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(&m_renderer, block.get());
    if (!texture)
        return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return { texture, width, height };
}

} // namespace platform
