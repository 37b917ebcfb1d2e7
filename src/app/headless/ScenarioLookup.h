#pragma once
// How scenario commands find what they name: behaviours by class, members by CLASS.MEMBER.

#include <string>
#include <utility>

#include "engine/core/World.h"

namespace app {

/// "PlayScript.StarCount" as {"PlayScript", "StarCount"}; the shape has checked the dot.
std::pair<std::string, std::string> ClassMember(const std::string& word);

/// The first behaviour of a class: active ones first, then, unless `activeOnly`, any.
platform::Component* FirstOfClass(engine::World& world, const std::string& cls, bool activeOnly);

}  // namespace app
