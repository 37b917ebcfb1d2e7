#pragma once
// The scene graph the game runs in: objects, transforms, components and behaviours,
// handles that outlive a call, the class registry that data files reach, lookup,
// removal, templates and messages by name.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/assert.h"
#include "platform/types.h"

namespace engine {
class World;
struct PlatformAccess;
}

namespace platform {

class GameObject;
class Component;
class Collider;
struct Collision;

/// A reference to an object that may be kept across frames; reads as none once the object is removed.
struct ObjectRef {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0: refers to nothing

    /// The object, or nullptr once it has been removed.
    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    bool operator==(const ObjectRef&) const = default;
};

/// A reference to a component that may be kept across frames; reads as none once it or its object is removed.
template <class T>
struct ComponentRef {
    ObjectRef object;
    uint64_t serial = 0;

    ComponentRef() = default;
    ComponentRef(T* c);  // NOLINT: a component converts to its handle
    /// The component, or nullptr once it or its object has been removed.
    T* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
};

/// Space of a translation or rotation.
enum class Space { Self, World };

/// Base of everything attached to an object: the engine's parts and the game's behaviours.
class Component {
public:
    virtual ~Component() = default;
    /// The object this component is attached to; valid for the component's whole life.
    GameObject& Object() const {
        GLEANER_ASSERT(owner_ != nullptr);  // made with new, not through AddComponent
        return *owner_;
    }
    /// Registered class name ("MakeCube", "BoxCollider").
    const std::string& TypeName() const;
    /// Whether this component takes part (a disabled behaviour gets no hooks).
    bool Enabled() const { return enabled_; }
    /// Switches the component on or off.
    void SetEnabled(bool on);
    /// Unique number for the process's lifetime; used by handles.
    uint64_t Serial() const { return serial_; }

private:
    friend class engine::World;
    friend class GameObject;
    // Engine notices, overridden by the engine's own components; behaviours use OnCreate and
    // OnDisable. Called after the owner became active or inactive in the hierarchy...
    virtual void OnActiveChanged(bool /*active*/) {}
    // ...and after code changed the owner's world transform.
    virtual void OnTransformChanged() {}
    GameObject* owner_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool live_ = false;     // attached and not yet removed
    bool created_ = false;  // OnCreate has run
    const struct ClassInfo* class_ = nullptr;
};

/// Base of the game's behaviours. Override only the hooks you need: the frame loop walks only
/// the behaviours whose class overrides a hook.
class Behaviour : public Component {
public:
    /// On creation, after the object and the data fields are set.
    virtual void OnCreate() {}
    /// Before the first OnFrame, on the first frame the object is active.
    virtual void OnFirstFrame() {}
    /// Every frame.
    virtual void OnFrame() {}
    /// Every fixed physics step (0.02 s), before the step.
    virtual void OnPhysicsStep() {}
    /// After every frame's OnFrame calls.
    virtual void OnAfterFrame() {}
    /// Every immediate-mode GUI pass.
    virtual void OnGui() {}
    /// A collider entered a trigger of this object, or this object's trigger.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// A collider left a trigger of this object, or this object's trigger.
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// A contact between two solid colliders began.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The behaviour or its object stopped being active.
    virtual void OnDisable() {}
};

/// A scene object. Owned by the engine; a pointer is valid until the end of the frame in which
/// the object is removed: keep an ObjectRef across frames.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    /// Renames the object (lookup by path sees the new name at once).
    void SetName(std::string name) { name_ = std::move(name); }
    /// The tag ("Untagged" when none was given).
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// Layer number 0 to 31.
    int Layer() const { return layer_; }
    /// Sets the layer, clamped to 0 to 31.
    void SetLayer(int layer);
    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and all its parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; children follow in the hierarchy.
    void SetActive(bool active);
    /// Whether the object is due to be removed at the end of the frame.
    bool IsRemoved() const { return removed_; }

