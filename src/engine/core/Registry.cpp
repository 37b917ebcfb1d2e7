/*
 * Keeps one process-wide table of classes by name and a list of shared static fields, and turns
 * field values into text. The free functions in the platform namespace forward to that table, so
 * registering code needs no engine header. Fields and operations are appended to a ClassInfo
 * before it is handed over, because registration moves the whole record in. Lookups return
 * pointers into the stored records, or nullptr when nothing matches.
 */
#include "engine/core/Registry.h"

#include <cstdio>

namespace engine {

Registry& Registry::Instance() {
    // Built on the first call, so static initialisers in other source files can register whatever
    // order they run in.
    static Registry registry;
    return registry;
}

void Registry::Add(platform::ClassInfo info) {
    // The key needs its own copy, since info is moved into the map as the value. Registering a
    // name again overwrites the record in place, so pointers to it, such as a component's class_,
    // keep their address.
    std::string name = info.name;
    classes_.insert_or_assign(std::move(name), std::move(info));
}

// Growth of the vector can move the entries, so a pointer from FindStatic holds only until the
// next registration.
void Registry::AddStatic(platform::StaticInfo info) { statics_.push_back(std::move(info)); }

const platform::ClassInfo* Registry::Find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

const platform::StaticInfo* Registry::FindStatic(std::string_view className, std::string_view field) const {
    for (auto& s : statics_)
        if (s.className == className && s.name == field) return &s;
    return nullptr;
}

void Registry::RestoreStatics() const {
    // Runs in registration order through each setter; the registry itself does not change.
    for (auto& s : statics_) s.set(s.initial);
}

namespace {
std::string Num(float f) {
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
std::string Vec(const platform::Vec3& v) { return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }
std::string Col(const platform::Color& c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a); }
std::string Obj(const platform::ObjectRef& r) {
    auto* o = r.Get();
    return o ? o->Path() : "none";
}
template <class T, class F>
std::string Join(const std::vector<T>& v, F f) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Separator goes before every element but the first, so an empty array gives "" and two
        // vectors give "1 0 0,0 1 0".
        if (i) out += ',';
        out += f(v[i]);
    }
    return out;
}
}  // namespace

std::string FormatValue(const platform::Value& value) {
    using namespace platform;
    // std::visit needs a callable overload for every alternative of Value, so a new alternative
    // needs its text form here.
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Num(f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& v) const { return Vec(v); }
        std::string operator()(const Color& c) const { return Col(c); }
        std::string operator()(const ObjectRef& r) const { return Obj(r); }
        std::string operator()(const std::vector<int>& v) const {
            return Join(v, [](int i) { return std::to_string(i); });
        }
        std::string operator()(const std::vector<float>& v) const { return Join(v, Num); }
        std::string operator()(const std::vector<bool>& v) const {
            return Join(v, [](bool b) { return std::string(b ? "true" : "false"); });
        }
        std::string operator()(const std::vector<std::string>& v) const {
            return Join(v, [](const std::string& s) { return s; });
        }
        std::string operator()(const std::vector<Vec3>& v) const { return Join(v, Vec); }
        std::string operator()(const std::vector<Color>& v) const { return Join(v, Col); }
        std::string operator()(const std::vector<ObjectRef>& v) const { return Join(v, Obj); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace engine

namespace platform {

void RegisterClass(ClassInfo info) { engine::Registry::Instance().Add(std::move(info)); }
void RegisterStatic(StaticInfo info) { engine::Registry::Instance().AddStatic(std::move(info)); }
const ClassInfo* FindClass(std::string_view name) { return engine::Registry::Instance().Find(name); }

void AddField(ClassInfo& info, const char* name, FieldKind kind, Access access, ErasedMember member,
              Value (*getter)(const Component&, ErasedMember), void (*setter)(Component&, ErasedMember, const Value&)) {
    info.fields.push_back(FieldInfo{name, kind, access, member, getter, setter});
}

void AddOperation(ClassInfo& info, OperationInfo operation) { info.operations.push_back(std::move(operation)); }

const FieldInfo* ClassInfo::Field(std::string_view n) const {
    // Linear search in the order of AddField calls; the first match wins.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// World::SendMessage looks up its receivers here and skips a behaviour on nullptr.
const OperationInfo* ClassInfo::Operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

}  // namespace platform
