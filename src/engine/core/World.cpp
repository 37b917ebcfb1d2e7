#include "engine/core/World.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/log.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
// Slot generations are never handed out twice in a process, so that a handle kept from an
// earlier world (an earlier boot) never names an object of a later one. Serials restart with
// each world, so that a boot numbers its components as a fresh process would.
uint32_t gNextGeneration = 1;

uint32_t NewGeneration() {
    if (gNextGeneration == 0) gNextGeneration = 1;  // 0 means "refers to nothing"
    return gNextGeneration++;
}

// The hook list of a listed hook; creation, first-frame and disable hooks have none.
int ListIndex(platform::HookBits hook) {
    int index = -1;
    switch (hook) {
        case platform::kHookFrame: index = 0; break;
        case platform::kHookPhysicsStep: index = 1; break;
        case platform::kHookAfterFrame: index = 2; break;
        case platform::kHookGui: index = 3; break;
        default: break;
    }
    GLEANER_ASSERT(index >= 0);
    return index;
}

constexpr platform::HookBits kListed[] = {platform::kHookFrame, platform::kHookPhysicsStep,
                                          platform::kHookAfterFrame, platform::kHookGui};

platform::Behaviour* AsBehaviour(platform::Component* c) { return dynamic_cast<platform::Behaviour*>(c); }
}  // namespace

World::World() = default;

World::~World() {
    if (gCurrent == this) gCurrent = nullptr;
    // Children are owned by their slots, not by their parents; free leaves first so that no
    // component outlives the object it points at.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) it->object.reset();
}

World* World::Current() { return gCurrent; }
void World::SetCurrent(World* world) { gCurrent = world; }

platform::GameObject* World::NewObject(std::string name, platform::GameObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().generation = NewGeneration();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new platform::GameObject());
    platform::GameObject* o = slot.object.get();
    o->name_ = std::move(name);
    o->ref_ = {index, slot.generation};
    o->serial_ = nextSerial_++;
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(o);
    ++liveObjects_;
    return o;
}

void World::ActivateAll(const std::vector<platform::GameObject*>& roots) {
    for (auto* root : roots) Rewire(root, root->parent_ ? root->parent_->activeInHierarchy_ : true);
    RunPendingCreates();
}

platform::Component* World::AddComponent(platform::GameObject* object, const platform::ClassInfo& cls,
                                         bool runCreate) {
    std::unique_ptr<platform::Component> c = cls.create();
    platform::Component* raw = c.get();
    raw->owner_ = object;
    raw->serial_ = nextSerial_++;
    raw->class_ = &cls;
    raw->live_ = true;
    object->components_.push_back(std::move(c));
    if (cls.behaviour) pendingFirstFrame_.push_back(static_cast<platform::Behaviour*>(raw));
    if (object->activeInHierarchy_) {
        raw->OnActiveChanged(true);
        if (cls.behaviour && runCreate) {
            pendingCreate_.push_back(static_cast<platform::Behaviour*>(raw));
            RunPendingCreates();
        }
    }
    return raw;
}

platform::GameObject* World::Resolve(const platform::ObjectRef& ref) const {
    if (ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? s.object.get() : nullptr;
}

platform::GameObject* World::FindIn(const std::vector<platform::GameObject*>& level, std::string_view path,
                                    bool activeOnly) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto* o : level) {
        if (o->removed_ || o->name_ != head) continue;
        if (activeOnly && !o->activeInHierarchy_) continue;
        if (rest.empty()) return o;
        // Names need not be unique: try every match before giving up.
        if (auto* found = FindIn(o->children_, rest, activeOnly)) return found;
    }
    return nullptr;
}

platform::GameObject* World::Find(std::string_view path) const { return FindIn(roots_, path, true); }
platform::GameObject* World::FindAny(std::string_view path) const { return FindIn(roots_, path, false); }

