#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Where a plug-in (physics, tweens, drawing) runs inside the frame. FrameStart runs after the
// frame's pending starts, before the fixed steps (the UI's pointer events).
enum class FramePhase { PhysicsSimulation, Tweens, Draw, SceneCleared, FrameStart };

// The live objects of the running game and the frame that drives their components.
//
// Lifecycle of a component (every rule here is covered by tests/engine/core):
// - Created (OnCreate) once, when its object is first active in the hierarchy while live: for a
//   loaded scene, all objects in hierarchy order (depth first, child order) after the whole
//   scene is in place; for an instance or an added component, at once. Within an object,
//   components run in the order they were added. An inactive object's components are created
//   when it first becomes active in the hierarchy.
// - Objects that turn active together (a loaded scene, an instance, a subtree switched on) are
//   all marked active in the hierarchy before the first of their hooks runs: a hook finds the
//   components of its descendants, parents and the rest of the tree as authored, whether or not
//   their own OnCreate has run yet. Objects authored inactive, and everything below them, stay
//   inactive. Switching off goes object by object, parents first.
// - OnEnable right after OnCreate, and whenever the component's effective state (enabled and
//   object active in hierarchy) turns on; OnDisable whenever it turns off, and before
//   destruction. A component that is disabled when its object is created is created (OnCreate)
//   but not enabled.
// - OnStart once, before the component's first fixed or per-frame update, at the start of the
//   next frame phase that would update it. Starts pending together run ordered by
//   ExecutionOrder() (lower first), ties in creation order; so at scene load every start runs
//   before the first frame's updates. A component that is disabled before its start waits to
//   start until it is enabled again.
// - A frame (Step): pending starts and the FrameStart hooks; then fixed steps of
//   fixedDeltaTime while the accumulator holds one, at most maxFixedSteps a frame (the
//   remainder beyond the cap is dropped); each fixed step runs
//   OnFixedUpdate of every started active component, then the PhysicsSimulation hooks (the
//   simulation and the trigger notifications). Then OnUpdate, the routine phase, the Tweens
//   hooks, OnLateUpdate, deferred destruction, a pending scene load, and the Draw hooks.
//   Per-frame calls go in ExecutionOrder() order, ties in creation order.
// - Time: inside fixed updates and physics hooks Clock::DeltaTime() is the fixed step; elsewhere
//   it is the frame's delta.
// - Destroy is deferred to the end of the frame: then OnDisable (if enabled), OnDestroy (if
//   created) run for the object and its descendants, parents first, their routines stop, and the
//   objects are deleted. IsDestroyed() is true from the Destroy call on. Deleting the World
//   destroys every object this way, survivors of scene loads too (plug-ins go first).
// - Deactivating an object stops the routines of every component in its subtree; disabling a
//   single component does not.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers (Clock, routines' awaits) use: the last one made current,
    // by default the newest one constructed.
    static World* Current();
    void MakeCurrent();

    // A new empty, active object; under `parent` or a new root.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a detached or live tree (objects, components, authored values), placed under
    // `parent`, with references inside the tree remapped to the copies. Its lifecycle starts now.
    SceneObject& Instantiate(const SceneObject& prototype, Transform* parent = nullptr);
    // Takes a built, detached tree into the world as the last child of `parent` (or a root) and
    // starts its lifecycle.
    SceneObject& Adopt(std::unique_ptr<SceneObject> tree, Transform* parent = nullptr);
    // Takes a whole scene in at once: every root is placed before any component is created.
    void AdoptScene(std::vector<std::unique_ptr<SceneObject>> roots);

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Marks a root object (or the root of its tree) to survive scene loads.
    void KeepAcrossLoads(SceneObject& object);
    // Destroys at once every root that does not survive scene loads, as a scene unload does.
    void UnloadScene();
    // Runs `load` after the current frame's deferred destruction (or at once between frames).
    void RequestSceneChange(std::function<void()> load);

    void Step(double frameDelta);
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // Detached asynchronous work on the main thread (no owner): `co_await Delay{ms}` inside.
    RoutineHandle RunDetached(Routine routine) { return routines_.Start(std::move(routine), nullptr); }

    using PhaseHook = std::function<void(float deltaTime)>;
    // Returns an id for RemovePhaseHook. Hooks of one phase run in the order they were added.
    int AddPhaseHook(FramePhase phase, PhaseHook hook);
    void RemovePhaseHook(int id);

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_.at(index); }
    // Root object by name, or an object by "Root/Child" path; nullptr when absent.
    SceneObject* Find(std::string_view path) const;
    // Every live object in hierarchy order (roots in order, depth first).
    std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;
    std::size_t LiveComponentCount() const { return liveCount_; }

    // The first inconsistency in the live and pending lists (see WorldValidator), empty when
    // there is none. With Validation enabled it runs after every step, object adoption, destroy
    // and scene unload, and a failure goes to Validation::Report.
    std::string Validate() const;

    // State a plug-in keeps per world (the tween manager, for one): made on first use as
    // T(World&) and destroyed with the world, newest first, while its objects still exist.
    template <class T>
    T& Plugin() {
        const void* key = PluginKey<T>();
        for (const auto& slot : plugins_) {
            if (slot.key == key) {
                return *static_cast<T*>(slot.object.get());
            }
        }
        auto object = std::make_shared<T>(*this);
        T& ref = *object;
        plugins_.push_back(PluginSlot{key, std::move(object)});
        return ref;
    }