    /// The parent, or nullptr for a root object.
    GameObject* Parent() const { return parent_; }
    /// Moves the object under `parent` (nullptr: a root), keeping its world pose when asked.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    /// Children in order.
    const std::vector<GameObject*>& Children() const { return children_; }
    /// The child at `path` ("A/B/C") below this object, inactive ones included; nullptr when none.
    GameObject* FindChild(std::string_view path) const;
    /// Path from the scene root, names joined by '/'.
    std::string Path() const;
    /// A handle to this object.
    ObjectRef Ref() const { return ref_; }

    /// Local position relative to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    /// Local rotation relative to the parent.
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    /// Local rotation as Euler degrees in [0, 360).
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    /// Sets the local rotation from Euler degrees.
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::FromEuler(e)); }
    /// Local scale.
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    /// World position.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    /// World rotation.
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    /// World rotation as Euler degrees in [0, 360).
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    /// Sets the world rotation from Euler degrees.
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::FromEuler(e)); }
    /// Scale of the object in the world (product of local scales; rotation ignored).
    Vec3 LossyScale() const;
    /// Own forward (+z), right (+x) and up (+y) axes in world space.
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    /// Moves by `delta`, along own axes (Self) or world axes.
    void Translate(const Vec3& delta, Space space = Space::Self);
    /// Turns by Euler degrees, about own axes (Self) or world axes.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    /// A point in this object's space to world space.
    Vec3 TransformPoint(const Vec3& p) const;
    /// A world point to this object's space.
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// A direction in this object's space to world space (rotation only).
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }

    /// Components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// First component of type T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// First component of type T on this object or below it (active objects only unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// The component with this serial number, or nullptr.
    Component* ComponentBySerial(uint64_t serial) const;
    /// Adds a component of a registered class by name; nullptr (and a log line) when unknown.
    Component* AddComponent(std::string_view typeName);
    /// Adds a component of registered class T.
    template <class T>
    T* AddComponent();

private:
    friend class engine::World;
    GameObject() = default;
    void Rewire(bool parentActive);
    void ChangedTransform();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool removed_ = false;
    bool kept_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    ObjectRef ref_;
    uint64_t serial_ = 0;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- Lookup, creation, removal, messages --------------------------------------------------

/// Creates an empty active object, a root or a child of `parent`.
GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
/// Creates a copy of the template at `templatePath` ("Fbx/S01") at a world pose; nullptr and a log line when missing.
GameObject* Instantiate(std::string_view templatePath, const Vec3& position = {}, const Quat& rotation = {},
                        GameObject* parent = nullptr);
/// The active object at `path` ("UiPanel/MenuPanel/Canvas/StartFlag"); nullptr when missing or inactive.
GameObject* Find(std::string_view path);
/// The first active object with this tag; nullptr when none.
GameObject* FindWithTag(std::string_view tag);
/// Every active object with this tag, in scene order.
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
/// Removes the object and its children at the end of this frame.
void Destroy(GameObject* object);
/// Removes the object and its children once `delaySeconds` of game time have passed.
void Destroy(GameObject* object, float delaySeconds);
/// Keeps the root object (and its children) across scene loads.
void KeepAcrossLoads(GameObject* object);
/// Calls the operation registered as `name` on every behaviour of `object`; no receiver is fine.
void SendMessage(GameObject* object, std::string_view name, int argument = 0);
/// Calls each listener "OBJECT/PATH:Class.Operation:INT" of an event hook on `owner`, as a
/// button's press does; a listener that names nothing is logged and skipped.
void InvokeListeners(const std::vector<std::string>& listeners, const GameObject& owner);
/// First active behaviour or component of registered class name `typeName`, or nullptr.
Component* FindComponentOfType(std::string_view typeName);
/// Every root object of the scene in order.
std::vector<GameObject*> RootObjects();

