/*
 * Turns JSON text into a checked description tree first and into world objects second. ReadObject
 * walks the JSON recursively, with ReadComponent sorting fields into ready values and unresolved
 * paths, and LoadTemplate supplying cached descriptions that placed copies start from. LoadScene
 * hands out a description only if nothing in it stopped the load, so the building half needs no
 * checks of JSON shape. Build then creates objects parents first and queues path fields in a
 * Pending list, ResolvePaths turns those into references once the tree exists, and activation
 * comes last, so creation hooks run with fields and references already set.
 */
#include "engine/data/SceneData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/data/JsonText.h"
#include "engine/resources/ResourceStore.h"
#include "platform/log.h"

namespace engine {
namespace {
using nlohmann::json;
using platform::FieldKind;
using platform::Value;

// Both size limits are inclusive. Elements must be JSON numbers, so true, null or "1" makes the
// array fail as a whole.
bool IsVector(const json& j, std::size_t minSize, std::size_t maxSize) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    return std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
}

// A JSON number as a float: one beyond the float range reads as an infinity (a plain cast
// would be undefined), so that the class's own check can name the field.
float ToFloat(const json& j) {
    // Integers convert here too, so 3 and 3.0 give the same float. For example, 1e39 fits a double
    // but exceeds the float maximum of about 3.4e38, so it comes back as +infinity.
    double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max())
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// A third number is optional: [4, 5] reads as (4, 5, 0). Components may be infinite after ToFloat,
// so a caller that needs finite ones has to test for it, as ReadObject does.
std::optional<platform::Vec3> ReadVec3(const json& j) {
    if (!IsVector(j, 2, 3)) return std::nullopt;
    return platform::Vec3{ToFloat(j[0]), ToFloat(j[1]), j.size() > 2 ? ToFloat(j[2]) : 0.0f};
}

// Without a fourth number alpha is 1, so [1, 0, 0] is opaque red. The components are not held to a
// range here.
std::optional<platform::Color> ReadColor(const json& j) {
    if (!IsVector(j, 3, 4)) return std::nullopt;
    return platform::Color{ToFloat(j[0]), ToFloat(j[1]), ToFloat(j[2]), j.size() > 3 ? ToFloat(j[3]) : 1.0f};
}

// The parser stores 3.0 as a floating-point number, so it is refused although its value is whole.
// The range is tested on the wide type before narrowing: 2147483648 gives none instead of
// wrapping.
std::optional<int> ReadInt(const json& j) {
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    return std::nullopt;
}

// Converts one scalar of `kind`; none when the JSON has the wrong shape.
std::optional<Value> Scalar(FieldKind kind, const json& j) {
    // Matching is strict apart from Float, which takes integers as well; Bool does not take 0 or
    // 1. Reference kinds would end in the default, but ReadComponent handles them before it gets
    // to Convert.
    switch (kind) {
        case FieldKind::Int:
            if (auto i = ReadInt(j)) return Value(*i);
            return std::nullopt;
        case FieldKind::Float:
            if (j.is_number()) return Value(ToFloat(j));
            return std::nullopt;
        case FieldKind::Bool:
            if (j.is_boolean()) return Value(j.get<bool>());
            return std::nullopt;
        case FieldKind::String:
            if (j.is_string()) return Value(j.get<std::string>());
            return std::nullopt;
        case FieldKind::Vec3:
            if (auto v = ReadVec3(j)) return Value(*v);
            return std::nullopt;
        case FieldKind::Color:
            if (auto c = ReadColor(j)) return Value(*c);
            return std::nullopt;
        default: return std::nullopt;
    }
}

// T must be the type Scalar stores for `element`, or std::get fails. One bad element refuses the
// whole list, since skipping it would shift the later ones; an empty list is valid and gives an
// empty vector.
template <class T>
std::optional<Value> ArrayOf(FieldKind element, const json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> out;
    for (auto& e : j) {
        auto v = Scalar(element, e);
        if (!v) return std::nullopt;
        out.push_back(std::get<T>(*v));
    }
    return Value(std::move(out));
}

// Each array kind is paired here with its element type and element kind. A new array kind needs a
// case of its own, otherwise it falls to Scalar and is refused whatever the JSON holds.
std::optional<Value> Convert(FieldKind kind, const json& j) {
    switch (kind) {
        case FieldKind::IntArray: return ArrayOf<int>(FieldKind::Int, j);
        case FieldKind::FloatArray: return ArrayOf<float>(FieldKind::Float, j);
        case FieldKind::BoolArray: return ArrayOf<bool>(FieldKind::Bool, j);
        case FieldKind::StringArray: return ArrayOf<std::string>(FieldKind::String, j);
        case FieldKind::Vec3Array: return ArrayOf<platform::Vec3>(FieldKind::Vec3, j);
        case FieldKind::ColorArray: return ArrayOf<platform::Color>(FieldKind::Color, j);
        default: return Scalar(kind, j);
    }
}

// The text completes the sentence "field ... must be ...", so each entry has to read as a noun
// phrase.
const char* KindName(FieldKind k) {
    switch (k) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        case FieldKind::Vec3: return "[x, y, z]";
        case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
        case FieldKind::Object:
        case FieldKind::Component: return "an object path or null";
        case FieldKind::ObjectArray: return "a list of object paths";
        default: return "a list";
    }
}

