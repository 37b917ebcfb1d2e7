#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace {

using engine::MeshKind;
using platform::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

struct Case {
    const char* name;
    MeshKind kind;
    float volume;  // of the ideal shape; the built one may be a little less
    int parts;
};

const Case kCases[] = {
    {"box", MeshKind::Box, 1.0f, 2},
    {"sphere", MeshKind::Sphere, kPi / 6, 1},
    {"cylinder", MeshKind::Cylinder, kPi / 4, 1},
    {"capsule", MeshKind::Capsule, kPi * 0.0625f * 0.5f + 4.0f / 3 * kPi * 0.015625f, 1},
    {"cone", MeshKind::Cone, kPi * 0.25f / 3, 1},
    {"torus", MeshKind::Torus, 2 * kPi * kPi * 0.35f * 0.15f * 0.15f, 1},
    {"gem", MeshKind::Gem, 0, 1},
};

// Positions welded to a grid, so that seams with split normals or texture coordinates count as one.
std::tuple<long, long, long> Key(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

class MeshTest : public testing::TestWithParam<std::tuple<Case, int>> {};

// The coarser levels, drawn for far pieces, must be as sound as the finest, and lighter.
TEST_P(MeshTest, IsAClosedOutwardShapeInsideTheUnitCube) {
    const auto& [c, detail] = GetParam();
    MeshKind kind;
    ASSERT_TRUE(engine::MeshKindNamed(c.name, kind));
    EXPECT_EQ(kind, c.kind);
    engine::MeshData m = engine::BuildMesh(c.kind, detail);
    if (detail > 0 && engine::HasCoarseMesh(c.kind)) {
        EXPECT_LT(m.indices.size(), engine::BuildMesh(c.kind, detail - 1).indices.size());
    }
    ASSERT_GT(m.vertices.size(), 3u);
    ASSERT_GT(m.indices.size(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(static_cast<int>(m.parts.size()), c.parts);
    EXPECT_EQ(engine::MeshPartCount(c.kind), c.parts);
    uint32_t covered = 0;
    for (auto& p : m.parts) {
        EXPECT_EQ(p.first, covered);
        covered += p.count;
    }
    EXPECT_EQ(covered, m.indices.size());

    for (auto& v : m.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
        for (float x : {v.position.x, v.position.y, v.position.z}) EXPECT_LE(std::fabs(x), 0.5f + 1e-5f);
    }

    // Closed: every welded edge is used once in each direction. Outward: the enclosed volume
    // is positive and each face agrees with its vertices' normals.
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    double volume = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices.at(m.indices[i]);
        const auto& b = m.vertices.at(m.indices[i + 1]);
        const auto& d = m.vertices.at(m.indices[i + 2]);
        Vec3 face = Cross(b.position - a.position, d.position - a.position);
        EXPECT_GT(Dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        volume += Dot(a.position, Cross(b.position, d.position)) / 6.0;
        for (auto [p, q] : {std::pair{&a, &b}, std::pair{&b, &d}, std::pair{&d, &a}}) {
            ++edges[{Key(p->position), Key(q->position)}];
            --edges[{Key(q->position), Key(p->position)}];
        }
    }
    for (auto& [edge, balance] : edges) ASSERT_EQ(balance, 0) << c.name << " has an open or doubled edge";
    EXPECT_GT(volume, 0.0);
    if (c.volume > 0) {
        EXPECT_LE(volume, c.volume * 1.001);
        // The coarsest sphere is an octahedron, a third of the ball; it is drawn a few pixels across.
        static constexpr double kLeast[engine::kMeshDetails] = {0.93, 0.75, 0.5, 0.5, 0.3};
        EXPECT_GE(volume, c.volume * kLeast[detail]);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshTest, testing::Combine(testing::ValuesIn(kCases), testing::Range(0, engine::kMeshDetails)),
                         [](const testing::TestParamInfo<std::tuple<Case, int>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_detail" + std::to_string(std::get<1>(i.param));
                         });

TEST(MeshNames, UnknownNameIsRefused) {
    MeshKind kind = MeshKind::Sphere;
    EXPECT_FALSE(engine::MeshKindNamed("teapot", kind));
    EXPECT_FALSE(engine::MeshKindNamed("Box", kind));
    EXPECT_EQ(kind, MeshKind::Sphere);
}

}  // namespace
