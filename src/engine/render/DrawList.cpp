#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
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

// What the camera can see of a mesh, from a sphere around it: the six planes of the view's
// frustum, the fog's end, and how large the mesh is on screen.
class Sight {
public:
    Sight(const CameraView& camera, const Fog& fog) : eye_(camera.position) {
        Mat4 vp = camera.projection * camera.view;
        for (int i = 0; i < 6; ++i) {
            // Gribb and Hartmann: row 3 plus or minus row 0, 1 or 2 of the view-projection.
            int row = i / 2;
            float sign = i % 2 ? -1.0f : 1.0f;
            Plane& p = planes_[i];
            p.n = {vp.At(3, 0) + sign * vp.At(row, 0), vp.At(3, 1) + sign * vp.At(row, 1), vp.At(3, 2) + sign * vp.At(row, 2)};
            p.d = vp.At(3, 3) + sign * vp.At(row, 3);
            float length = p.n.Length();
            if (length > 0) p.n = p.n / length, p.d /= length;
        }
        fogEnd_ = fog.enabled ? fog.end : -1;
        focal_ = std::fabs(camera.projection.At(1, 1));
    }

    /// Whether any of the sphere may show.
    bool Sees(const platform::Vec3& centre, float radius) const {
        for (const Plane& p : planes_)
            if (Dot(p.n, centre) + p.d < -radius) return false;
        return fogEnd_ < 0 || (centre - eye_).Length() - radius < fogEnd_;
    }
    /// The level of detail for a round outline of `radius` at `centre`: coarser as it takes
    /// under a twenty-ninth, a sixty-fourth, a hundred-and-fourteenth and a two-hundred-and-
    /// fiftieth of the screen's height across, where a facet's bulge stays under a pixel and a
    /// half of a phone's 2532-pixel-tall screen.
    int Detail(const platform::Vec3& centre, float radius) const {
        float size = radius * focal_, distance = (centre - eye_).Length();
        if (size < 0.0040f * distance) return 4;
        if (size < 0.0088f * distance) return 3;
        if (size < 0.0156f * distance) return 2;
        return size < 0.0347f * distance ? 1 : 0;
    }

private:
    struct Plane {
        platform::Vec3 n;
        float d = 0;
    };
    std::array<Plane, 6> planes_;
    platform::Vec3 eye_;
    float fogEnd_ = -1;
    float focal_ = 1;
};

float AxisScale(const Mat4& m, int c) { return platform::Vec3{m.At(0, c), m.At(1, c), m.At(2, c)}.Length(); }

float LargestScale(const Mat4& m) { return std::max({AxisScale(m, 0), AxisScale(m, 1), AxisScale(m, 2)}); }

// The radius of the round outline whose facets a coarser level shows: round meshes turn about
// their local y axis, so a long thin spike is as fine as its width asks, not its length. The
// sphere round every way, the capsule's caps and the torus's tube also follow y.
float RoundRadius(MeshKind kind, const Mat4& m) {
    const float across = std::max(AxisScale(m, 0), AxisScale(m, 2)), along = AxisScale(m, 1);
    switch (kind) {
        case MeshKind::Sphere: return 0.5f * std::max(across, along);
        case MeshKind::Capsule: return 0.25f * std::max(across, along);
        case MeshKind::Torus: return std::max(0.5f * across, 0.15f * along);
        default: return 0.5f * across;  // cylinder, cone
    }
}

struct Gatherer {
    RenderService& render;
    const CameraView& camera;
    Sight sight;
    DrawList list;
    // Where each batch is, by mesh, part, material and detail; the paths stay alive in their
    // renderers while the list is gathered, so the keys copy no text.
    struct Slot {
        bool clear;
        std::size_t index;
    };
    std::map<std::tuple<MeshKind, int, std::string_view, int>, Slot> batchAt;
    platform::Vec3 viewForward;

