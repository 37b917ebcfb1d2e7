#pragma once
// The object world of the running scene: object slots with generations, the per-hook lists
// of behaviours, removal at the end of the frame, lookup, and messages by name.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the booted engine; the platform free functions reach it through this.
    static World* Current();
    static void SetCurrent(World* world);

    /// Creates an object under `parent` (nullptr: a root). A new object is inactive in the
    /// hierarchy until Activate; CreateObject of the platform does both.
    platform::GameObject* NewObject(std::string name, platform::GameObject* parent);
    /// Wires the hierarchy activity of a freshly built tree and runs its creation hooks.
    void Activate(platform::GameObject* root) { ActivateAll({root}); }
    /// The same for several trees at once: all are wired before any creation hook runs.
    void ActivateAll(const std::vector<platform::GameObject*>& roots);
    /// Sets the own active flag of an object that is still being built (no hooks yet).
    void SetActiveSelfUnwired(platform::GameObject* object, bool active) { object->activeSelf_ = active; }
    /// Attaches a component of `cls`; its OnCreate waits for Activate (or runs at once when the
    /// object is already active and `runCreate` is set).
    platform::Component* AddComponent(platform::GameObject* object, const platform::ClassInfo& cls,
                                      bool runCreate);

    /// The object behind a handle, or nullptr once removed.
    platform::GameObject* Resolve(const platform::ObjectRef& ref) const;
    /// Active object at a path from the roots; nullptr when missing or inactive.
    platform::GameObject* Find(std::string_view path) const;
    /// Object at a path from the roots, inactive ones included.
    platform::GameObject* FindAny(std::string_view path) const;
    const std::vector<platform::GameObject*>& Roots() const { return roots_; }
    /// Number of live objects.
    std::size_t ObjectCount() const { return liveObjects_; }

    /// Removes at the end of the frame in which game time reaches `dueTime`.
    void Destroy(platform::GameObject* object, double dueTime);
    void Keep(platform::GameObject* root);
    /// Calls `name` on every behaviour of `object` that registered it.
    void SendMessage(platform::GameObject* object, std::string_view name, int argument);

    /// The frame steps, in the order Engine::RunFrame calls them.
    void RunFirstFrames();
    void RunHook(platform::HookBits hook);
    /// Carries out the removals that are due at game time `now`.
    void ProcessRemovals(double now);
    /// Removes every object but the kept ones, at once.
    void ClearForLoad();

    // Called by GameObject on hierarchy changes.
    void OnParentChanged(platform::GameObject* object, platform::GameObject* oldParent);
    void OnActiveChanged(platform::GameObject* object);
    void RunPendingCreates();

private:
    struct Slot {
        std::unique_ptr<platform::GameObject> object;
        uint32_t generation = 1;
    };
    struct Delayed {
        platform::ObjectRef ref;
        double due;
    };

    void Rewire(platform::GameObject* object, bool parentActive);
    void MarkForRemoval(platform::GameObject* object, std::vector<platform::GameObject*>& out);
    void RemoveNow(const std::vector<platform::GameObject*>& doomed);
    void Enlist(platform::Behaviour* behaviour);
    static platform::GameObject* FindIn(const std::vector<platform::GameObject*>& level, std::string_view path,
                                        bool activeOnly);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<platform::GameObject*> roots_;
    std::size_t liveObjects_ = 0;
    uint64_t nextSerial_ = 1;

    static constexpr int kHookLists = 4;  // frame, physics step, after frame, GUI
    std::array<std::vector<platform::Behaviour*>, kHookLists> hookLists_;
    std::vector<platform::Behaviour*> pendingFirstFrame_;
    std::vector<platform::Behaviour*> pendingCreate_;
    std::vector<platform::ObjectRef> removeNow_;
    std::vector<Delayed> removeLater_;
    int walkingHooks_ = 0;  // RunHook calls under way; removal then would shift the list being walked
};

}  // namespace engine
