#include "engine/render/DrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/PlatformAccess.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace engine {
namespace {

struct Gatherer {
    RenderService& render;
    const CameraView& camera;
    DrawList list;
    std::map<std::tuple<MeshKind, int, std::string>, std::size_t> opaqueAt, transparentAt;
    platform::Vec3 viewForward;

    void Mesh(const platform::MeshRenderer& r, const Mat4& model) {
        MeshKind kind;
        if (!MeshKindNamed(r.mesh, kind)) {
            if (render.ReportUnknownMesh(r.mesh))
                platform::LogError("unknown mesh '" + r.mesh + "' on " + r.Object().Path() + "; drawn as a box");
            kind = MeshKind::Box;
        }
        // Parts that share one material are drawn as one: a plain box is one draw, not two.
        const int parts = MeshPartCount(kind);
        auto pathOf = [&](int part) -> const std::string& {
            static const std::string none;
            return r.materials.empty() ? none : r.materials[std::min<std::size_t>(part, r.materials.size() - 1)];
        };
        bool shared = true;
        for (int part = 1; part < parts; ++part) shared = shared && pathOf(part) == pathOf(0);
        for (int part = shared ? -1 : 0; part < (shared ? 0 : parts); ++part) {
            const std::string& path = pathOf(std::max(part, 0));
            static const Material plain;
            const Material& m = path.empty() ? plain : render.Materials().Get(path);
            bool clear = m.color.a < 0.999f;
            auto& at = clear ? transparentAt : opaqueAt;
            auto& out = clear ? list.transparent : list.opaque;
            auto key = std::make_tuple(kind, part, path);
            auto it = at.find(key);
            if (it == at.end()) {
                it = at.emplace(key, out.size()).first;
                out.push_back({kind, part, path, m.color, m.picture, {}});
            }
            out[it->second].models.push_back(model);
        }
    }

    void Sprite(const platform::SpriteRenderer& s, platform::GameObject& o, const Mat4& model) {
        Mat4 size = Mat4::Pose({}, {}, {s.size.x, s.size.y, 1});
        list.quads.push_back({model * size, s.color, s.picture, 0, Depth(o.Position())});
    }

    void Particles(const platform::ParticleEffect& e) {
        for (auto& p : PlatformAccess::Particles(e)) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            auto mix = [t](float a, float b) { return a + (b - a) * t; };
            float size = mix(e.startSize, e.endSize);
            platform::Color c{mix(e.startColor.r, e.endColor.r), mix(e.startColor.g, e.endColor.g),
                              mix(e.startColor.b, e.endColor.b), mix(e.startColor.a, e.endColor.a)};
            Mat4 model = Mat4::Pose(p.position, camera.rotation, {size, size, size});
            list.quads.push_back({model, c, "", e.sortingOrder, Depth(p.position)});
        }
    }

    float Depth(const platform::Vec3& at) const { return Dot(at - camera.position, viewForward); }

    void Visit(platform::GameObject* o) {
        if (!o->ActiveInHierarchy()) return;
        bool poseKnown = false;
        Mat4 model;
        auto pose = [&]() -> const Mat4& {
            if (!poseKnown) model = Mat4::Pose(o->Position(), o->Rotation(), o->LossyScale()), poseKnown = true;
            return model;
        };
        for (auto& c : o->Components()) {
            if (!c->Enabled()) continue;
            if (auto* r = dynamic_cast<platform::MeshRenderer*>(c.get())) Mesh(*r, pose());
            else if (auto* e = dynamic_cast<platform::ParticleEffect*>(c.get())) Particles(*e);
            else if (auto* s = dynamic_cast<platform::SpriteRenderer*>(c.get())) Sprite(*s, *o, pose());
            else if (auto* t = dynamic_cast<platform::Text3D*>(c.get()); t && !t->text.empty())
                list.texts.push_back({pose(), PlatformAccess::Quads(*t)});
        }
        for (auto* child : o->Children()) Visit(child);
    }
};

}  // namespace

int DrawList::Instances() const {
    int n = 0;
    for (auto* batches : {&opaque, &transparent})
        for (auto& b : *batches) n += static_cast<int>(b.models.size());
    return n;
}

CameraView MainCameraView(int width, int height) {
    CameraView v;
    if (platform::Camera* cam = platform::MainCamera()) {
        v.found = true;
        v.position = cam->Object().Position();
        v.rotation = cam->Object().Rotation();
        v.clearColor = cam->clearColor;
        v.view.m = PlatformAccess::ViewMatrix(*cam);
        v.projection.m = PlatformAccess::ProjectionMatrix(*cam);
        return v;
    }
    // No camera: look down the track from behind and above, so that something shows.
    v.position = {17, 12, -14};
    v.rotation = platform::Quat::FromEuler({35, 0, 0});
    v.view = Mat4::View(v.position, v.rotation);
    v.projection = Mat4::Perspective(60, height > 0 ? static_cast<float>(width) / height : 1.0f, 0.3f, 1000);
    return v;
}

DrawList CollectDrawList(World& world, RenderService& render, const CameraView& camera) {
    Gatherer g{render, camera, {}, {}, {}, camera.rotation * platform::Vec3{0, 0, 1}};
    for (auto* root : world.Roots()) g.Visit(root);
    std::stable_sort(g.list.quads.begin(), g.list.quads.end(), [](const QuadItem& a, const QuadItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    return std::move(g.list);
}

}  // namespace engine