/// First active component of type T in the scene, or nullptr.
template <class T>
T* FindObjectOfType() {
    for (auto* root : RootObjects())
        if (auto* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

// ---- The class registry --------------------------------------------------------------------

/// What a registered field holds.
enum class FieldKind {
    Int, Float, Bool, String, Vec3, Color, Object, Component,
    IntArray, FloatArray, BoolArray, StringArray, Vec3Array, ColorArray, ObjectArray,
};

/// Public fields may be set from data; private ones are readable by tools and tests only.
enum class Access { Public, Private };

/// A field value as data and tools see it. Components are carried as their object.
using Value = std::variant<std::monostate, int, float, bool, std::string, Vec3, Color, ObjectRef, std::vector<int>,
                           std::vector<float>, std::vector<bool>, std::vector<std::string>, std::vector<Vec3>,
                           std::vector<Color>, std::vector<ObjectRef>>;

// The registry keeps plain function pointers, one pair per field type, beside the member they
// reach: a lambda per field in a std::function costs its code, a vtable and a long type name each.

/// Any registered field, seen as a member of Component; its getter and setter know its real type.
using ErasedMember = char Component::*;

/// One registered field of a class.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    Access access;
    ErasedMember member;
    Value (*getter)(const Component&, ErasedMember);
    void (*setter)(Component&, ErasedMember, const Value&);

    Value get(const Component& c) const { return getter(c, member); }
    void set(Component& c, const Value& v) const { setter(c, member, v); }
};

/// One registered operation: no argument, or one int or bool (bool receives argument != 0). The
/// one of the three it has is set, seen as a member of Component; the class's invoker calls it
/// on the object as its own class.
struct OperationInfo {
    std::string name;
    void (Component::*noArgument)() = nullptr;
    void (Component::*withInt)(int) = nullptr;
    void (Component::*withBool)(bool) = nullptr;
    void (*invoker)(Component&, const OperationInfo&, int) = nullptr;

    void call(Component& c, int argument) const { invoker(c, *this, argument); }
};

/// One registered shared static field, with its value at class initialisation.
struct StaticInfo {
    std::string className;
    std::string name;
    FieldKind kind;
    void* variable;
    Value (*getter)(const void*);
    void (*setter)(void*, const Value&);
    Value initial;

    Value get() const { return getter(variable); }
    void set(const Value& v) const { setter(variable, v); }
};

/// Hook bits: which hooks a class overrides.
enum HookBits : uint32_t {
    kHookCreate = 1, kHookFirstFrame = 2, kHookFrame = 4, kHookPhysicsStep = 8,
    kHookAfterFrame = 16, kHookGui = 32, kHookDisable = 64,
};

/// A registered component or behaviour class.
struct ClassInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    uint32_t hooks = 0;
    bool behaviour = false;
    /// Why a component's field values cannot be used ("" when they can); data files leave such a
    /// component out. Null when the class has no check.
    std::string (Component::*check)() const = nullptr;
    std::string (*checker)(const Component&, std::string (Component::*)() const) = nullptr;

    /// The class's check of `c`'s field values ("" when it has none or they are fine).
    std::string Problem(const Component& c) const { return check ? checker(c, check) : std::string(); }

    /// The field named `name`, or nullptr.
    const FieldInfo* Field(std::string_view name) const;
    /// The operation named `name`, or nullptr.
    const OperationInfo* Operation(std::string_view name) const;
};

/// Adds a class to the registry; called once per class at start-up.
void RegisterClass(ClassInfo info);
/// Adds a shared static field; its current value is kept as the value to restore at every boot.
void RegisterStatic(StaticInfo info);
/// The registered class named `name`, or nullptr.
const ClassInfo* FindClass(std::string_view name);

template <class M>
struct FieldTraits;
#define GLEANER_FIELD_TRAIT(TYPE, KIND)                       \
    template <>                                               \
    struct FieldTraits<TYPE> {                                \
        static constexpr FieldKind kind = FieldKind::KIND;    \
        static Value Get(const TYPE& v) { return v; }         \
        static void Set(TYPE& v, const Value& x) {            \
            if (auto* p = std::get_if<TYPE>(&x)) v = *p;      \
        }                                                     \
    };
