#pragma once
// The built-in meshes, made in code: box, sphere, cylinder, capsule, cone, torus and gem.
// Each fits the unit cube around the origin and is wound so that the cross product of
// (b - a) and (c - a) points out of the shape.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace engine {

struct MeshVertex {
    platform::Vec3 position;
    platform::Vec3 normal;  ///< unit length
    float u = 0, v = 0;
};

/// A run of indices drawn with one material place.
struct SubMesh {
    uint32_t first = 0;
    uint32_t count = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  ///< triangles
    std::vector<SubMesh> parts;     ///< material place i draws parts[i]
};

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Cone, Torus, Gem, Quad };

/// The kind named `name` (box, sphere, ...); false when the name is not one of them.
bool MeshKindNamed(std::string_view name, MeshKind& out);
/// Builds the mesh of `kind`. The box has two parts: sides and bottom, then the top.
/// Quad is the unit square in the xy plane facing -z (sprites and particles). Round meshes come
/// in kMeshDetails levels, 0 the finest, each with fewer triangles for drawing smaller; the
/// others are the same at every level.
inline constexpr int kMeshDetails = 5;
MeshData BuildMesh(MeshKind kind, int detail = 0);
/// Whether the coarser levels of `kind` differ from the finest.
bool HasCoarseMesh(MeshKind kind);
/// Radius of a sphere around the origin that holds every mesh (each fits the unit cube).
inline constexpr float kMeshBoundRadius = 0.8661f;
/// How many parts (material places) BuildMesh(kind) has.
int MeshPartCount(MeshKind kind);

}  // namespace engine