// What the class's own check says of these field values; only the bad component is dropped,
// so the rest of the object still builds.
std::string Problem(const ComponentDesc& cd) {
    // An empty result means no problem, which is also the answer for a class that has no check.
    if (!cd.cls->check) return {};
    // The check needs a real component, so a temporary one is filled and destroyed on return. Only
    // `values` are set on it: paths have no objects yet, so the check sees reference fields as
    // create() left them.
    std::unique_ptr<platform::Component> probe = cd.cls->create();
    for (auto& [field, value] : cd.values) field->set(*probe, value);
    return cd.cls->Problem(*probe);
}

// Only logs; whether the error stops the load is up to the caller's return value. `where` is the
// slash-separated path of the object, such as "Level/Door".
void Fail(const std::string& file, const std::string& where, const std::string& what) {
    platform::LogError(file + ": object '" + where + "': " + what);
}

// Has to stay in step with the keys ReadObject reads: a key handled there but absent here would
// still be reported as unknown and make the object fail.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                              "scale", "components", "children", "template"};
}  // namespace

// Carries on after a bad field so that one run reports as many errors as possible. On false, `out`
// may be partly filled and must be dropped, as ReadObject does.
bool SceneData::ReadComponent(const json& j, const std::string& file, const std::string& where,
                              ComponentDesc& out) {
    // The order of the tests matters: indexing a const JSON object with a key it lacks is
    // undefined, so contains() has to come first.
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        Fail(file, where, "a component needs a \"type\"");
        return false;
    }
    std::string type = j["type"].get<std::string>();
    out.cls = platform::FindClass(type);
    if (!out.cls) {
        Fail(file, where, "unknown component type '" + type + "'");
        return false;
    }
    bool ok = true;
    // nlohmann::json keeps object keys sorted, so fields are collected, and later set, in key
    // order and not in the order they have in the file.
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        const platform::FieldInfo* f = out.cls->Field(key);
        if (!f) {
            // An engine part (a widget, a collider) shows without the property; a behaviour's
            // data is the game's own and a wrong name there stops the load.
            Fail(file, where, "unknown field '" + key + "' of " + type + (out.cls->behaviour ? "" : "; left out"));
            if (out.cls->behaviour) ok = false;
            continue;
        }
        if (f->access != platform::Access::Public) {
            Fail(file, where, "field '" + key + "' of " + type + " is private and cannot be set from data");
            ok = false;
            continue;
        }
        if (f->kind == FieldKind::Object || f->kind == FieldKind::Component) {
            // Null queues nothing, so the field keeps the value the new component starts with.
            if (value.is_null()) continue;
            if (!value.is_string()) {
                Fail(file, where, "field '" + key + "' of " + type + " must be " + KindName(f->kind));
                ok = false;
                continue;
            }
            // A single reference is stored as a list of one, so ResolvePaths can treat it and
            // object lists alike.
            out.paths.push_back({f, {value.get<std::string>()}});
            continue;
        }
        if (f->kind == FieldKind::ObjectArray) {
            std::vector<std::string> paths;
            bool shape = value.is_array();
            if (shape)
                for (auto& e : value) {
                    // A null element becomes an empty path to hold its place: ["A", null, "B"]
                    // yields three references with the middle one empty.
                    if (e.is_string()) paths.push_back(e.get<std::string>());
                    else if (e.is_null()) paths.emplace_back();
                    else shape = false;
                }
            if (!shape) {
                Fail(file, where, "field '" + key + "' of " + type + " must be " + KindName(f->kind));
                ok = false;
                continue;
            }
            out.paths.push_back({f, std::move(paths)});
            continue;
        }
        auto v = Convert(f->kind, value);
        if (!v) {
            Fail(file, where, "field '" + key + "' of " + type + " must be " + KindName(f->kind));
            ok = false;
            continue;
        }
        out.values.push_back({f, std::move(*v)});
    }
    return ok;
}

