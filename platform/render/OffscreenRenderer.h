#pragma once

#include "platform/render/CanvasView.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderStats.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class NodeRenderer;

// The renderer without a display: the loaded scenes drawn in software into
// a picture in memory, which can be saved as PNG. Needs no video driver.
class OffscreenRenderer {
public:
    // A picture of `width` x `height` pixels that the canvas is fitted into.
    OffscreenRenderer(int width, int height, RenderConfig config = {});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void Render();
    void SavePng(const std::filesystem::path& path) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const CanvasView& view() const { return m_view; }
    // The pixel's red, green, blue and alpha.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    // The pixel under a canvas point.
    std::array<std::uint8_t, 4> PixelAtCanvas(engine::Vec2 point) const;
    std::vector<std::uint8_t> Pixels() const;

    RenderStats stats() const;

private:
    int m_width;
    int m_height;
    CanvasView m_view;
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::unique_ptr<NodeRenderer> m_nodes;
};

} // namespace platform
