/*
 * Opens the SDL window, its GL ES context and the renderer, in that order, since each needs the
 * one before. Open records each stage in a member as soon as it succeeds, so the destructor can
 * undo an Open that stopped halfway. The size queries and Present use the window directly and need
 * a successful Open first.
 */
#include "engine/render/GlWindow.h"

#include <SDL.h>

namespace engine {

GlWindow::~GlWindow() {
    // The renderer goes first, while the context it was created on still exists.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GlWindow::Open(int width, int height, bool offscreen, bool visible, std::string& error) {
    // SDL picks its video driver during initialisation, so this hint has to come before
    // SDL_InitSubSystem.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A touch reaches the game as a touch; the engine itself lets the first one drive the pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return error = SDL_GetError(), false;
    video_ = true;
    // SDL reads these attributes when it creates the window and context; set later, they would not
    // affect either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!visible) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Gleaner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) return error = std::string("no window: ") + SDL_GetError(), false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError(), false;
    // The result is ignored: a driver that refuses to sync swaps to the display does not fail
    // Open.
    SDL_GL_SetSwapInterval(1);
    renderer_ = GlRenderer::Create(error);
    return renderer_ != nullptr;
}

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

float GlWindow::PixelScale() const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    DrawableSize(dw, dh);
    // An 800 point wide window with 1600 drawable pixels gives 2.
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

void GlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
