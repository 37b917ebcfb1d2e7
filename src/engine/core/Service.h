#pragma once
// An engine service (physics, interface, drawing, sound, ads) plugged into the frame loop.
// Services register a factory once; every engine instance makes its own set.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;

class Service {
public:
    virtual ~Service() = default;
    /// After the input state of a new frame is set, before the first-frame hooks.
    virtual void BeginFrame() {}
    /// One fixed step of `dt` seconds, after the OnPhysicsStep hooks.
    virtual void FixedStep(float /*dt*/) {}
    /// Before the OnGui hooks of the GUI pass.
    virtual void BeginGui() {}
    /// At the end of a frame, after removals and any scene load.
    virtual void EndFrame() {}
    /// The old scene's objects are about to go.
    virtual void SceneUnloading() {}
    /// A new scene was built; `settings` is its "settings" object.
    virtual void SceneLoaded(const nlohmann::json& /*settings*/) {}
    /// The application went to the background (true) or came back (false).
    virtual void Background(bool /*background*/) {}
    /// Draws the frame, on front ends that draw.
    virtual void Draw() {}
};

/// Adds a service factory; `order` sorts services (lower first in every hook).
bool RegisterService(int order, std::function<std::unique_ptr<Service>(Engine&)> factory);

}  // namespace engine
