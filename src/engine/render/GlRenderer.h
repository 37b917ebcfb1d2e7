#pragma once
// Draws the current engine's frame with OpenGL ES 3.0 (WebGL2's feature set, GLSL ES 3.00)
// into the bound framebuffer. Needs a current GL context for its whole life.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class GlRenderer {
public:
    /// Compiles the shaders; nullptr with `error` set when the context cannot run them.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    virtual ~GlRenderer() = default;

    /// Draws the scene, then the interface, on a `width` x `height` pixel target.
    virtual void Render(Engine& engine, int width, int height) = 0;
    /// Makes the textures of `pictures` (decoded ones) and of the text ahead of their first draw.
    virtual void Upload(Engine& engine, const std::vector<std::string>& pictures) = 0;
    /// Draw calls, mesh instances and vertices given (indexed or not) of the last Render.
    virtual int DrawCalls() const = 0;
    virtual int Instances() const = 0;
    virtual long long Vertices() const = 0;
    /// Waits until the GPU has finished every command given (timing).
    virtual void Finish() = 0;
};

/// An offscreen colour and depth target of a fixed size; binds itself while alive.
class OffscreenTarget {
public:
    /// nullptr with `error` set when the framebuffer cannot be made.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
    virtual ~OffscreenTarget() = default;
    virtual void Bind() = 0;
    /// The pixels, RGBA, rows from the bottom up.
    virtual std::vector<uint8_t> Read() = 0;
    /// Copies the target onto the window's framebuffer, scaled to `width` x `height`.
    virtual void Show(int width, int height) = 0;
};

}  // namespace engine
