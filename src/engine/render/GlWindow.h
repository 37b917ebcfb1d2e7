#pragma once
// An SDL2 window with an OpenGL ES 3.0 context and the renderer on it; hidden and on SDL's
// offscreen video driver (Mesa, no display) when asked. One per process at a time.

#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"

struct SDL_Window;

namespace engine {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Opens a `width` x `height` window titled "Gleaner" (in window points); false with
    /// `error` set when there is no video driver, no window or no GL ES 3.0 context.
    bool Open(int width, int height, bool offscreen, bool visible, std::string& error);
    /// The drawable size in pixels: the screen size the game sees.
    void DrawableSize(int& width, int& height) const;
    /// Drawable pixels per window point (above 1 on high-density screens).
    float PixelScale() const;
    GlRenderer& Renderer() { return *renderer_; }
    /// Shows the frame drawn since the last call.
    void Present();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_ = false;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine
