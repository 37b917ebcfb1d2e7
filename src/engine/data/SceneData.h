#pragma once
// Scenes and templates from JSON: read and checked in full first (so a bad file changes
// nothing), then built into the world.
//
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": CLASS, FIELD: VALUE, ...}], "children": [...]}, or
// {"template": "Fbx/S01", ...} to place a copy of a template with the given overrides.
// A scene file: {"objects": [...], "settings": {...}}; a template file: one object.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace engine {

class World;
class ResourceStore;

struct ComponentDesc {
    const platform::ClassInfo* cls = nullptr;
    std::vector<std::pair<const platform::FieldInfo*, platform::Value>> values;
    // Object and component fields hold paths until the objects exist.
    std::vector<std::pair<const platform::FieldInfo*, std::vector<std::string>>> paths;
};

struct ObjectDesc {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    bool active = true;
    std::optional<platform::Vec3> position, rotation, scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct SceneDesc {
    std::string file;
    std::vector<ObjectDesc> objects;
    nlohmann::json settings = nlohmann::json::object();
};

class SceneData {
public:
    explicit SceneData(const ResourceStore& store) : store_(store) {}

    /// Reads and checks the scene NAME (assets/scenes/NAME.json); errors are logged, naming the place.
    std::optional<SceneDesc> LoadScene(std::string_view name);
    /// Reads and checks the template at a resource path; cached for the run.
    const ObjectDesc* LoadTemplate(std::string_view path);

    /// Builds a scene's objects as roots and runs their creation hooks.
    void BuildScene(World& world, const SceneDesc& scene);
    /// Builds one copy of a template under `parent` at a world pose and runs its creation hooks.
    platform::GameObject* BuildTemplate(World& world, const ObjectDesc& desc, std::string_view file,
                                        platform::GameObject* parent, const platform::Vec3& position,
                                        const platform::Quat& rotation);

private:
    struct Pending {
        platform::ObjectRef owner;
        platform::Component* component;
        const platform::FieldInfo* field;
        std::vector<std::string> paths;
        platform::ObjectRef root;
    };
    bool ReadObject(const nlohmann::json& j, const std::string& file, const std::string& where, ObjectDesc& out,
                    int depth);
    bool ReadComponent(const nlohmann::json& j, const std::string& file, const std::string& where,
                       ComponentDesc& out);
    platform::GameObject* Build(World& world, const ObjectDesc& desc, platform::GameObject* parent,
                                std::vector<Pending>& pending, platform::ObjectRef root);
    void ResolvePaths(World& world, std::vector<Pending>& pending, const std::string& file);

    const ResourceStore& store_;
    std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>> templates_;
    std::vector<std::string> loadingTemplates_;
};

}  // namespace engine
