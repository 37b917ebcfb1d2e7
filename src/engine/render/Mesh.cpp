#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

using platform::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;
// Around a round shape, and along it: smooth at phone sizes, light for software GL. The
// coarser levels are for pieces drawn small far away, where a facet is under a pixel or two.
struct Detail {
    int segments, rings;
};
constexpr Detail kDetails[kMeshDetails] = {{24, 12}, {12, 6}, {8, 4}, {6, 3}, {4, 2}};

class Builder {
public:
    MeshData data;

    uint32_t Vertex(Vec3 p, Vec3 n, float u, float v) {
        data.vertices.push_back({p, n.Normalized(), u, v});
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    void EndPart() {
        uint32_t first = data.parts.empty() ? 0 : data.parts.back().first + data.parts.back().count;
        data.parts.push_back({first, static_cast<uint32_t>(data.indices.size()) - first});
    }
    // A flat quad a b c d (in order around its edge) of a convex shape around the origin.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Vec3 n = Outward(Cross(b - a, c - a), (a + b + c + d) * 0.25f);
        uint32_t i = Vertex(a, n, 0, 0), j = Vertex(b, n, 1, 0), k = Vertex(c, n, 1, 1), l = Vertex(d, n, 0, 1);
        OutwardTriangle(i, j, k);
        OutwardTriangle(i, k, l);
    }
    // A flat triangle with its own vertices, of a convex shape around the origin (gem facets).
    void Facet(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = Outward(Cross(b - a, c - a), (a + b + c) / 3.0f);
        OutwardTriangle(Vertex(a, n, 0, 0), Vertex(b, n, 1, 0), Vertex(c, n, 0.5f, 1));
    }
    static Vec3 Outward(Vec3 n, Vec3 centre) { return Dot(n, centre) < 0 ? -n : n; }
    // A grid of (rows + 1) x (cols + 1) vertices from `at(u, v)`, u around, v along; the
    // triangles are wound so that their cross product agrees with the normals given.
    void Grid(int cols, int rows, auto&& at) {
        uint32_t base = static_cast<uint32_t>(data.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
                auto [p, n] = at(u, v);
                Vertex(p, n, u, v);
            }
        auto idx = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                uint32_t a = idx(c, r), b = idx(c + 1, r), cc = idx(c + 1, r + 1), d = idx(c, r + 1);
                OutwardTriangle(a, b, cc);
                OutwardTriangle(a, cc, d);
            }
    }
    // Flips the triangle when its face points against its vertices' normals.
    void OutwardTriangle(uint32_t a, uint32_t b, uint32_t c) {
        auto& v = data.vertices;
        Vec3 face = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vec3 n = v[a].normal + v[b].normal + v[c].normal;
        if (face.LengthSquared() < 1e-14f) return;  // degenerate at a pole
        if (Dot(face, n) < 0) Triangle(a, c, b);
        else Triangle(a, b, c);
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, float facing, int segments) {
        Vec3 n{0, facing, 0};
        uint32_t centre = Vertex({0, y, 0}, n, 0.5f, 0.5f);
        uint32_t first = static_cast<uint32_t>(data.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n, 0.5f + 0.5f * std::cos(a),
                   0.5f + 0.5f * std::sin(a));
        }
        for (int s = 0; s < segments; ++s) OutwardTriangle(centre, first + s, first + s + 1);
    }
};

Vec3 Around(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

MeshData Box() {
    Builder b;
    const float h = 0.5f;
    // Sides and bottom first; the top is its own part so that a table can wear another material there.
    b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    b.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
    b.EndPart();
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    b.EndPart();
    return std::move(b.data);
}

MeshData Sphere(const Detail& d) {
    Builder b;
    b.Grid(d.segments, d.rings, [](float u, float v) {
        float theta = 2 * kPi * u, phi = kPi * v;
        Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * 0.5f, n};
    });
    b.EndPart();
    return std::move(b.data);
}

MeshData Cylinder(const Detail& d) {
    Builder b;
    b.Grid(d.segments, 1, [](float u, float v) {
        float a = 2 * kPi * u;
        return std::pair{Around(a, 0.5f, v - 0.5f), Around(a, 1, 0)};
    });
    b.Disc(0.5f, 0.5f, 1, d.segments);
    b.Disc(-0.5f, 0.5f, -1, d.segments);
    b.EndPart();
    return std::move(b.data);
}

