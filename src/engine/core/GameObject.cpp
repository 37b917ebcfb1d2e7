// platform::GameObject and the scene free functions, served by the current World.

#include <cmath>

#include "engine/core/World.h"
#include "platform/assert.h"
#include "platform/log.h"

namespace platform {
namespace {
engine::World& W() {
    engine::World* world = engine::World::Current();
    GLEANER_ASSERT(world != nullptr);  // a scene call before Engine::Boot or after the engine went
    return *world;
}

// A zero scale has no inverse; returning 0 collapses that axis instead of spreading infinities
// through the pose.
float SafeInverse(float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; }
}  // namespace

// Unlike W(), accepts a missing world, so a reference resolved after the engine is gone gives
// nullptr.
GameObject* ObjectRef::Get() const {
    auto* w = engine::World::Current();
    return w ? w->Resolve(*this) : nullptr;
}

GameObject::~GameObject() = default;

const std::string& Component::TypeName() const {
    static const std::string unknown = "?";
    return class_ ? class_->name : unknown;
}

// OnDisable runs only for a live, created behaviour on an active object whose class has the hook;
// switching on calls nothing here. The flag changes first, so a repeated SetEnabled(false) from
// inside the hook returns at once.
void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    auto* b = dynamic_cast<Behaviour*>(this);
    if (b && !on && live_ && created_ && owner_->ActiveInHierarchy() && (class_->hooks & kHookDisable))
        b->OnDisable();
}

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    W().OnActiveChanged(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walks up from the new parent, so the object itself is refused as well as its descendants. A
    // cycle would make Position, Rotation and Path recurse without end.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            LogError("SetParent: '" + Path() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // The world pose must be read before parent_ changes, as it is derived through the parent.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    GameObject* old = parent_;
    parent_ = parent;
    W().OnParentChanged(this, old);
    // Without keepWorldPose the local values stay and the object moves with its new parent. With
    // it they are recomputed: world x 14 under an unrotated parent at 10 with scale 2 becomes
    // local 2, and world scale 3 becomes 1.5.
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? parent_->Rotation().Inverse() * rot : rot;
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        localScale_ = {scale.x * SafeInverse(ps.x), scale.y * SafeInverse(ps.y), scale.z * SafeInverse(ps.z)};
    }
    ChangedTransform();
}

// Descends one name at a time, skipping empty segments, so "a//b" equals "a/b". The first child of
// a matching name is taken with no backtracking to a namesake. An empty path gives nullptr, not
// this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* c : at->children_)
            if (!c->removed_ && c->name_ == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// World poses are derived from the ancestors, so a change here moves the whole subtree and every
// component in it is told.
void GameObject::ChangedTransform() {
    for (auto& c : components_) c->OnTransformChanged();
    for (auto* child : children_) child->ChangedTransform();
}

// A set that changes nothing tells nobody: a piece that holds its place every frame must not
// keep waking its body in the physics.
void GameObject::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    ChangedTransform();
}

// Normalizing keeps repeated turns from drifting off unit length. Unlike position and scale, there
// is no equality check, so each call notifies.
void GameObject::SetLocalRotation(const Quat& q) {
    localRotation_ = q.Normalized();
    ChangedTransform();
}

void GameObject::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    ChangedTransform();
}

Vec3 GameObject::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// Compared in local space, after conversion, since the local position is what is stored.
void GameObject::SetPosition(const Vec3& p) {
    Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (local == localPosition_) return;
    localPosition_ = local;
    ChangedTransform();
}

Quat GameObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// World rotation is parent * local, so the parent's inverse goes on the left.
void GameObject::SetRotation(const Quat& q) {
    localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
    ChangedTransform();
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate for a rotated
// child under an unevenly scaled parent.
Vec3 GameObject::LossyScale() const {
    return parent_ ? parent_->LossyScale().Scaled(localScale_) : localScale_;
}

// In Self space the delta is turned to the object's axes but not scaled, so its length stays in
// world units.
void GameObject::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void GameObject::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat turn = Quat::FromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * Rotation());
}

// Scales, rotates, then moves, and repeats up the chain: with scale 2 and no rotation at x = 10,
// point 2 becomes 14.
Vec3 GameObject::TransformPoint(const Vec3& p) const {
    Vec3 q = localPosition_ + localRotation_ * localScale_.Scaled(p);
    return parent_ ? parent_->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse, outermost parent first: 14 becomes 4, then 2. An axis with
// zero scale gives 0.
Vec3 GameObject::InverseTransformPoint(const Vec3& p) const {
    Vec3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vec3 r = localRotation_.Inverse() * (q - localPosition_);
    return {r.x * SafeInverse(localScale_.x), r.y * SafeInverse(localScale_.y), r.z * SafeInverse(localScale_.z)};
}

Component* GameObject::ComponentBySerial(uint64_t serial) const {
    for (auto& c : components_)
        if (c->serial_ == serial && c->live_) return c.get();
    return nullptr;
}

// An unregistered type name is logged and gives nullptr, so callers must check the result.
Component* GameObject::AddComponent(std::string_view typeName) {
    const ClassInfo* cls = FindClass(typeName);
    if (!cls) {
        LogError("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + Path() + "'");
        return nullptr;
    }
    return W().AddComponent(this, *cls, true);
}

GameObject* CreateObject(std::string name, GameObject* parent) {
    GameObject* o = W().NewObject(std::move(name), parent);
    W().Activate(o);
    return o;
}

GameObject* Find(std::string_view path) { return W().Find(path); }

namespace {
// Visits parents before children; an inactive or removed object hides its whole subtree. With
// `firstOnly`, `out` must start empty, because anything in it ends the search.
void CollectTagged(GameObject* o, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    if (!o->ActiveInHierarchy() || o->IsRemoved()) return;
    if (o->Tag() == tag) {
        out.push_back(o);
        if (firstOnly) return;
    }
    for (auto* c : o->Children()) {
        CollectTagged(c, tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

GameObject* FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto* r : W().Roots()) {
        CollectTagged(r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto* r : W().Roots()) CollectTagged(r, tag, out, false);
    return out;
}

void KeepAcrossLoads(GameObject* object) {
    if (object) W().Keep(object);
}

void SendMessage(GameObject* object, std::string_view name, int argument) { W().SendMessage(object, name, argument); }

std::vector<GameObject*> RootObjects() { return W().Roots(); }

namespace {
// Searches an object's own components before its children, depth first. The name must match
// exactly, so a base type's name does not find a derived one, and a disabled component still
// counts.
Component* FindTyped(GameObject* o, std::string_view typeName) {
    if (!o->ActiveInHierarchy() || o->IsRemoved()) return nullptr;
    for (auto& c : o->Components())
        if (c->TypeName() == typeName) return c.get();
    for (auto* child : o->Children())
        if (auto* c = FindTyped(child, typeName)) return c;
    return nullptr;
}
}  // namespace

Component* FindComponentOfType(std::string_view typeName) {
    for (auto* r : W().Roots())
        if (auto* c = FindTyped(r, typeName)) return c;
    return nullptr;
}

}  // namespace platform