// Fills `out` in layers: the template's copy first, then the keys of `j` over it, so an absent key
// keeps the template's value. `whereIn` is the parent's path, empty for a top object. False means
// the caller must not use `out`, though reading goes on past many errors to report them together.
bool SceneData::ReadObject(const json& j, const std::string& file, const std::string& whereIn, ObjectDesc& out,
                           int depth) {
    if (!j.is_object()) {
        Fail(file, whereIn, "an object must be a JSON object");
        return false;
    }
    // The top object has depth 0, so 65 levels pass and the next is refused. A template file
    // starts again at 0, so its own levels do not count towards those of the object that places
    // it.
    if (depth > 64) {
        Fail(file, whereIn, "objects nested too deeply");
        return false;
    }
    bool ok = true;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            Fail(file, whereIn, "\"template\" must be a resource path");
            return false;
        }
        const ObjectDesc* t = LoadTemplate(j["template"].get<std::string>());
        if (!t) {
            Fail(file, whereIn, "template '" + j["template"].get<std::string>() + "' cannot be used");
            return false;
        }
        // A deep copy, because the overrides below must not reach the cached template. It replaces
        // the name too, which is why a placed copy may leave "name" out. Components and children
        // listed in `j` are later appended to the template's, not merged with them.
        out = *t;
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            Fail(file, whereIn, "\"name\" must be a string");
            return false;
        }
        out.name = j["name"].get<std::string>();
    }
    // Built only once the name is settled, so that later messages name the object itself: "Level"
    // and "Door" give "Level/Door". Errors above this point can name only the parent.
    std::string where = whereIn.empty() ? out.name : whereIn + "/" + out.name;
    for (auto& [key, value] : j.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            Fail(file, where, "unknown key '" + key + "'");
            ok = false;
        }
    }
    if (out.name.empty()) {
        Fail(file, where, "an object needs a \"name\"");
        ok = false;
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) out.tag = j["tag"].get<std::string>();
        else Fail(file, where, "\"tag\" must be a string"), ok = false;
    }
    if (j.contains("layer")) {
        auto l = ReadInt(j["layer"]);
        // An override outside 0 to 31 fails the object; the template's layer is not used as a
        // fallback.
        if (l && *l >= 0 && *l <= 31) out.layer = *l;
        else Fail(file, where, "\"layer\" must be an integer 0 to 31"), ok = false;
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean()) out.active = j["active"].get<bool>();
        else Fail(file, where, "\"active\" must be true or false"), ok = false;
    }
    // Each slot is an optional left unset when neither template nor object gives it, and Build
    // then does not touch that part of the transform. No class check covers these fields, so the
    // infinity ToFloat makes of 1e39 is refused here.
    for (auto [key, slot] : {std::pair{"position", &out.position}, std::pair{"rotation", &out.rotation},
                             std::pair{"scale", &out.scale}}) {
        if (!j.contains(key)) continue;
        auto v = ReadVec3(j[key]);
        if (v && std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)) *slot = v;
        else Fail(file, where, std::string("\"") + key + "\" must be [x, y, z]"), ok = false;
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            Fail(file, where, "\"components\" must be a list");
            ok = false;
        } else {
            for (auto& c : j["components"]) {
                ComponentDesc cd;
                // Two grades of error: a component that cannot be read fails the object and with
                // it the load, while one that its class's check rejects is logged and left out,
                // and the object stays valid.
                if (!ReadComponent(c, file, where, cd)) ok = false;
                else if (std::string why = Problem(cd); !why.empty())
                    Fail(file, where, cd.cls->name + ": " + why + "; left out");
                else out.components.push_back(std::move(cd));
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            Fail(file, where, "\"children\" must be a list");
            ok = false;
        } else {
            for (auto& c : j["children"]) {
                ObjectDesc child;
                // A failed child makes this object fail as well, but its siblings are still read
                // so that their errors are logged in the same run.
                if (ReadObject(c, file, where, child, depth + 1)) out.children.push_back(std::move(child));
                else ok = false;
            }
        }
    }
    return ok;
}