void World::Destroy(platform::GameObject* object, double dueTime) {
    if (!object || object->removed_) return;
    if (dueTime <= 0) removeNow_.push_back(object->ref_);
    else removeLater_.push_back({object->ref_, dueTime});
}

void World::Keep(platform::GameObject* root) {
    while (root->parent_) root = root->parent_;
    root->kept_ = true;
}

void World::SendMessage(platform::GameObject* object, std::string_view name, int argument) {
    if (!object || object->removed_) return;
    // Index loop: a receiver may add components to its own object.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        platform::Component* c = object->components_[i].get();
        if (!c->live_ || !c->class_ || !c->class_->behaviour) continue;
        if (auto* op = c->class_->Operation(name)) op->call(*c, argument);
    }
}

void World::Rewire(platform::GameObject* object, bool parentActive) {
    bool now = parentActive && object->activeSelf_ && !object->removed_;
    if (now == object->activeInHierarchy_) return;
    object->activeInHierarchy_ = now;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        platform::Component* c = object->components_[i].get();
        c->OnActiveChanged(now);
        if (!c->class_ || !c->class_->behaviour) continue;
        auto* b = static_cast<platform::Behaviour*>(c);
        if (now && !b->created_) pendingCreate_.push_back(b);
        if (!now && b->created_ && b->enabled_ && (c->class_->hooks & platform::kHookDisable)) b->OnDisable();
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) Rewire(object->children_[i], now);
}

void World::RunPendingCreates() {
    while (!pendingCreate_.empty()) {
        std::vector<platform::Behaviour*> batch;
        batch.swap(pendingCreate_);
        for (auto* b : batch) {
            if (!b->live_ || b->created_ || !b->owner_->activeInHierarchy_) continue;
            b->created_ = true;
            if (b->class_->hooks & platform::kHookCreate) b->OnCreate();
        }
    }
}

void World::OnParentChanged(platform::GameObject* object, platform::GameObject* oldParent) {
    auto& from = oldParent ? oldParent->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), object), from.end());
    (object->parent_ ? object->parent_->children_ : roots_).push_back(object);
    Rewire(object, object->parent_ ? object->parent_->activeInHierarchy_ : true);
    RunPendingCreates();
}

void World::OnActiveChanged(platform::GameObject* object) {
    Rewire(object, object->parent_ ? object->parent_->activeInHierarchy_ : true);
    RunPendingCreates();
}

void World::Enlist(platform::Behaviour* b) {
    auto bySerial = [](const platform::Behaviour* x, const platform::Behaviour* y) {
        return x->Serial() < y->Serial();
    };
    for (auto hook : kListed) {
        if (!(b->class_->hooks & hook)) continue;
        auto& list = hookLists_[ListIndex(hook)];
        // Lists stay in creation order; a late first frame (object activated later) goes in its place.
        if (list.empty() || list.back()->Serial() < b->Serial()) list.push_back(b);
        else list.insert(std::lower_bound(list.begin(), list.end(), b, bySerial), b);
    }
}

void World::RunFirstFrames() {
    std::vector<platform::Behaviour*> batch;
    batch.swap(pendingFirstFrame_);
    std::vector<platform::Behaviour*> waiting;
    for (auto* b : batch) {
        if (!b->live_) continue;
        if (!b->created_ || !b->enabled_ || !b->owner_->activeInHierarchy_) {
            waiting.push_back(b);
            continue;
        }
        if (b->class_->hooks & platform::kHookFirstFrame) b->OnFirstFrame();
        Enlist(b);
    }
    // Behaviours created during these hooks wait for the next frame, after the older waiters.
    waiting.insert(waiting.end(), pendingFirstFrame_.begin(), pendingFirstFrame_.end());
    pendingFirstFrame_.swap(waiting);
}

