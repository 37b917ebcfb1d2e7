#pragma once
// The engine's way into the parts of platform components that game code must not reach: layout
// application, particle advance, toggle and drag driving, the meshes and matrices to draw.
// Engine services and engine tests call these; the platform headers only name this struct.

#include <array>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

struct PlatformAccess {
    static void ApplyLayout(platform::RectLayout& layout) { layout.ApplyOnce(); }

    static void AdvanceParticles(platform::ParticleEffect& effect, float dt) { effect.Advance(dt); }
    static const auto& Particles(const platform::ParticleEffect& effect) { return effect.Particles(); }

    static void SyncToggle(platform::Toggle& toggle) { toggle.SyncGraphic(); }

    static void BeginDrag(platform::ScrollView& view, const platform::Vec3& pointer) { view.BeginDrag(pointer); }
    static void Drag(platform::ScrollView& view, const platform::Vec3& pointer) { view.Drag(pointer); }
    static void EndDrag(platform::ScrollView& view) { view.EndDrag(); }
    static void Settle(platform::ScrollView& view, float dt) { view.Settle(dt); }
    static platform::Vec3 OutOfBounds(const platform::ScrollView& view) { return view.OutOfBounds(); }

    static void MarkForRebuild(platform::Graphic& graphic) { graphic.SetDirty(); }
    /// The alignment as data gave it, for the check of scene files.
    static const std::string& AlignmentName(const platform::Text& text) { return text.alignment; }
    static const platform::UiMesh& Mesh(platform::Graphic& graphic) { return graphic.Mesh(); }
    static std::vector<platform::UiVertex> Quads(const platform::Text3D& text) { return text.Quads(); }

    static std::array<float, 16> ViewMatrix(const platform::Camera& camera) { return camera.ViewMatrix(); }
    static std::array<float, 16> ProjectionMatrix(const platform::Camera& camera) { return camera.ProjectionMatrix(); }
};

}  // namespace engine