// Nothing here touches the world, so a failed load leaves the running scene as it was.
std::optional<SceneDesc> SceneData::LoadScene(std::string_view name) {
    std::string path = "scenes/" + std::string(name);
    std::string file = store_.FileName(path, ".json");
    auto text = store_.Read(path, ".json", false);
    if (!text) {
        platform::LogError("scene '" + std::string(name) + "' not found: " + file);
        return std::nullopt;
    }
    auto j = ParseJson(*text, file);
    if (!j) return std::nullopt;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        platform::LogError(file + ": a scene needs an \"objects\" list");
        return std::nullopt;
    }
    SceneDesc scene;
    scene.file = file;
    bool ok = true;
    for (auto& [key, value] : j->items()) {
        if (key != "objects" && key != "settings") {
            platform::LogError(file + ": unknown key '" + key + "'");
            ok = false;
        }
    }
    if (j->contains("settings")) {
        // Moving is fine because the tree is local and "settings" is not read again; "objects" is
        // a separate member and stays intact.
        if ((*j)["settings"].is_object()) scene.settings = std::move((*j)["settings"]);
        else platform::LogError(file + ": \"settings\" must be an object"), ok = false;
    }
    for (auto& o : (*j)["objects"]) {
        ObjectDesc d;
        if (ReadObject(o, file, "", d, 0)) scene.objects.push_back(std::move(d));
        else ok = false;
    }
    // Decided only at the end, after the remaining objects have had their errors logged.
    if (!ok) return std::nullopt;
    return scene;
}

// The returned pointer belongs to the cache and stays valid as long as this SceneData, since
// entries are never removed or replaced. Null means the template cannot be used.
const ObjectDesc* SceneData::LoadTemplate(std::string_view path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second.get();
    std::string file = store_.FileName(path, ".json");
    // The list holds the templates now being read, outermost first. If A places B and B places A,
    // the second request for A finds it here and fails, which ends the recursion and makes both
    // fail.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), path) != loadingTemplates_.end()) {
        platform::LogError(file + ": template contains itself");
        return nullptr;
    }
    auto text = store_.Read(path, ".json");
    if (!text) return nullptr;
    auto j = ParseJson(*text, file);
    if (!j) return nullptr;
    auto desc = std::make_unique<ObjectDesc>();
    std::string p(path);
    // The default name is the last part of the path: "Fbx/S01" gives "S01", and a path without a
    // slash is used whole. ReadObject may replace it.
    desc->name = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
    // Push and pop must stay paired around the read: a return between them would leave the path
    // listed, and later requests would be taken for self-containment.
    loadingTemplates_.push_back(p);
    bool ok = ReadObject(*j, file, "", *desc, 0);
    loadingTemplates_.pop_back();
    // A bad template is not cached, so every use reports it.
    if (!ok) return nullptr;
    return templates_.emplace(p, std::move(desc)).first->second.get();
}