void World::RunHook(platform::HookBits hook) {
    auto& list = hookLists_[ListIndex(hook)];
    // Removal erases from the lists: it must wait for the end of the frame, not run in this walk.
    ++walkingHooks_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        platform::Behaviour* b = list[i];
        if (!b->live_ || !b->enabled_ || !b->owner_->activeInHierarchy_) continue;
        switch (hook) {
            case platform::kHookFrame: b->OnFrame(); break;
            case platform::kHookPhysicsStep: b->OnPhysicsStep(); break;
            case platform::kHookAfterFrame: b->OnAfterFrame(); break;
            case platform::kHookGui: b->OnGui(); break;
            default: break;
        }
    }
    --walkingHooks_;
}

void World::MarkForRemoval(platform::GameObject* object, std::vector<platform::GameObject*>& out) {
    object->removed_ = true;
    out.push_back(object);
    for (auto* child : object->children_) MarkForRemoval(child, out);
}

void World::ProcessRemovals(double now) {
    // Removal hooks may remove more; repeat until nothing is due (bounded against loops).
    for (int round = 0; round < 64; ++round) {
        std::vector<platform::GameObject*> doomed;
        for (auto& ref : removeNow_)
            if (auto* o = Resolve(ref)) doomed.push_back(o);
        removeNow_.clear();
        std::erase_if(removeLater_, [&](const Delayed& d) {
            auto* o = Resolve(d.ref);
            if (!o) return true;
            if (d.due > now) return false;
            doomed.push_back(o);
            return true;
        });
        if (doomed.empty()) return;
        RemoveNow(doomed);
    }
    platform::LogError("removal hooks keep removing objects; stopped after 64 rounds");
}

void World::RemoveNow(const std::vector<platform::GameObject*>& tops) {
    GLEANER_ASSERT(walkingHooks_ == 0);
    // Walk only the highest doomed objects: a child removed along with its parent (or twice)
    // must be listed once, after its parent, or it would be freed twice.
    std::vector<platform::GameObject*> highest;
    for (auto* top : tops) {
        if (top->removed_) continue;
        top->removed_ = true;
        highest.push_back(top);
    }
    std::erase_if(highest, [](const platform::GameObject* o) {
        for (const platform::GameObject* p = o->parent_; p; p = p->parent_)
            if (p->removed_) return true;
        return false;
    });
    std::vector<platform::GameObject*> all;
    std::vector<platform::GameObject*> parents;
    for (auto* top : highest) {
        MarkForRemoval(top, all);
        parents.push_back(top->parent_);
    }
    // Tell components and behaviours while everything still exists.
    for (auto* o : all) {
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            platform::Component* c = o->components_[i].get();
            c->OnActiveChanged(false);
            auto* b = AsBehaviour(c);
            if (b && b->created_ && b->enabled_ && (c->class_->hooks & platform::kHookDisable)) b->OnDisable();
        }
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (auto* p : parents) std::erase_if(p ? p->children_ : roots_, [](auto* o) { return o->removed_; });
    for (auto* o : all)
        for (auto& c : o->components_) c->live_ = false;
    for (auto& list : hookLists_) std::erase_if(list, [](auto* b) { return !b->live_; });
    std::erase_if(pendingFirstFrame_, [](auto* b) { return !b->live_; });
    std::erase_if(pendingCreate_, [](auto* b) { return !b->live_; });
    // Free children before parents: a component may look at its parent while it goes.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        uint32_t index = (*it)->ref_.index;
        GLEANER_ASSERT(index < slots_.size());
        Slot& s = slots_[index];
        s.object.reset();
        s.generation = NewGeneration();
        freeSlots_.push_back(index);
        --liveObjects_;
    }
}

void World::ClearForLoad() {
    std::vector<platform::GameObject*> doomed;
    for (auto* root : roots_)
        if (!root->kept_) doomed.push_back(root);
    RemoveNow(doomed);
    // Removals asked for while the scene went (of kept objects) still happen, at the next frame end.
    std::erase_if(removeNow_, [&](const platform::ObjectRef& r) { return Resolve(r) == nullptr; });
    std::erase_if(removeLater_, [&](const Delayed& d) { return Resolve(d.ref) == nullptr; });
}

}  // namespace engine
