#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/RectGeometry.h"
#include "platform/render/CanvasView.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/FontTextMeasurer.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <memory>

namespace engine {
class Image;
class Node;
class RawImage;
class Text;
} // namespace engine

namespace platform {

// Draws the loaded scenes onto an SDL renderer: roots in draw order, each
// subtree depth first, every graphic in its node's rectangle, faded by the
// groups above it and clipped by the masks above it (scroll viewports).
// While it exists, layout measures text with its fonts.
class NodeRenderer {
public:
    NodeRenderer(SDL_Renderer& renderer, RenderConfig config = {});
    ~NodeRenderer();
    NodeRenderer(const NodeRenderer&) = delete;
    NodeRenderer& operator=(const NodeRenderer&) = delete;

    // Brings layout up to date, clears, draws every root. Does not present.
    void Draw(const CanvasView& view);

    RenderStats stats() const
    {
        return { m_texts.hits(), m_texts.misses(), m_texts.size(), m_textures.size() };
    }
    TextCache& textCache() { return m_texts; }
    TextureCache& textureCache() { return m_textures; }
    FontLibrary& fonts() { return *m_fonts; }

private:
    struct Pass {
        CanvasView view;
        SDL_Rect clip {};
    };

    void DrawNode(
        const engine::Node& node, const engine::NodeGeometry& parent, SDL_Rect clip, float parentAlpha);
    void DrawImage(const engine::Image& image, const engine::Rect& rect, float rotation, float alpha);
    void DrawRawImage(const engine::RawImage& image, const engine::Rect& rect, float alpha);
    void DrawText(const engine::Text& text, const engine::Rect& rect, float alpha);
    void DrawCaret(const engine::Text& text, const engine::Rect& rect, float alpha);
    void FillShape(const engine::Rect& rect, bool ellipse, float inset, float rotation, engine::Color color);
    SDL_Rect PixelClip(const engine::Rect& rect) const;

    SDL_Renderer& m_renderer;
    RenderConfig m_config;
    std::shared_ptr<FontLibrary> m_fonts;
    std::shared_ptr<FontTextMeasurer> m_measurer;
    std::shared_ptr<const engine::TextMeasurer> m_previousMeasurer;
    TextCache m_texts;
    TextureCache m_textures;
    Pass m_pass {};
};

} // namespace platform
