#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Routine.h"
#include "engine/services/Assertion.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class World;

namespace detail {
// One byte per component class, whose address names the class.
template <class T>
inline constexpr char kTypeKey = 0;
}  // namespace detail

// Base of every behaviour attached to a SceneObject. Derive through ComponentOf<T> (it adds
// cloning for templates) and override the hooks you need. The order and conditions in which
// the hooks run are stated in World.h.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const {
        ENGINE_ASSERT(object_ != nullptr, "the component is on no object yet");
        return *object_;
    }
    bool IsAttached() const { return object_ != nullptr; }
    Transform& GetTransform() const;
    // The registered class name ("MoneySpawner").
    virtual std::string_view TypeName() const = 0;
    // Whether this is a T by registered class (as TypeName tells it): one compare, for lookups
    // that run thousands of times a frame.
    template <class T>
    bool IsType() const {
        return typeKey_ == &detail::kTypeKey<T>;
    }
    const void* TypeKey() const { return typeKey_; }
    // Deep copy of the authored values, for instancing templates. References to other objects
    // are copied as they are; the instancer remaps those that point inside the copied tree.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Lower runs first; ties keep hierarchy order. Applies to start and every per-frame call.
    virtual int ExecutionOrder() const { return 0; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    bool IsDestroyed() const { return destroyed_; }
    // Expires when this component is deleted: removed alone, or with its object.
    std::weak_ptr<void> LifeToken() const { return lifeToken_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a timed routine owned by this component: it runs at once up to its first wait.
    // It stops when this component is destroyed or its object leaves the active hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks. Trigger hooks receive the other collider; see Collider.h.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // On the main thread when the component's object joins a world (adopted into one, or the
    // component added to an object that is in one), before any other hook: objects built on a
    // loading thread are in no world until then.
    virtual void OnEnterWorld() {}

    // Which of the per-frame hooks a class overrides, so that the frame calls only those.
    enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    // The same for the trigger hooks, so that trigger delivery skips the classes without one.
    enum TriggerHookBit : std::uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kAllTriggerHooks = 7
    };
    bool HasTriggerHook(std::uint8_t hook) const { return (triggerHooks_ & hook) != 0; }

protected:
    // Copies only the authored state; lifecycle state starts fresh in the copy.
    Component(const Component& other) : enabled_(other.enabled_) {}

    // ComponentOf sets the key; a class that derives from another component class and names
    // itself anew (its own TypeName) sets its own, &detail::kTypeKey<Self>, in its constructors.
    void SetTypeKey(const void* key) { typeKey_ = key; }
    void SetFrameHooks(std::uint8_t hooks) { frameHooks_ = hooks; }
    void SetTriggerHooks(std::uint8_t hooks) { triggerHooks_ = hooks; }
    // Idle: the per-frame hooks would do nothing now, so the frame skips them (without a call)
    // until this is set back. For components that are idle most of the time; the frame's
    // order is unchanged, since a skipped hook had nothing to do.
    void SetFrameIdle(bool idle) { frameIdle_ = idle; }

private:
    friend class SceneObject;
    friend class World;
    friend class WorldValidator;
    SceneObject* object_ = nullptr;
    const void* typeKey_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    bool frameIdle_ = false;
    bool startQueued_ = false;
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::uint8_t triggerHooks_ = kAllTriggerHooks;
    std::uint64_t sequence_ = 0;  // creation order, for stable ordering
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

namespace detail {
using ComponentHook = void (Component::*)();
template <class T>
concept ReachesFixedUpdate = requires {
    &T::OnFixedUpdate;
};
template <class T>
concept ReachesUpdate = requires {
    &T::OnUpdate;
};
template <class T>
concept ReachesLateUpdate = requires {
    &T::OnLateUpdate;
};
// Whether T overrides a per-frame hook: `&T::Hook` names a member other than Component's own, or
// one that T keeps out of reach (which only an override can be).
template <class T>
concept OverridesFixedUpdate =
    !ReachesFixedUpdate<T> || !std::is_same_v<decltype(&T::OnFixedUpdate), ComponentHook>;
template <class T>
concept OverridesUpdate = !ReachesUpdate<T> || !std::is_same_v<decltype(&T::OnUpdate), ComponentHook>;
template <class T>
concept OverridesLateUpdate =
    !ReachesLateUpdate<T> || !std::is_same_v<decltype(&T::OnLateUpdate), ComponentHook>;

using TriggerHookMember = void (Component::*)(Collider&);
template <class T>
concept ReachesTriggerEnter = requires {
    &T::OnTriggerEnter;
};
template <class T>
concept ReachesTriggerStay = requires {
    &T::OnTriggerStay;
};
template <class T>
concept ReachesTriggerExit = requires {
    &T::OnTriggerExit;
};
template <class T>
concept OverridesTriggerEnter =
    !ReachesTriggerEnter<T> || !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHookMember>;
template <class T>
concept OverridesTriggerStay =
    !ReachesTriggerStay<T> || !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHookMember>;
template <class T>
concept OverridesTriggerExit =
    !ReachesTriggerExit<T> || !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHookMember>;

template <class T>
constexpr std::uint8_t TriggerHooksOf() {
    return static_cast<std::uint8_t>((OverridesTriggerEnter<T> ? Component::kTriggerEnter : 0) |
                                     (OverridesTriggerStay<T> ? Component::kTriggerStay : 0) |
                                     (OverridesTriggerExit<T> ? Component::kTriggerExit : 0));
}

template <class T>
constexpr std::uint8_t FrameHooksOf() {
    return static_cast<std::uint8_t>((OverridesFixedUpdate<T> ? Component::kFixedUpdate : 0) |
                                     (OverridesUpdate<T> ? Component::kUpdate : 0) |
                                     (OverridesLateUpdate<T> ? Component::kLateUpdate : 0));
}
}  // namespace detail

// CRTP base giving a component its clone and registered name. `T::kTypeName` must exist.
template <class T>
class ComponentOf : public Component {
public:
    std::string_view TypeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

protected:
    ComponentOf() {
        SetTypeKey(&detail::kTypeKey<T>);
        SetFrameHooks(detail::FrameHooksOf<T>());
        SetTriggerHooks(detail::TriggerHooksOf<T>());
    }
    ComponentOf(const ComponentOf& other) : Component(other) {
        SetTypeKey(&detail::kTypeKey<T>);
        SetFrameHooks(detail::FrameHooksOf<T>());
        SetTriggerHooks(detail::TriggerHooksOf<T>());
    }
};

}  // namespace engine
