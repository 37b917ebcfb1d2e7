#pragma once
// The drawing state every front end shares, headless included: materials and pictures,
// the scene's fog, and the particle effects advanced once a frame. The GL renderer reads it.

#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/render/Material.h"
#include "platform/render.h"
#include "platform/types.h"

namespace engine {

class Engine;
class World;

/// Linear fog: full scene colour up to `start`, all fog colour from `end` (world units from the camera).
struct Fog {
    bool enabled = false;
    platform::Color color{0.69f, 0.73f, 0.89f, 1.0f};
    float start = 0.0f;
    float end = 300.0f;
};

/// What a renderer on the active list draws.
enum class DrawnAs { Mesh, Sprite, Text };
struct ActiveRenderer {
    platform::Component* component;
    DrawnAs as;
};

class RenderService : public Service {
public:
    explicit RenderService(Engine& engine);
    /// The drawing state of the current engine, or nullptr when there is none.
    static RenderService* Current();

    MaterialStore& Materials() { return materials_; }
    Fog fog;

    void SceneLoaded(const nlohmann::json& settings) override;
    void EndFrame() override;
    /// Logs "unknown mesh NAME" once per name for the run; true the first time.
    bool ReportUnknownMesh(const std::string& name) { return unknownMeshes_.insert(name).second; }
    /// Decodes ahead the pictures that the scene file `scene` names, so that its first frame
    /// does not wait for them (a front end calls it while another scene waits); their paths.
    std::vector<std::string> PreloadPictures(std::string_view scene);
    /// An effect became active or inactive; only active ones are advanced, without walking the scene.
    void EffectActive(platform::ParticleEffect* effect, bool active);
    const std::vector<platform::ParticleEffect*>& ActiveEffects() const { return activeEffects_; }
    /// A mesh renderer, sprite or 3D text became active or inactive in its hierarchy (removal
    /// included); the draw list walks these instead of the whole scene.
    void RendererActive(platform::Component* renderer, DrawnAs as, bool active);
    /// The renderers on active objects, in creation order; disabled ones are still listed.
    const std::vector<ActiveRenderer>& ActiveRenderers() const { return activeRenderers_; }

private:
    Engine& engine_;
    MaterialStore materials_;
    std::set<std::string> unknownMeshes_;
    std::vector<platform::ParticleEffect*> activeEffects_;
    std::vector<ActiveRenderer> activeRenderers_;  // by serial
};

}  // namespace engine
