/*
 * Opens an SDL window shaped like the canvas, turns its events into calls on m_input and draws the
 * scenes through a NodeRenderer. The constructor acquires video, window and renderer in turn, and
 * the destructor releases them in reverse. UpdateView hands the same CanvasView to drawing and
 * input, so that a press and the picture under it agree. A request to close is only noted in
 * m_closeRequested; the window stays open until it is destroyed.
 */
#include "platform/render/Window.h"

#include "engine/Log.h"
#include "engine/ui/Screen.h"
#include "platform/render/NodeRenderer.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// Keys without an entry here give nullopt and are dropped by PumpEvents; typed characters arrive
// separately as SDL_TEXTINPUT. Both Enter keys count as Return.
std::optional<WindowInput::WindowKey> KeyOf(SDL_Keycode key)
{
    using K = WindowInput::WindowKey;
    switch (key) {
    case SDLK_ESCAPE:
        return K::Escape;
    case SDLK_AC_BACK:
        return K::SystemBack;
    case SDLK_BACKSPACE:
        return K::Backspace;
    case SDLK_DELETE:
        return K::Delete;
    case SDLK_LEFT:
        return K::Left;
    case SDLK_RIGHT:
        return K::Right;
    case SDLK_HOME:
        return K::Home;
    case SDLK_END:
        return K::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return K::Return;
    default:
        return std::nullopt;
    }
}

} // namespace

Window::Window(engine::InputRouter& router, Config config)
    : m_input(router)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no display to open a window on: ") + SDL_GetError());
    const engine::Vec2 canvas = engine::Screen::size();
    float scale = 1;
    SDL_DisplayMode desktop {};
    // The window is shrunk to fit the desktop but never enlarged. A desktop 1000 high with a
    // fraction of 0.9 and a canvas 1800 high gives 0.5. If the desktop size is unknown, the scale
    // stays 1.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0)
        scale = std::min(1.0f, static_cast<float>(desktop.h) * config.maxScreenFraction / canvas.y);
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(std::lround(canvas.x * scale)), static_cast<int>(std::lround(canvas.y * scale)),
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        // The message is copied before the clean-up, because further SDL calls may replace it.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + why);
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) {
        engine::LogWarning(
            std::string("no accelerated drawing (") + SDL_GetError() + "); drawing in software");
        // Losing acceleration is not fatal: the software renderer is tried next, and only a second
        // failure throws.
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot draw into the window: " + why);
    }
    m_nodes = std::make_unique<NodeRenderer>(*m_renderer, std::move(config.render));
    SDL_StartTextInput();
    // Sets the first view, so drawing and input need not wait for a size change.
    UpdateView();
}

Window::~Window()
{
    SDL_StopTextInput();
    // The cached textures belong to the renderer, so they must be destroyed before it is.
    m_nodes.reset();
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateView()
{
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int pointsWide = 0;
    int pointsHigh = 0;
    // On high-DPI displays the output has more pixels than the window has points. Drawing needs
    // the pixels, while mouse events come in points, so input also gets the ratio: 2000 pixels
    // over 1000 points is 2. A window of zero width falls back to 1 instead of dividing by zero.
    SDL_GetRendererOutputSize(m_renderer, &pixelsWide, &pixelsHigh);
    SDL_GetWindowSize(m_window, &pointsWide, &pointsHigh);
    m_view = CanvasView::Fit(
        engine::Screen::size(), { static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh) });
    m_input.SetView(
        m_view, pointsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(pointsWide) : 1);
}

void Window::PumpEvents()
{
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(m_window, &pointsWide, &pointsHigh);
    const engine::Vec2 points { static_cast<float>(pointsWide), static_cast<float>(pointsHigh) };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            m_closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // Sent for resizes by the user and by the program alike. On losing focus, the release
            // of a held button may never arrive, so input in progress is cancelled.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                UpdateView();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m_input.CancelAll();
            break;
        // Touches also arrive as mouse events; those are left out so that a
        // finger is one pointer, not two.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                m_input.MouseDown({ static_cast<float>(event.button.x), static_cast<float>(event.button.y) });
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                m_input.MouseMove({ static_cast<float>(event.motion.x), static_cast<float>(event.motion.y) });
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                m_input.MouseUp({ static_cast<float>(event.button.x), static_cast<float>(event.button.y) });
            break;
        case SDL_FINGERDOWN:
            // SDL reports fingers as fractions of the window, unlike the mouse, so the window size
            // goes along: 0.5 across 400 points means 200.
            m_input.FingerDown(event.tfinger.fingerId, { event.tfinger.x, event.tfinger.y }, points);
            break;
        case SDL_FINGERMOTION:
            m_input.FingerMove(event.tfinger.fingerId, { event.tfinger.x, event.tfinger.y }, points);
            break;
        case SDL_FINGERUP:
            m_input.FingerUp(event.tfinger.fingerId, { event.tfinger.x, event.tfinger.y }, points);
            break;
        case SDL_TEXTINPUT:
            m_input.Text(event.text.text);
            break;
        case SDL_KEYDOWN: {
            const bool paste = event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL);
            // SDL allocates the clipboard text, and it must be returned with SDL_free. With
            // nothing to paste, Ctrl+V falls through to KeyOf, which has no entry for V, so
            // nothing happens.
            if (paste && SDL_HasClipboardText()) {
                char* clipboard = SDL_GetClipboardText();
                m_input.Text(clipboard);
                SDL_free(clipboard);
            } else if (auto key = KeyOf(event.key.keysym.sym)) {
                m_input.KeyDown(*key);
            }
            break;
        }
        default:
            break;
        }
    }
}

void Window::Present()
{
    m_nodes->Draw(m_view);
    SDL_RenderPresent(m_renderer);
}

} // namespace platform
