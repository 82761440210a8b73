/*
 * Owns the root objects and drives their components through creation, enabling, start, frame hooks
 * and destruction. A tree enters through Adopt or AdoptScene, which set the active flags and then
 * run the hooks; starts wait in a queue. Step runs the frame in a fixed order: starts, fixed
 * steps, updates, routines, tweens, late updates, deferred destruction, scene changes, drawing.
 * Destroy only queues, and RunDeferredDestruction does the removal. Created components stay in
 * live_, while enabled ones also stand in hooked_, one set of lists per frame hook, sorted by
 * creation sequence.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/ObjectCloner.h"
#include "engine/core/WorldValidator.h"
#include "engine/services/Assertion.h"
#include "engine/services/Validation.h"

namespace engine {

namespace {
// The world made or made current last; a world being destroyed clears it only if it still points
// to itself.
World* currentWorld = nullptr;
// Tolerance for rounding in the accumulator: with a step of 0.02, a sum of 0.0199999999999 still
// counts as a full step.
constexpr double kStepEpsilon = 1e-9;

// Clears the one entry of `component` in a list in creation order; searched from the newest,
// since the components that go during play (effects, enemies) are mostly the recent ones.
bool ClearEntry(std::vector<Component*>& list, const Component& component) {
    const auto it = std::find(list.rbegin(), list.rend(), &component);
    if (it == list.rend()) {
        return false;
    }
    *it = nullptr;
    return true;
}
}  // namespace

World::World() {
    currentWorld = this;
    RoutineScheduler::SetActive(&routines_);
}

World::~World() {
    // Objects go half-destroyed here; the lists are not checked any more.
    ++operationDepth_;
    // Plugins go before the objects, the last in the list first.
    while (!plugins_.empty()) {
        plugins_.pop_back();
    }
    routines_.StopAll();
    // Every object goes as in a scene unload, survivors too, so that components can let go of
    // what they published (static instances, subscriptions) when the game ends.
    MakeCurrent();
    // The roots are looked up afresh each turn, because OnDestroy hooks may change the list;
    // whatever they queue for destruction is removed before the next root.
    while (!roots_.empty()) {
        DestroyNow(*roots_.back());
        RunDeferredDestruction();
    }
    // Stopped once more, for routines that hooks started during the teardown.
    routines_.StopAll();
    live_.clear();
    for (auto& lists : hooked_) {
        lists.clear();
    }
    pendingStarts_.clear();
    roots_.clear();
    if (currentWorld == this) {
        currentWorld = nullptr;
    }
}

World::Operation::Operation(World& world) : world_(world) {
    ++world_.operationDepth_;
}

// Operations nest, and only the end of the outermost one validates; inside it the world may be
// halfway through a change.
World::Operation::~Operation() {
    if (--world_.operationDepth_ == 0 && Validation::Enabled()) {
        Validation::Report(world_.Validate());
    }
}

std::string World::Validate() const {
    return WorldValidator::Check(*this);
}

World* World::Current() {
    return currentWorld;
}

// Switches the routine scheduler together with the world, so that both refer to the same one.
void World::MakeCurrent() {
    currentWorld = this;
    RoutineScheduler::SetActive(&routines_);
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& World::Instantiate(const SceneObject& prototype, Transform* parent) {
    return Adopt(ObjectCloner::Clone(prototype), parent);
}

SceneObject& World::Adopt(std::unique_ptr<SceneObject> tree, Transform* parent) {
    ENGINE_ASSERT(tree != nullptr, "adopting no tree");
    ENGINE_ASSERT(parent == nullptr || parent->Object().GetWorld() == this,
                  "the parent of an adopted tree must live in this world");
    const Operation operation(*this);
    SceneObject& ref = *tree;
    // Must precede the activation below, since ShouldBeActive refuses an object whose world is not
    // this one.
    tree->SetWorldRecursive(this);
    if (parent != nullptr) {
        parent->Object().InsertChild(std::move(tree), parent->ChildCount());
    } else {
        InsertRoot(std::move(tree), roots_.size());
    }
    // Runs OnCreate and OnEnable before returning if the tree is active; OnStart waits for the
    // next start pass.
    RefreshActivation(ref);
    return ref;
}

void World::AdoptScene(std::vector<std::unique_ptr<SceneObject>> roots) {
    const Operation operation(*this);
    // Plain pointers, because the unique_ptrs are moved into the root list before the two passes
    // below.
    std::vector<SceneObject*> placed;
    for (auto& root : roots) {
        placed.push_back(root.get());
        root->SetWorldRecursive(this);
        InsertRoot(std::move(root), roots_.size());
    }
    // Every root's tree is marked active before the first hook, so hooks may look anywhere in it.
    for (SceneObject* root : placed) {
        SettleActivation(*root);
    }
    for (SceneObject* root : placed) {
        RunActivationHooks(*root);
    }
}

// Hands ownership to the caller, or gives null if the object is not a root here. The object's
// world and active flags are left as they are.
std::unique_ptr<SceneObject> World::DetachRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
    // Goes through LinkParent so that a former child gets a change stamp; for an object that was
    // already a root nothing changes.
    root->transform_.LinkParent(nullptr);
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
}

// Reads the parent's stored flag instead of walking up, so a parent must be settled before its
// children.
bool World::ShouldBeActive(const SceneObject& object) const {
    const SceneObject* parent = object.ParentObject();
    const bool parentActive = parent != nullptr ? parent->activeInHierarchy_ : true;
    return object.activeSelf_ && parentActive && object.world_ == this;
}

// Can be repeated: on a tree that is already active the hooks skip components that were created
// and enabled before. An object that was inactive and stays so is left alone.
void World::RefreshActivation(SceneObject& object) {
    const bool was = object.activeInHierarchy_;
    if (ShouldBeActive(object)) {
        // Flags of the whole tree first, then the hooks: a hook sees its tree as authored.
        SettleActivation(object);
        RunActivationHooks(object);
    } else if (was) {
        Deactivate(object);
    }
}

void World::SettleActivation(SceneObject& object) {
    object.activeInHierarchy_ = ShouldBeActive(object);
    for (const auto& child : object.children_) {
        // Goes down only where a child's flag is wrong; below a child whose flag is right, the
        // flags are taken to be right already.
        if (child->activeInHierarchy_ != ShouldBeActive(*child)) {
            SettleActivation(*child);
        }
    }
}

void World::RunActivationHooks(SceneObject& object) {
    // The size and the active flag are read again each turn, since a hook may add components or
    // switch this object off.
    for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (!c.created_) {
            CreateComponent(c);
        }
        // Tested after OnCreate, which may have disabled the component or deactivated its object.
        if (object.activeInHierarchy_ && c.enabled_ && !c.enableCalled_ && !c.destroyed_) {
            EnableComponent(c);
        }
    }
    // A hook may switch objects off (they are skipped) or move a child away: then the next
    // sibling has taken its index.
    for (std::size_t i = 0; i < object.children_.size() && object.activeInHierarchy_;) {
        SceneObject* child = object.children_[i].get();
        if (child->activeInHierarchy_) {
            RunActivationHooks(*child);
        }
        // With children A B C, if A's hook moves A elsewhere, B is now at 0 and the index stays 0;
        // stepping on would skip B.
        if (i < object.children_.size() && object.children_[i].get() == child) {
            ++i;
        }
    }
}

void World::Deactivate(SceneObject& object) {
    // Set before the hooks, so OnDisable already sees its object as inactive.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableCalled_) {
            DisableComponent(c);
        }
        // Also for components that were not enabled, as they may own routines too.
        routines_.StopOwnedBy(&c);
    }
    // A hook above may have changed this object's state again; children follow the latest one.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        // RefreshActivation then either deactivates the child or, if a hook made this object
        // active again, activates it.
        if (child.activeInHierarchy_ != (child.activeSelf_ && object.activeInHierarchy_)) {
            RefreshActivation(child);
        }
    }
}

// On an inactive object nothing happens yet; RunActivationHooks creates the component when the
// object first becomes active.
void World::OnComponentAttached(Component& component) {
    if (component.object_->activeInHierarchy_) {
        CreateComponent(component);
        if (component.enabled_ && component.object_->activeInHierarchy_ && !component.destroyed_) {
            EnableComponent(component);
        }
    }
}

void World::OnComponentEnabledChanged(Component& component) {
    // A component not yet created needs nothing here, because its first activation reads enabled_.
    if (component.destroyed_ || !component.created_) {
        return;
    }
    const bool shouldRun = component.enabled_ && component.object_->activeInHierarchy_;
    // enableCalled_ records which hook ran last, so OnEnable and OnDisable alternate and a
    // repeated setting does nothing.
    if (shouldRun && !component.enableCalled_) {
        EnableComponent(component);
    } else if (!shouldRun && component.enableCalled_) {
        DisableComponent(component);
    }
}

void World::CreateComponent(Component& component) {
    component.created_ = true;
    // Sequences only rise, so appending keeps each live_ list in creation order, and the hook
    // lists can be searched by sequence.
    component.sequence_ = nextSequence_++;
    live_[component.ExecutionOrder()].push_back(&component);
    ++liveCount_;
    component.OnCreate();
}

void World::EnableComponent(Component& component) {
    component.enableCalled_ = true;
    // Joined before OnEnable, so that a component disabling itself in that hook finds its entry to
    // remove. It is still queued for its start then, and the start pass skips it.
    JoinHookLists(component);
    component.OnEnable();
    if (!component.started_) {
        QueueStart(component);
    }
}

void World::DisableComponent(Component& component) {
    component.enableCalled_ = false;
    LeaveHookLists(component);
    component.OnDisable();
}

void World::QueueStart(Component& component) {
    if (!component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.push_back(&component);
    }
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        startBatch_.clear();
        // Starts queued by an OnStart land in the emptied list and run in the next turn of the
        // outer loop, within the same pass.
        startBatch_.swap(pendingStarts_);
        std::erase(startBatch_, nullptr);
        // Lower execution order first, then older first: order 0 with sequence 5, order -10 with 7
        // and order 0 with 2 start as 7, 2, 5.
        std::stable_sort(startBatch_.begin(), startBatch_.end(), [](const Component* a, const Component* b) {
            const int orderA = a->ExecutionOrder();
            const int orderB = b->ExecutionOrder();
            return orderA != orderB ? orderA < orderB : a->sequence_ < b->sequence_;
        });
        // Indexed: a start may destroy a component of this batch at once, which nulls its slot.
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (c == nullptr) {
                continue;
            }
            // Cleared before the test, so a component skipped here for being disabled is queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (!c->destroyed_ && !c->started_ && c->enableCalled_) {
                c->started_ = true;
                c->OnStart();
            }
        }
        startBatch_.clear();
    }
}

// Needs the list sorted by sequence; gives the component's own entry if present, otherwise the
// place where it belongs.
std::vector<Component*>::iterator World::PlaceIn(std::vector<Component*>& list, const Component& component) {
    return std::lower_bound(
        list.begin(), list.end(), component.sequence_,
        [](const Component* c, std::uint64_t sequence) { return c->sequence_ < sequence; });
}

void World::JoinHookLists(Component& component) {
    for (std::size_t hook = 0; hook < hooked_.size(); ++hook) {
        // Bit n of frameHooks_ stands for list n, so a value of 5 joins lists 0 and 2.
        if ((component.frameHooks_ & (1u << hook)) != 0) {
            std::vector<Component*>& list = hooked_[hook][component.ExecutionOrder()];
            // Inserted by sequence and not appended, since an old component may be enabled after
            // newer ones.
            list.insert(PlaceIn(list, component), &component);
            ++hookEdits_;
        }
    }
}

void World::LeaveHookLists(Component& component) {
    for (std::size_t hook = 0; hook < hooked_.size(); ++hook) {
        // frameHooks_ must still hold the bits it had on joining; a bit cleared meanwhile would
        // leave the entry behind.
        if ((component.frameHooks_ & (1u << hook)) != 0) {
            std::vector<Component*>& list = hooked_[hook][component.ExecutionOrder()];
            const auto at = PlaceIn(list, component);
            if (at != list.end() && *at == &component) {
                list.erase(at);
                ++hookEdits_;
            }
        }
    }
}

void World::ForEachLive(void (Component::*hook)(), std::size_t which) {
    for (auto& [order, components] : hooked_[which]) {
        std::size_t i = 0;
        while (i < components.size()) {
            Component* c = components[i];
            if (c->started_ && c->enableCalled_ && !c->destroyed_ && !c->frameIdle_) {
                const std::uint64_t edits = hookEdits_;
                // Copied before the call, so the search below need not read the component after
                // its hook has run.
                const std::uint64_t sequence = c->sequence_;
                (c->*hook)();
                if (hookEdits_ != edits) {
                    // The call switched components on or off: go on with the first one made after
                    // this one, as a walk over every component in creation order would.
                    i = static_cast<std::size_t>(
                        std::upper_bound(
                            components.begin(), components.end(), sequence,
                            [](std::uint64_t s, const Component* other) { return s < other->sequence_; }) -
                        components.begin());
                    continue;
                }
            }
            ++i;
        }
    }
}

void World::RunHooks(FramePhase phase, float deltaTime) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase) {
            // Copy: a hook may add or remove hooks.
            PhaseHook hook = hooks_[i].hook;
            hook(deltaTime);
        }
    }
}

int World::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    const int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

// Takes the id that AddPhaseHook returned; an unknown id removes nothing.
void World::RemovePhaseHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::Step(double frameDelta) {
    ENGINE_ASSERT(!inFrame_, "World::Step called from inside a frame");
    const Operation operation(*this);
    MakeCurrent();
    // From here to the end of the frame RequestSceneChange queues its work instead of running it.
    inFrame_ = true;
    clock_.frameDelta_ = static_cast<float>(frameDelta);
    clock_.time_ += frameDelta;
    ++clock_.frame_;
    routines_.SetClock(clock_.time_, clock_.frame_);

    RunPendingStarts();
    RunHooks(FramePhase::FrameStart, clock_.frameDelta_);
    clock_.accumulator_ += frameDelta;
    const double fixedStep = clock_.fixedDeltaTime_;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 stays for the next
    // frame.
    while (clock_.accumulator_ + kStepEpsilon >= fixedStep && steps < clock_.maxFixedSteps_) {
        clock_.accumulator_ -= fixedStep;
        ++steps;
        clock_.inFixedStep_ = true;
        // Repeated in each step, so components enabled by the previous step are started before
        // this step's OnFixedUpdate; ForEachLive passes over those not started.
        RunPendingStarts();
        ForEachLive(&Component::OnFixedUpdate, kFixedUpdateList);
        RunHooks(FramePhase::PhysicsSimulation, clock_.fixedDeltaTime_);
        clock_.inFixedStep_ = false;
    }
    if (clock_.accumulator_ + kStepEpsilon >= fixedStep) {
        // Over the cap: drop whole steps, keep the fraction so the cadence stays even.
        clock_.accumulator_ = std::fmod(clock_.accumulator_, fixedStep);
    }
    // A step taken thanks to the epsilon can leave a tiny negative rest.
    clock_.accumulator_ = std::max(clock_.accumulator_, 0.0);

    RunPendingStarts();
    ForEachLive(&Component::OnUpdate, kUpdateList);
    routines_.ResumeDue(clock_.time_, clock_.frame_);
    RunHooks(FramePhase::Tweens, clock_.frameDelta_);
    ForEachLive(&Component::OnLateUpdate, kLateUpdateList);
    // After the late updates, so objects destroyed this frame last through its update hooks but
    // are gone before drawing.
    RunDeferredDestruction();
    while (!pendingSceneChanges_.empty()) {
        // The batch is moved out first; a change that requests another one adds to the emptied
        // list, which the outer loop handles in this same frame.
        auto changes = std::move(pendingSceneChanges_);
        pendingSceneChanges_.clear();
        for (auto& change : changes) {
            change();
        }
        RunDeferredDestruction();
    }
    RunHooks(FramePhase::Draw, clock_.frameDelta_);
    inFrame_ = false;
}

void World::RequestSceneChange(std::function<void()> load) {
    if (inFrame_) {
        pendingSceneChanges_.push_back(std::move(load));
    } else {
        load();
    }
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_ || object.world_ != this) {
        return;
    }
    const Operation operation(*this);
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Flags objects only. Their components keep their own flag and go on receiving hooks until
        // the deferred pass.
        o->destroyed_ = true;
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
    // Only the top object is queued, as its removal takes the tree along. Token and pointer share
    // an index in the two lists, and the token tells later whether the pointer may still be used.
    pendingDestroyObjects_.push_back(object.LifeToken());
    pendingDestroyObjectPtrs_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_ || component.object_ == nullptr || component.object_->world_ != this) {
        return;
    }
    // The component is not flagged until it is really removed, so a repeated call is caught by
    // searching the queue.
    if (std::find(pendingDestroyComponents_.begin(), pendingDestroyComponents_.end(), &component) ==
        pendingDestroyComponents_.end()) {
        const Operation operation(*this);
        pendingDestroyComponents_.push_back(&component);
        pendingDestroyComponentTokens_.push_back(component.LifeToken());
    }
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (component.enableCalled_) {
        DisableComponent(component);
    }
    routines_.StopOwnedBy(&component);
    // OnDestroy pairs with OnCreate: a component whose object was never active gets neither.
    if (component.created_) {
        component.OnDestroy();
    }
    component.destroyed_ = true;
    if (component.startQueued_) {
        // Only components still waiting to start are in the list; the start pass skips holes.
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &component,
                     static_cast<Component*>(nullptr));
        std::replace(startBatch_.begin(), startBatch_.end(), &component, static_cast<Component*>(nullptr));
        component.startQueued_ = false;
    }
    if (component.created_) {
        // Leaves a null instead of erasing, so the other entries keep their places; the holes are
        // counted for the clean-up in RunDeferredDestruction.
        if (ClearEntry(live_[component.ExecutionOrder()], component)) {
            --liveCount_;
            ++liveHoles_;
        }
    }
}

void World::DestroyNow(SceneObject& object) {
    // Hooks first, parents before children, while the whole tree still exists.
    std::vector<SceneObject*> order;
    // Passing true includes inactive objects. The list is made first, so hooks that rearrange the
    // tree do not disturb the walk.
    object.VisitDepthFirst(true, [&](const SceneObject& o) {
        order.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (SceneObject* o : order) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            DestroyComponentNow(*o->components_[i]);
        }
    }
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* parent = object.ParentObject()) {
        owned = parent->DetachChild(object);
    } else {
        owned = DetachRoot(object);
    }
    // Frees the whole tree in one go, after all its hooks have run.
    owned.reset();
}

void World::RunDeferredDestruction() {
    // Repeats because OnDestroy and OnDisable hooks may queue more; the queues are moved out
    // first, so those additions start a new round.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        // Single components first: their objects are still alive, checked through the token.
        auto components = std::move(pendingDestroyComponents_);
        auto componentTokens = std::move(pendingDestroyComponentTokens_);
        pendingDestroyComponents_.clear();
        pendingDestroyComponentTokens_.clear();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (componentTokens[i].expired()) {
                continue;
            }
            Component* c = components[i];
            SceneObject* owner = c->object_;
            DestroyComponentNow(*c);
            // The object gives up ownership of the component, and the reset deletes it.
            owner->RemoveComponent(*c).reset();
        }
        auto tokens = std::move(pendingDestroyObjects_);
        auto objects = std::move(pendingDestroyObjectPtrs_);
        pendingDestroyObjects_.clear();
        pendingDestroyObjectPtrs_.clear();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // An object destroyed with an ancestor is already gone.
            if (!tokens[i].expired()) {
                DestroyNow(*objects[i]);
            }
        }
    }
    // Compacts only when holes are many and outnumber the live entries: 65 holes with 64 live
    // components are cleared, 65 with 100 are kept.
    if (liveHoles_ > 64 && liveHoles_ > liveCount_) {
        for (auto& [order, bucket] : live_) {
            std::erase(bucket, nullptr);
        }
        liveHoles_ = 0;
    }
}

// Only roots are tested when a scene is unloaded, so a child is first made a root, keeping its
// world pose.
void World::KeepAcrossLoads(SceneObject& object) {
    if (object.ParentObject() != nullptr) {
        object.GetTransform().SetParent(nullptr, true);
    }
    object.survivesLoads_ = true;
}

void World::UnloadScene() {
    const Operation operation(*this);
    std::vector<SceneObject*> doomed;
    for (auto& root : roots_) {
        if (!root->survivesLoads_) {
            doomed.push_back(root.get());
        }
    }
    for (SceneObject* root : doomed) {
        Destroy(*root);
    }
    // Removes the old scene before returning, along with anything queued earlier, so the
    // SceneCleared hooks run without those objects.
    RunDeferredDestruction();
    RunHooks(FramePhase::SceneCleared, 0.0f);
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() == rootName) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            // If the rest of the path is missing under this root, the search goes on with the next
            // root of the same name; below the root Transform::Find takes the first match at each
            // level.
            if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
                return &t->Object();
            }
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> all;
    for (const auto& root : roots_) {
        root->VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            all.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    }
    return all;
}

}  // namespace engine
