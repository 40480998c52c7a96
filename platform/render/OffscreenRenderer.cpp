/*
 * Draws the loaded scenes into a surface in memory with SDL's software renderer and gives the
 * result back as bytes, single pixels or a PNG. The constructor builds surface, renderer and
 * NodeRenderer in that order, each relying on the one before. The reading methods look straight
 * into the surface, so they show whatever the last Render left there.
 */
#include "platform/render/OffscreenRenderer.h"

#include "engine/ui/Screen.h"
#include "platform/render/NodeRenderer.h"
#include "platform/render/PngWriter.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height, RenderConfig config)
    : m_width(width)
    , m_height(height)
    , m_view(
          CanvasView::Fit(engine::Screen::size(), { static_cast<float>(width), static_cast<float>(height) }))
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("an offscreen picture needs a positive size");
    // RGBA32 is R, G, B, A in memory on every machine: what PNG wants.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_surface)
        throw std::runtime_error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        SDL_FreeSurface(m_surface);
        throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
    }
    m_nodes = std::make_unique<NodeRenderer>(*m_renderer, std::move(config));
}

OffscreenRenderer::~OffscreenRenderer()
{
    // The NodeRenderer's caches destroy their textures, so it has to go while the renderer that
    // made them still exists. The surface goes last because the renderer draws into it.
    m_nodes.reset();
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void OffscreenRenderer::Render()
{
    m_nodes->Draw(m_view);
    // SDL may hold draw calls back in a queue; presenting flushes them, so the surface has the
    // finished picture before it is read.
    SDL_RenderPresent(m_renderer);
}

std::vector<std::uint8_t> OffscreenRenderer::Pixels() const
{
    // The result is tightly packed, but surface rows are pitch bytes apart, which may be more than
    // width * 4. Hence one copy per row: at width 3, row 2 lands at byte 24 and comes from byte 2
    // * pitch.
    std::vector<std::uint8_t> rgba(
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    const auto* source = static_cast<const std::uint8_t*>(m_surface->pixels);
    for (int row = 0; row < m_height; ++row)
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) * 4,
            source + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_surface->pitch),
            static_cast<std::size_t>(m_width) * 4);
    return rgba;
}

void OffscreenRenderer::SavePng(const std::filesystem::path& path) const
{
    WritePng(path, m_width, m_height, Pixels());
}

std::array<std::uint8_t, 4> OffscreenRenderer::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range(
            "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is outside the picture");
    const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels)
        + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_surface->pitch);
    const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
    return { pixel[0], pixel[1], pixel[2], pixel[3] };
}

std::array<std::uint8_t, 4> OffscreenRenderer::PixelAtCanvas(engine::Vec2 point) const
{
    // The cast drops the fraction, so 10.9 reads pixel 10, the one containing the point.
    const engine::Vec2 pixel = m_view.ToPixels(point);
    return PixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

RenderStats OffscreenRenderer::stats() const
{
    return m_nodes->stats();
}

} // namespace platform