MeshData Capsule(const Detail& d) {
    // Half a unit wide and one tall: a cylinder of height 0.5 between two hemispheres of radius 0.25.
    Builder b;
    const float r = 0.25f, half = 0.25f;
    const int rings = d.rings + 1;  // odd, so that the equator row splits into two
    b.Grid(d.segments, rings, [&](float u, float v) {
        float theta = 2 * kPi * u;
        // v in [0, 1]: the lower cap over the first half of the rows, the upper over the second.
        int row = static_cast<int>(std::lround(v * rings));
        bool upper = row > rings / 2;
        float phi = kPi * (upper ? row - 1 : row) / (rings - 1);
        Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        Vec3 p = n * r + Vec3{0, upper ? half : -half, 0};
        return std::pair{p, n};
    });
    b.EndPart();
    return std::move(b.data);
}

MeshData Cone(const Detail& d) {
    Builder b;
    // The slanted side's normal leans up by the cone's half-angle.
    const float slope = 0.5f / 1.0f;
    b.Grid(d.segments, 1, [&](float u, float v) {
        float a = 2 * kPi * u;
        Vec3 n = Around(a, 1, slope).Normalized();
        return std::pair{Around(a, 0.5f * (1 - v), v - 0.5f), n};
    });
    b.Disc(-0.5f, 0.5f, -1, d.segments);
    b.EndPart();
    return std::move(b.data);
}

MeshData Torus(const Detail& d) {
    Builder b;
    const float major = 0.35f, minor = 0.15f;
    // Four round the tube at the least: three would make a triangular ring.
    b.Grid(d.segments, std::max(d.rings, 4), [&](float u, float v) {
        float a = 2 * kPi * u, t = 2 * kPi * v;
        Vec3 n{std::cos(t) * std::cos(a), std::sin(t), std::cos(t) * std::sin(a)};
        return std::pair{Around(a, major, 0) + n * minor, n};
    });
    b.EndPart();
    return std::move(b.data);
}

MeshData Gem() {
    // A brilliant cut with eight facets: a flat table on a crown, a girdle, a pointed pavilion.
    Builder b;
    const int n = 8;
    const float girdle = 0.5f, table = 0.28f, girdleY = 0.1f, tableY = 0.4f, tipY = -0.5f;
    Vec3 top{0, tableY, 0}, tip{0, tipY, 0};
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 g0 = Around(a0, girdle, girdleY), g1 = Around(a1, girdle, girdleY);
        Vec3 t0 = Around(a0, table, tableY), t1 = Around(a1, table, tableY);
        b.Facet(top, t1, t0);
        b.Quad(t0, t1, g1, g0);
        b.Facet(g0, g1, tip);
    }
    b.EndPart();
    return std::move(b.data);
}

MeshData QuadMesh() {
    Builder b;
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    // Texture v runs up the quad.
    auto& v = b.data.vertices;
    v[0].u = 0, v[0].v = 0, v[1].u = 0, v[1].v = 1, v[2].u = 1, v[2].v = 1, v[3].u = 1, v[3].v = 0;
    b.EndPart();
    return std::move(b.data);
}

}  // namespace

bool MeshKindNamed(std::string_view name, MeshKind& out) {
    static const std::pair<std::string_view, MeshKind> names[] = {
        {"box", MeshKind::Box},         {"sphere", MeshKind::Sphere}, {"cylinder", MeshKind::Cylinder},
        {"capsule", MeshKind::Capsule}, {"cone", MeshKind::Cone},     {"torus", MeshKind::Torus},
        {"gem", MeshKind::Gem}};
    for (auto& [n, k] : names)
        if (n == name) return out = k, true;
    return false;
}

bool HasCoarseMesh(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule ||
           kind == MeshKind::Cone || kind == MeshKind::Torus;
}

int MeshPartCount(MeshKind kind) { return kind == MeshKind::Box ? 2 : 1; }

MeshData BuildMesh(MeshKind kind, int detail) {
    const Detail& d = kDetails[std::clamp(detail, 0, kMeshDetails - 1)];
    switch (kind) {
        case MeshKind::Box: return Box();
        case MeshKind::Sphere: return Sphere(d);
        case MeshKind::Cylinder: return Cylinder(d);
        case MeshKind::Capsule: return Capsule(d);
        case MeshKind::Cone: return Cone(d);
        case MeshKind::Torus: return Torus(d);
        case MeshKind::Gem: return Gem();
        case MeshKind::Quad: return QuadMesh();
    }
    return Box();
}

}  // namespace engine