GLEANER_FIELD_TRAIT(int, Int)
GLEANER_FIELD_TRAIT(float, Float)
GLEANER_FIELD_TRAIT(bool, Bool)
GLEANER_FIELD_TRAIT(std::string, String)
GLEANER_FIELD_TRAIT(Vec3, Vec3)
GLEANER_FIELD_TRAIT(Color, Color)
GLEANER_FIELD_TRAIT(ObjectRef, Object)
GLEANER_FIELD_TRAIT(std::vector<int>, IntArray)
GLEANER_FIELD_TRAIT(std::vector<float>, FloatArray)
GLEANER_FIELD_TRAIT(std::vector<bool>, BoolArray)
GLEANER_FIELD_TRAIT(std::vector<std::string>, StringArray)
GLEANER_FIELD_TRAIT(std::vector<Vec3>, Vec3Array)
GLEANER_FIELD_TRAIT(std::vector<Color>, ColorArray)
GLEANER_FIELD_TRAIT(std::vector<ObjectRef>, ObjectArray)
#undef GLEANER_FIELD_TRAIT

// Values carry no double: a double is seen and set as a float, which is all data and tests need.
template <>
struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Value Get(const double& v) { return static_cast<float>(v); }
    static void Set(double& v, const Value& x) {
        if (auto* p = std::get_if<float>(&x)) v = *p;
    }
};

// Fixed-size arrays read and write as their vector kind; extra data values are ignored.
template <class E, std::size_t N>
struct FieldTraits<std::array<E, N>> {
    static constexpr FieldKind kind = FieldTraits<std::vector<E>>::kind;
    static Value Get(const std::array<E, N>& a) { return std::vector<E>(a.begin(), a.end()); }
    static void Set(std::array<E, N>& a, const Value& x) {
        if (auto* p = std::get_if<std::vector<E>>(&x))
            for (std::size_t i = 0; i < N && i < p->size(); ++i) a[i] = (*p)[i];
    }
};

// A game object pointer is a reference valid within the frame; held as a handle.
template <class T>
struct FieldTraits<ComponentRef<T>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static Value Get(const ComponentRef<T>& c) { return c.object; }
    static void Set(ComponentRef<T>& c, const Value& x) {
        c = ComponentRef<T>{};
        if (auto* p = std::get_if<ObjectRef>(&x))
            if (auto* o = p->Get()) c = ComponentRef<T>(o->template GetComponent<T>());
    }
};

// One getter and one setter per field type, shared by every field of that type. The member
// pointer round-trips through ErasedMember, which the language guarantees for data members.
template <class M>
Value GetMember(const Component& c, ErasedMember m) {
    return FieldTraits<M>::Get(c.*reinterpret_cast<M Component::*>(m));
}
template <class M>
void SetMember(Component& c, ErasedMember m, const Value& v) {
    FieldTraits<M>::Set(c.*reinterpret_cast<M Component::*>(m), v);
}
template <class M>
Value GetStatic(const void* variable) {
    return FieldTraits<M>::Get(*static_cast<const M*>(variable));
}
template <class M>
void SetStatic(void* variable, const Value& v) {
    FieldTraits<M>::Set(*static_cast<M*>(variable), v);
}
/// Adds a field to `info`; one call, out of line, per registered field.
void AddField(ClassInfo& info, const char* name, FieldKind kind, Access access, ErasedMember member,
              Value (*getter)(const Component&, ErasedMember), void (*setter)(Component&, ErasedMember, const Value&));
/// Adds an operation to `info`.
void AddOperation(ClassInfo& info, OperationInfo operation);
template <class T>
std::unique_ptr<Component> CreateComponent() {
    return std::unique_ptr<Component>(new T());
}
// One invoker per class: a member of T is called on the object as a T.
template <class T>
void InvokeOperation(Component& c, const OperationInfo& op, int argument) {
    T& t = static_cast<T&>(c);
    if (op.noArgument) (t.*static_cast<void (T::*)()>(op.noArgument))();
    else if (op.withInt) (t.*static_cast<void (T::*)(int)>(op.withInt))(argument);
    else (t.*static_cast<void (T::*)(bool)>(op.withBool))(argument != 0);
}
template <class T>
std::string RunCheck(const Component& c, std::string (Component::*check)() const) {
    return (static_cast<const T&>(c).*static_cast<std::string (T::*)() const>(check))();
}

