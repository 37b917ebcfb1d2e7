#pragma once
// Pieces are built of several parts, each with its own renderer: "the piece's renderer" of the
// movers and status animations is all of them, so a hidden piece shows no part.

#include <cmath>
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace pieces {

/// Switches every mesh renderer of `piece` and its parts on or off.
inline void ShowRenderers(platform::GameObject& piece, bool on) {
    if (auto* r = piece.GetComponent<platform::MeshRenderer>()) r->SetEnabled(on);
    for (auto* child : piece.Children()) ShowRenderers(*child, on);
}

/// "" when `v` is a finite number, else why the named field cannot be used.
inline std::string FiniteField(const char* name, float v) {
    return std::isfinite(v) ? std::string() : std::string(name) + " must be a finite number";
}
inline std::string FiniteField(const char* name, const platform::Vec3& v) {
    return platform::AllFinite(v) ? std::string() : std::string(name) + " must be finite";
}
/// The first problem of several ("" when none).
template <class... S>
std::string FirstProblem(const S&... problems) {
    std::string out;
    ((out = out.empty() ? problems : out), ...);
    return out;
}

/// Lerp of two points with the factor limited to 0 to 1.
inline platform::Vec3 LerpClamped(const platform::Vec3& a, const platform::Vec3& b, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return a + (b - a) * t;
}

}  // namespace pieces