// Creates an object before its children, who need it as parent. Paths are only queued, because
// their targets may not have been created yet.
platform::GameObject* SceneData::Build(World& world, const ObjectDesc& desc, platform::GameObject* parent,
                                       std::vector<Pending>& pending, platform::ObjectRef root) {
    platform::GameObject* o = world.NewObject(desc.name, parent);
    // Generation 0 marks an unset reference, so the outermost call makes its own object the root
    // and the recursion passes that on unchanged.
    if (!root.generation) root = o->Ref();
    if (desc.tag) o->SetTag(*desc.tag);
    if (desc.layer) o->SetLayer(*desc.layer);
    if (desc.position) o->SetLocalPosition(*desc.position);
    if (desc.rotation) o->SetLocalEulerAngles(*desc.rotation);
    if (desc.scale) o->SetLocalScale(*desc.scale);
    if (!desc.active) world.SetActiveSelfUnwired(o, false);
    for (auto& cd : desc.components) {
        platform::Component* c = world.AddComponent(o, *cd.cls, false);
        for (auto& [field, value] : cd.values) field->set(*c, value);
        // The owner is kept as a reference beside the raw component pointer, so ResolvePaths can
        // tell whether the object still exists before it uses the pointer.
        for (auto& [field, paths] : cd.paths) pending.push_back({o->Ref(), c, field, paths, root});
    }
    for (auto& child : desc.children) Build(world, child, o, pending, root);
    return o;
}

// Must run after the whole tree is built, so that a path can name an object that comes later in
// the file. An unresolved path is logged and becomes an empty reference; it does not undo the
// build.
void SceneData::ResolvePaths(World& world, std::vector<Pending>& pending, const std::string& file) {
    for (auto& p : pending) {
        platform::GameObject* owner = world.Resolve(p.owner);
        if (!owner) continue;
        std::vector<platform::ObjectRef> refs;
        for (auto& path : p.paths) {
            platform::GameObject* target = nullptr;
            // An empty path stands for a deliberate null and gives an empty reference without an
            // error.
            if (!path.empty()) {
                // Paths in a template look inside the copy first, then in the scene.
                platform::GameObject* root = world.Resolve(p.root);
                // "." names the root whatever it is called. With "Door" inside the copy and
                // another "Door" elsewhere in the scene, the copy's own is found first.
                if (root && (path == "." || path == root->Name())) target = root;
                if (!target && root) target = root->FindChild(path);
                if (!target) target = world.FindAny(path);
                if (!target)
                    Fail(file, owner->Path(), "field '" + p.field->name + "': no object at '" + path + "'");
            }
            // Pushed even without a target, so list elements keep their positions.
            refs.push_back(target ? target->Ref() : platform::ObjectRef{});
        }
        // Component fields take the single-reference branch too and are given the target object's
        // reference.
        if (p.field->kind == FieldKind::ObjectArray) p.field->set(*p.component, Value(refs));
        else p.field->set(*p.component, Value(refs.empty() ? platform::ObjectRef{} : refs.front()));
    }
}

void SceneData::BuildScene(World& world, const SceneDesc& scene) {
    std::vector<Pending> pending;
    std::vector<platform::GameObject*> roots;
    // The empty reference makes each top object the root for its own paths. They share one pending
    // list, resolved after the last is built, so objects in different trees can refer to each
    // other.
    for (auto& d : scene.objects) roots.push_back(Build(world, d, nullptr, pending, {}));
    ResolvePaths(world, pending, scene.file);
    // Comes last so that creation hooks in one tree can already follow references into another.
    world.ActivateAll(roots);
}

platform::GameObject* SceneData::BuildTemplate(World& world, const ObjectDesc& desc, std::string_view file,
                                               platform::GameObject* parent, const platform::Vec3& position,
                                               const platform::Quat& rotation) {
    std::vector<Pending> pending;
    // The root is left empty even when there is a parent, so paths are searched from the copy and
    // not from the object it hangs under.
    platform::GameObject* o = Build(world, desc, parent, pending, {});
    o->SetName(desc.name + "(Clone)");
    // Set after Build, so the given world pose replaces the position and rotation from the
    // template, while its scale stays. It also precedes activation, so creation hooks see the
    // final pose.
    o->SetPosition(position);
    o->SetRotation(rotation);
    ResolvePaths(world, pending, std::string(file));
    world.ActivateAll({o});
    return o;
}

}  // namespace engine
