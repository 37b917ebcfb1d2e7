#pragma once
// What one frame draws, gathered from the scene without touching GL: the main camera's view,
// mesh batches (one per mesh part and material, each with every instance's pose) and the
// transparent quads of sprites and particles, back to front.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Matrix.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiSystem.h"
#include "platform/types.h"
#include "platform/ui.h"

namespace engine {

class World;
class RenderService;

struct CameraView {
    Mat4 view, projection;
    platform::Vec3 position;
    platform::Quat rotation;
    platform::Color clearColor{0.69f, 0.73f, 0.89f, 1.0f};
    bool found = false;  ///< false: no camera in the scene, the default view is used
};

/// The view of the main camera (platform::MainCamera) on a w x h screen; a default view when there is none.
CameraView MainCameraView(int width, int height);

struct MeshBatch {
    MeshKind kind = MeshKind::Box;
    int part = -1;  ///< -1: the whole mesh
    int detail = 0;  ///< the mesh's level of detail (BuildMesh), coarser for instances drawn small
    std::string materialPath;  ///< empty: the plain fallback
    platform::Color color;
    std::string picture;
    std::vector<Mat4> models;
};

/// A textured, tinted quad: a sprite on its object, or a particle facing the camera.
struct QuadItem {
    Mat4 model;
    platform::Color color;
    std::string picture;  ///< empty: a soft round dot
    int sortingOrder = 0;
    float depth = 0;      ///< distance along the camera's view, for back-to-front order
};

/// A 3D text: glyph quads (four vertices each) in its object's space, coloured per vertex.
struct WorldText {
    Mat4 model;
    std::vector<platform::UiVertex> quads;
};

struct DrawList {
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    std::vector<QuadItem> quads;  ///< in drawing order
    std::vector<WorldText> texts;
    int Instances() const;
};

/// Gathers the frame from the active, enabled renderers, sprites and particle effects. Meshes
/// wholly outside the camera's view or wholly beyond the fog's end are left out; round meshes
/// drawn small come with fewer triangles.
DrawList CollectDrawList(RenderService& render, const CameraView& camera);

/// The screen rectangle (pixels, origin bottom-left) that the meshes of `object` and of its
/// active descendants cover as the main camera sees them: the corners of each mesh's unit cube
/// under its world pose, projected. None when there is no main camera or no such mesh lies
/// wholly in front of it.
std::optional<ScreenRect> MeshScreenBounds(const platform::GameObject& object);

/// Live particles of the active, enabled particle effects on objects whose names begin with
/// `prefix` and on their descendants, and how many such effects there are.
struct ParticleCount {
    int effects = 0;
    int alive = 0;
};
ParticleCount CountParticles(World& world, std::string_view prefix);

}  // namespace engine
