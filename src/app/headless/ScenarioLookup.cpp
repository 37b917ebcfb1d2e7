/*
 * Splits CLASS.MEMBER words and searches the world's object trees, parents before children, for a
 * component by its exact class name.
 */
#include "app/headless/ScenarioLookup.h"

#include <functional>

namespace app {

std::pair<std::string, std::string> ClassMember(const std::string& word) {
    std::size_t dot = word.find('.');
    // Splits at the first dot; without one, the whole word is the class and the member is empty.
    return {word.substr(0, dot), dot == std::string::npos ? "" : word.substr(dot + 1)};
}

platform::Component* FirstOfClass(engine::World& world, const std::string& cls, bool activeOnly) {
    platform::Component* fallback = nullptr;
    std::function<platform::Component*(platform::GameObject*)> walk = [&](platform::GameObject* o) -> platform::Component* {
        for (auto& c : o->Components()) {
            if (c->TypeName() != cls) continue;
            if (o->ActiveInHierarchy()) return c.get();
            // Only remembered: an active match further on still wins.
            if (!fallback) fallback = c.get();
        }
        for (auto* child : o->Children())
            if (auto* c = walk(child)) return c;
        return nullptr;
    };
    for (auto* root : world.Roots())
        if (auto* c = walk(root)) return c;
    return activeOnly ? nullptr : fallback;
}

}  // namespace app