/// Builds the ClassInfo of T inside its registration block.
template <class T>
class ClassBuilder {
public:
    using Class = T;

    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// Registers an instance field, of T or of a base class of T.
    template <class M, class Base>
        requires std::is_base_of_v<Base, T>
    ClassBuilder& Field(const char* name, M Base::*member, Access access) {
        // Seen from Component, the member stays the same member of every T object.
        static_assert(std::is_base_of_v<Component, Base>, "a registered field belongs to a component class");
        M Component::*seen = static_cast<M Component::*>(static_cast<M T::*>(member));
        AddField(info_, name, FieldTraits<M>::kind, access, reinterpret_cast<ErasedMember>(seen), &GetMember<M>,
                 &SetMember<M>);
        return *this;
    }
    /// Registers an operation with no argument.
    ClassBuilder& Operation(const char* name, void (T::*op)()) {
        AddOperation(info_, {name, static_cast<void (Component::*)()>(op), nullptr, nullptr, &InvokeOperation<T>});
        return *this;
    }
    /// Registers an operation with one int argument.
    ClassBuilder& Operation(const char* name, void (T::*op)(int)) {
        AddOperation(info_, {name, nullptr, static_cast<void (Component::*)(int)>(op), nullptr, &InvokeOperation<T>});
        return *this;
    }
    /// Registers an operation with one bool argument (non-zero is true).
    ClassBuilder& Operation(const char* name, void (T::*op)(bool)) {
        AddOperation(info_, {name, nullptr, nullptr, static_cast<void (Component::*)(bool)>(op), &InvokeOperation<T>});
        return *this;
    }
    /// Registers the check of field values that data files must pass (returns "" when they are fine).
    ClassBuilder& Check(std::string (T::*fn)() const) {
        info_.check = static_cast<std::string (Component::*)() const>(fn);
        info_.checker = &RunCheck<T>;
        return *this;
    }
    /// Registers a shared static field; its value now is the one every boot restores.
    template <class M>
    ClassBuilder& Static(const char* name, M* variable) {
        RegisterStatic(StaticInfo{info_.name, name, FieldTraits<M>::kind, variable, &GetStatic<M>, &SetStatic<M>,
                                  FieldTraits<M>::Get(*variable)});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
uint32_t OverriddenHooks() {
    uint32_t h = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (!std::is_same_v<decltype(&T::OnCreate), void (Behaviour::*)()>) h |= kHookCreate;
        if (!std::is_same_v<decltype(&T::OnFirstFrame), void (Behaviour::*)()>) h |= kHookFirstFrame;
        if (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) h |= kHookFrame;
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>) h |= kHookPhysicsStep;
        if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Behaviour::*)()>) h |= kHookAfterFrame;
        if (!std::is_same_v<decltype(&T::OnGui), void (Behaviour::*)()>) h |= kHookGui;
        if (!std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>) h |= kHookDisable;
    }
    return h;
}

/// Registers class T under `name` with the fields and operations its Describe adds.
template <class T>
bool RegisterComponentClass(const char* name) {
    ClassInfo info;
    info.name = name;
    info.create = &CreateComponent<T>;
    info.hooks = OverriddenHooks<T>();
    info.behaviour = std::is_base_of_v<Behaviour, T>;
    ClassBuilder<T> builder(info);
    T::Describe(builder);
    RegisterClass(std::move(info));
    return true;
}

template <class T>
T* GameObject::AddComponent() {
    return dynamic_cast<T*>(AddComponent(T::kTypeName));
}

template <class T>
ComponentRef<T>::ComponentRef(T* c) {
    if (c) {
        object = c->Object().Ref();
        serial = c->Serial();
    }
}