private:
    template <class T>
    static const void* PluginKey() {
        static const char key = 0;
        return &key;
    }
    struct PluginSlot {
        const void* key;
        std::shared_ptr<void> object;
    };

    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class WorldValidator;
    // Lets tests break the lists on purpose, to show that Validate notices.
    friend class WorldTestAccess;

    // Marks a public operation; the outermost one validates the lists when it ends, so that
    // nested calls from lifecycle hooks are checked once, at a consistent point.
    class Operation {
    public:
        explicit Operation(World& world);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        World& world_;
    };

    // Lifecycle plumbing used by SceneObject and Component.
    // Brings `object` and its subtree in line with their active flags and runs the hooks that
    // follow. Switching on marks the whole subtree first (SettleActivation), then creates and
    // enables components depth first (RunActivationHooks); switching off goes object by object.
    void RefreshActivation(SceneObject& object);
    bool ShouldBeActive(const SceneObject& object) const;
    void SettleActivation(SceneObject& object);
    void RunActivationHooks(SceneObject& object);
    void Deactivate(SceneObject& object);
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void CreateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunDeferredDestruction();
    // Calls `hook` on every live component whose class overrides it; `which` indexes hooked_.
    void ForEachLive(void (Component::*hook)(), std::size_t which);
    void RunHooks(FramePhase phase, float deltaTime);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);
    void InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Components that have been created, by execution order; null where one was destroyed.
    std::map<int, std::vector<Component*>> live_;
    // For each per-frame hook, the enabled components whose class overrides it, in creation
    // order (by sequence): what the frame walks. Most components in a long game are pooled and
    // switched off, so the walk does not pass them. Entry i holds the hook of bit i of
    // Component::FrameHook.
    static constexpr std::size_t kFixedUpdateList = 0;
    static constexpr std::size_t kUpdateList = 1;
    static constexpr std::size_t kLateUpdateList = 2;
    std::array<std::map<int, std::vector<Component*>>, 3> hooked_;
    // Counts every change of the hook lists, so that a walk knows when a call changed its list.
    std::uint64_t hookEdits_ = 0;
    void JoinHookLists(Component& component);
    void LeaveHookLists(Component& component);
    // Where `component` is or would be in a hook list, by its sequence.
    static std::vector<Component*>::iterator PlaceIn(std::vector<Component*>& list,
                                                     const Component& component);
    std::size_t liveCount_ = 0;
    std::size_t liveHoles_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;
    std::vector<std::weak_ptr<void>> pendingDestroyObjects_;
    std::vector<SceneObject*> pendingDestroyObjectPtrs_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<std::weak_ptr<void>> pendingDestroyComponentTokens_;
    std::vector<std::function<void()>> pendingSceneChanges_;
    struct Hook {
        int id;
        FramePhase phase;
        PhaseHook hook;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::uint64_t nextSequence_ = 1;
    bool inFrame_ = false;
    int operationDepth_ = 0;
    Clock clock_;
    RoutineScheduler routines_;
    std::vector<PluginSlot> plugins_;
};

}  // namespace engine
