#pragma once
// Shared by the piece behaviour tests: a board root with one piece on it, a field read by its
// registered name, and the movers' path given as data.

#include <gtest/gtest.h>

#include <string>

#include "play/TestWorld.h"
#include "platform/scene.h"

namespace piecetest {

/// A registered field of `c` as T (T{} when the field is missing or of another kind).
template <class T>
T Field(const platform::Component& c, const char* name) {
    const platform::ClassInfo* cls = platform::FindClass(c.TypeName());
    const platform::FieldInfo* f = cls ? cls->Field(name) : nullptr;
    EXPECT_NE(f, nullptr) << c.TypeName() << "." << name;
    if (!f) return T{};
    platform::Value v = f->get(c);
    auto* t = std::get_if<T>(&v);
    return t ? *t : T{};
}

/// Sets a registered field of `c` by name, as a template would.
template <class T>
void SetField(platform::Component& c, const char* name, T value) {
    const platform::FieldInfo* f = platform::FindClass(c.TypeName())->Field(name);
    ASSERT_NE(f, nullptr) << name;
    f->set(c, platform::Value(value));
}

/// A piece under "MjMastObj" at `local`, turned by `yaw` degrees.
inline platform::GameObject* MakePiece(TestWorld& w, platform::Vec3 local, float yaw = 0) {
    platform::GameObject* piece = w.Make("MjMastObj/B99");
    piece->SetLocalPosition(local);
    piece->SetLocalEulerAngles({0, yaw, 0});
    return piece;
}

/// The movers' path for the tests: a straight line 10 long along +z, 0.7 up.
inline void GiveStraightPath(TestWorld& w) {
    w.Engine().resources().OverrideText(
        "Paths/PathVLine",
        R"({"name": "PathVLine", "components": [{"type": "BezierPath", "points": [[0, 0.7, 0], [0, 0.7, 10]]}]})");
}

inline void ExpectAt(const platform::Vec3& a, const platform::Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace piecetest