template <class T>
T* ComponentRef<T>::Get() const {
    GameObject* o = object.Get();
    return o ? dynamic_cast<T*>(o->ComponentBySerial(serial)) : nullptr;
}

}  // namespace platform

/// Inside a class body: declares its registration block and its registered name.
#define GLEANER_CLASS(T)                                \
public:                                                 \
    static constexpr const char* kTypeName = #T;        \
    static void Describe(::platform::ClassBuilder<T>& c)

/// In the class's source file: the registration block that names its fields and operations.
#define GLEANER_REGISTER(T)                                                                  \
    [[maybe_unused]] static const bool gleaner_registered_##T =                              \
        ::platform::RegisterComponentClass<T>(#T);                                           \
    void T::Describe([[maybe_unused]] ::platform::ClassBuilder<T>& c)

// Inside a registration block, each of these registers the members it lists under their own
// names, so a registered name is always its member's: GLEANER_PUBLIC(Speed, DelayTime);
/// Instance fields that data files may set.
#define GLEANER_PUBLIC(...) c GLEANER_EACH(GLEANER_PUBLIC_ONE, __VA_ARGS__)
/// Instance fields that only tools and tests read.
#define GLEANER_PRIVATE(...) c GLEANER_EACH(GLEANER_PRIVATE_ONE, __VA_ARGS__)
/// Shared static fields; their values now are the ones every boot restores.
#define GLEANER_STATICS(...) c GLEANER_EACH(GLEANER_STATIC_ONE, __VA_ARGS__)
/// Operations that buttons, messages and scenarios call.
#define GLEANER_OPERATIONS(...) c GLEANER_EACH(GLEANER_OPERATION_ONE, __VA_ARGS__)

#define GLEANER_CLASS_OF_BLOCK std::remove_reference_t<decltype(c)>::Class
#define GLEANER_PUBLIC_ONE(m) .Field(#m, &GLEANER_CLASS_OF_BLOCK::m, ::platform::Access::Public)
#define GLEANER_PRIVATE_ONE(m) .Field(#m, &GLEANER_CLASS_OF_BLOCK::m, ::platform::Access::Private)
#define GLEANER_STATIC_ONE(m) .Static(#m, &GLEANER_CLASS_OF_BLOCK::m)
#define GLEANER_OPERATION_ONE(m) .Operation(#m, &GLEANER_CLASS_OF_BLOCK::m)

// GLEANER_EACH(F, a, b, ...) gives F(a) F(b) ...: each rescan of GLEANER_AGAIN takes one more
// argument, and the nested expansions allow 256 of them.
#define GLEANER_EACH(F, ...) __VA_OPT__(GLEANER_EXPAND(GLEANER_EACH_STEP(F, __VA_ARGS__)))
#define GLEANER_EACH_STEP(F, first, ...) F(first) __VA_OPT__(GLEANER_AGAIN GLEANER_PARENS(F, __VA_ARGS__))
#define GLEANER_AGAIN() GLEANER_EACH_STEP
#define GLEANER_PARENS ()
#define GLEANER_EXPAND(...) GLEANER_EXPAND3(GLEANER_EXPAND3(GLEANER_EXPAND3(GLEANER_EXPAND3(__VA_ARGS__))))
#define GLEANER_EXPAND3(...) GLEANER_EXPAND2(GLEANER_EXPAND2(GLEANER_EXPAND2(GLEANER_EXPAND2(__VA_ARGS__))))
#define GLEANER_EXPAND2(...) GLEANER_EXPAND1(GLEANER_EXPAND1(GLEANER_EXPAND1(GLEANER_EXPAND1(__VA_ARGS__))))
#define GLEANER_EXPAND1(...) GLEANER_EXPAND0(GLEANER_EXPAND0(GLEANER_EXPAND0(GLEANER_EXPAND0(__VA_ARGS__))))
#define GLEANER_EXPAND0(...) __VA_ARGS__