    void Mesh(const platform::MeshRenderer& r, const Mat4& model) {
        MeshKind kind;
        if (!MeshKindNamed(r.mesh, kind)) {
            if (render.ReportUnknownMesh(r.mesh))
                platform::LogError("unknown mesh '" + r.mesh + "' on " + r.Object().Path() + "; drawn as a box");
            kind = MeshKind::Box;
        }
        const platform::Vec3 centre{model.At(0, 3), model.At(1, 3), model.At(2, 3)};
        const float radius = kMeshBoundRadius * LargestScale(model);
        if (!sight.Sees(centre, radius)) return;
        const int detail = HasCoarseMesh(kind) ? sight.Detail(centre, RoundRadius(kind, model)) : 0;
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
            auto key = std::make_tuple(kind, part, std::string_view(path), detail);
            auto it = batchAt.find(key);
            if (it == batchAt.end()) {
                static const Material plain;
                const Material& m = path.empty() ? plain : render.Materials().Get(path);
                bool clear = m.color.a < 0.999f;
                auto& out = clear ? list.transparent : list.opaque;
                it = batchAt.emplace(key, Slot{clear, out.size()}).first;
                out.push_back({kind, part, detail, path, m.color, m.picture, {}});
            }
            (it->second.clear ? list.transparent : list.opaque)[it->second.index].models.push_back(model);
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

    void Add(const ActiveRenderer& r) {
        if (!r.component->Enabled()) return;
        platform::GameObject& o = r.component->Object();
        const Mat4 model = Mat4::Pose(o.Position(), o.Rotation(), o.LossyScale());
        switch (r.as) {
            case DrawnAs::Mesh: Mesh(static_cast<const platform::MeshRenderer&>(*r.component), model); break;
            case DrawnAs::Sprite: Sprite(static_cast<const platform::SpriteRenderer&>(*r.component), o, model); break;
            case DrawnAs::Text:
                if (auto& t = static_cast<const platform::Text3D&>(*r.component); !t.text.empty())
                    list.texts.push_back({model, PlatformAccess::Quads(t)});
                break;
        }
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

DrawList CollectDrawList(RenderService& render, const CameraView& camera) {
    Gatherer g{render, camera, Sight(camera, render.fog), {}, {}, camera.rotation * platform::Vec3{0, 0, 1}};
    // The service lists what is active, so the scene's other objects cost nothing here.
    for (const ActiveRenderer& r : render.ActiveRenderers()) g.Add(r);
    for (const platform::ParticleEffect* e : render.ActiveEffects())
        if (e->Enabled()) g.Particles(*e);
    std::stable_sort(g.list.quads.begin(), g.list.quads.end(), [](const QuadItem& a, const QuadItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    return std::move(g.list);
}

namespace {

// Grows `rect` by the projected corners of every mesh under `o`; false when a corner lies
// behind the camera, where a projection means nothing.
bool GrowByMeshes(const platform::GameObject& o, const platform::Camera& camera, ScreenRect& rect, bool& any) {
    if (!o.ActiveInHierarchy()) return true;
    for (auto& c : o.Components()) {
        if (!c->Enabled() || !dynamic_cast<const platform::MeshRenderer*>(c.get())) continue;
        const Mat4 model = Mat4::Pose(o.Position(), o.Rotation(), o.LossyScale());
        for (int k = 0; k < 8; ++k) {
            platform::Vec3 corner{k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f};
            platform::Vec3 s = camera.WorldToScreenPoint(model.TransformPoint(corner));
            if (s.z <= camera.nearClip) return false;
            rect = any ? ScreenRect{std::min(rect.x0, s.x), std::min(rect.y0, s.y), std::max(rect.x1, s.x),
                                    std::max(rect.y1, s.y)}
                       : ScreenRect{s.x, s.y, s.x, s.y};
            any = true;
        }
    }
    for (auto* child : o.Children())
        if (!GrowByMeshes(*child, camera, rect, any)) return false;
    return true;
}

// An effect is counted when its object or one above it bears the name: an effect template's
// parts sit under its root.
void CountIn(platform::GameObject& o, std::string_view prefix, bool named, ParticleCount& count) {
    if (!o.ActiveInHierarchy()) return;
    named = named || o.Name().starts_with(prefix);
    if (named)
        for (auto& c : o.Components())
            if (auto* e = dynamic_cast<platform::ParticleEffect*>(c.get()); e && e->Enabled()) {
                ++count.effects;
                count.alive += static_cast<int>(PlatformAccess::Particles(*e).size());
            }
    for (auto* child : o.Children()) CountIn(*child, prefix, named, count);
}

}  // namespace

std::optional<ScreenRect> MeshScreenBounds(const platform::GameObject& object) {
    const platform::Camera* camera = platform::MainCamera();
    ScreenRect rect;
    bool any = false;
    if (!camera || !GrowByMeshes(object, *camera, rect, any) || !any) return std::nullopt;
    return rect;
}

ParticleCount CountParticles(World& world, std::string_view prefix) {
    ParticleCount count;
    for (auto* root : world.Roots()) CountIn(*root, prefix, false, count);
    return count;
}

}  // namespace engine
