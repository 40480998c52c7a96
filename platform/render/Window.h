#pragma once

#include "engine/input/InputRouter.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/WindowInput.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

class NodeRenderer;

// The app's window: the portrait canvas scaled into it (bars where the
// shapes differ), mouse and touch as pointers, typed text and editing keys
// for the focused field, Escape as the back key.
class Window {
public:
    struct Config {
        std::string title { "Quorin" };
        // Of the desktop's height the window may take at most; the canvas
        // is shown at one point per unit when that fits.
        float maxScreenFraction { 0.9f };
        RenderConfig render {};
    };

    // Throws std::runtime_error when there is no display to open it on.
    Window(engine::InputRouter& router, Config config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the events waiting since the last call to the input router.
    void PumpEvents();
    // Draws the scenes as they are and shows them.
    void Present();
    // The user closed the window.
    bool closeRequested() const { return m_closeRequested; }

private:
    void UpdateView();

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::unique_ptr<NodeRenderer> m_nodes;
    WindowInput m_input;
    CanvasView m_view {};
    bool m_closeRequested { false };
};

} // namespace platform
