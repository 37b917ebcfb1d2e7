/*
 * Holds the drawing state that outlives a single frame: the fog read from the scene settings, the
 * pictures decoded ahead, and the lists of active effects and renderers. Components add and remove
 * themselves through their activation callbacks, and EndFrame advances the listed effects by the
 * frame's delta time. The functions in the platform namespace reach the same fog through
 * Current(), so they do nothing, or return a default, when no engine exists.
 */
#include "engine/render/RenderService.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/core/PlatformAccess.h"
#include "platform/log.h"
#include "platform/render.h"

namespace engine {
namespace {

// Before the interface (which draws over the scene) and after physics has moved things.
[[maybe_unused]] const bool gRegistered = RegisterService(
    500, [](Engine& e) { return std::unique_ptr<Service>(std::make_unique<RenderService>(e)); });

// Writes `out` only after every element has passed, so a failed read leaves the caller's default
// whole. Three numbers leave alpha at 1.
bool ReadColor(const nlohmann::json& j, platform::Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

RenderService::RenderService(Engine& engine) : engine_(engine), materials_(engine.resources()) {}

RenderService* RenderService::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetService<RenderService>() : nullptr;
}

std::vector<std::string> RenderService::PreloadPictures(std::string_view scene) {
    std::vector<std::string> paths;
    std::optional<std::string> text = engine_.resources().Read("scenes/" + std::string(scene), ".json", false);
    if (!text) return paths;
    // Parsing without exceptions turns malformed text into a discarded value, neither object nor
    // array, so the walk finds nothing and the list stays empty.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // Every "picture" the file names, wherever it sits; the scene reports bad ones when it loads.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "picture" && it->is_string() && engine_.resources().PictureExists(it->get<std::string>())) {
                    // A path is added per mention, so a picture named twice is returned twice.
                    if (materials_.GetPicture(it->get<std::string>())) paths.push_back(it->get<std::string>());
                } else {
                    walk(*it);
                }
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e);
        }
    };
    walk(doc);
    return paths;
}

void RenderService::SceneLoaded(const nlohmann::json& settings) {
    // Reset first, so a scene without fog settings does not inherit the previous scene's fog.
    fog = Fog{};
    auto f = settings.find("fog");
    if (f == settings.end()) return;
    const std::string where = "scene '" + engine_.ActiveScene() + "' settings.fog";
    if (!f->is_object()) {
        platform::LogError(where + ": must be an object; no fog");
        return;
    }
    fog.enabled = true;
    if (auto c = f->find("color"); c != f->end() && !ReadColor(*c, fog.color))
        platform::LogError(where + ".color: must be 3 or 4 numbers; the default kept");
    for (auto [name, into] : {std::pair{"start", &fog.start}, std::pair{"end", &fog.end}}) {
        auto v = f->find(name);
        if (v == f->end()) continue;
        if (v->is_number()) *into = v->get<float>();
        else platform::LogError(where + "." + name + ": must be a number; the default kept");
    }
    // Checked after both reads because either may still be the default: a start of 400 with no end
    // meets the default end of 300 and turns fog off.
    if (!(fog.end > fog.start)) {
        platform::LogError(where + ": end must lie beyond start; no fog");
        fog.enabled = false;
    }
}

void RenderService::EffectActive(platform::ParticleEffect* effect, bool active) {
    // Erasing first keeps a repeated activation from listing the effect twice, which would advance
    // it twice a frame.
    std::erase(activeEffects_, effect);
    if (active) activeEffects_.push_back(effect);
}

void RenderService::RendererActive(platform::Component* renderer, DrawnAs as, bool active) {
    // Kept in creation order, so that a frame draws the same however objects came and went.
    auto at = std::lower_bound(activeRenderers_.begin(), activeRenderers_.end(), renderer->Serial(),
                               [](const ActiveRenderer& r, uint64_t serial) { return r.component->Serial() < serial; });
    // With serials 3, 7 and 9 listed, serial 5 finds the place of 7: not listed, so it is inserted
    // before it. Repeated calls with the same state change nothing.
    bool listed = at != activeRenderers_.end() && at->component == renderer;
    if (active && !listed) activeRenderers_.insert(at, {renderer, as});
    else if (!active && listed) activeRenderers_.erase(at);
}

void RenderService::EndFrame() {
    float dt = engine_.deltaTime;
    // A disabled effect stays listed but its particles do not age.
    for (auto* p : activeEffects_)
        if (p->Enabled()) PlatformAccess::AdvanceParticles(*p, dt);
}

}  // namespace engine

namespace platform {

// Changes the colour alone, not whether fog is enabled; the next scene load replaces it.
void SetFogColor(const Color& color) {
    if (auto* r = engine::RenderService::Current()) r->fog.color = color;
}

Color FogColor() {
    auto* r = engine::RenderService::Current();
    return r ? r->fog.color : Color{};
}

}  // namespace platform
