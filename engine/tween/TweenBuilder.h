#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Tween;
class TweenManager;

// Sets the options of a tween just made; every call returns the builder for chaining, and it
// converts to the TweenHandle to keep:
//
//   TweenHandle h = tweens.Move(t, target, 1.5f).SetEase(Ease::OutExpo).OnComplete([&] { ... });
//
// Use it in the statement that made the tween; keep the handle, not the builder. On a tween that
// has ended every call does nothing.
class TweenBuilder {
public:
    TweenBuilder(TweenManager& manager, std::uint64_t id) : manager_(&manager), id_(id) {}

    TweenHandle Handle() const { return TweenHandle(id_); }
    operator TweenHandle() const { return Handle(); }

    // Before the tween starts only: seconds of waiting before it starts (negative reads as 0,
    // with a warning).
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& SetEase(Ease ease);
    // The curve maps elapsed fraction (0..1) to progress.
    TweenBuilder& SetEase(const AnimationCurve& curve);
    // count >= 1 plays that many times, -1 without end (others play once, with a warning).
    TweenBuilder& SetLoops(int count, LoopType type = LoopType::Restart);
    // Before the tween starts only: the duration given is a speed, in units (or degrees) per
    // second; the duration becomes distance / speed when the tween starts.
    TweenBuilder& SetSpeedBased(bool speedBased = true);
    // Identity for TweenManager::KillAll. The token versions also stop the tween silently once
    // the object or component is deleted; tweens of a transform have their transform already.
    TweenBuilder& SetTarget(const void* key);
    TweenBuilder& SetTarget(const void* key, std::weak_ptr<void> token);
    TweenBuilder& SetTarget(const Component& component);
    TweenBuilder& SetTarget(const SceneObject& object);

    TweenBuilder& OnStart(std::function<void()> callback);
    TweenBuilder& OnUpdate(std::function<void()> callback);
    TweenBuilder& OnWaypoint(std::function<void(int)> callback);
    TweenBuilder& OnComplete(std::function<void()> callback);

private:
    Tween* Find() const;
    TweenManager* manager_;
    std::uint64_t id_;
};

}  // namespace engine
