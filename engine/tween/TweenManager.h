#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/FunctionAccess.h"
#include "engine/tween/PathOptions.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTrack.h"

namespace engine {

class Tween;
class World;

// The tweens of one world. Rules (each covered by tests/engine/tween):
// - Time: tweens advance once per frame, in the world's Tweens phase (after routines, before late
//   updates), by the frame's delta. A tween created during frame N (in any hook, routine or tween
//   callback) first advances in frame N + 1; one created between frames, in the next frame. So,
//   like a routine's wait, a tween of d seconds made at time T completes in the first frame whose
//   time is at least T + d. Tweens advance in the order they were created.
// - Start: after its delay the tween starts: it reads its start value (the object's value then,
//   not when it was made), a speed-based tween turns its speed into a duration, and OnStart runs.
//   The time left over in that frame after the delay already counts towards the animation.
// - Each advance after the start, in this order: the value is set, OnWaypoint runs for each
//   waypoint passed (paths), OnUpdate runs; on the last advance OnComplete runs after OnUpdate.
//   The final value of a finite tween is exact (its easing at 1; a named easing lands on the end
//   value). Endless loops never complete by themselves.
// - Easing: OutQuad (kDefaultEase) wherever none is set, except punch and shake, whose own
//   oscillation is their shape and whose time runs linearly.
// - Kill(false) stops a tween where it is; Kill(true) jumps to its final value (the end of the
//   current loop for an endless tween), then runs OnComplete. Killing is safe from inside any
//   callback, also of the tween itself; a killed tween runs no further callbacks.
// - Targets: tweens of a transform have that transform as their KillAll target and stop silently
//   (no callbacks, nothing touched) at their next advance once its object is deleted. Getter and
//   setter tweens have no target unless one is set (TweenBuilder::SetTarget); give one whenever
//   the functions reach an object or component that may be deleted first.
// - Tweens keep running on inactive objects; stopping them is the caller's choice.
// - Bad values (a negative duration or delay, a path without points, a vibrato below 1, ...) are
//   logged as warnings and replaced by the nearest sensible value; nothing throws.
class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `world`, made on first use (it lives as long as the world).
    static TweenManager& For(World& world);
    // The manager of World::Current(); throws std::logic_error when there is no world.
    static TweenManager& Current();

    // World position: all axes, or one (the others keep changing freely).
    TweenBuilder Move(Transform& transform, Vec3 to, float duration);
    TweenBuilder MoveX(Transform& transform, float to, float duration);
    TweenBuilder MoveY(Transform& transform, float to, float duration);
    TweenBuilder MoveZ(Transform& transform, float to, float duration);
    TweenBuilder LocalMove(Transform& transform, Vec3 to, float duration);
    TweenBuilder LocalMoveX(Transform& transform, float to, float duration);
    TweenBuilder LocalMoveY(Transform& transform, float to, float duration);
    TweenBuilder LocalMoveZ(Transform& transform, float to, float duration);

    // World rotation to Euler angles in degrees (see RotateMode), or to a rotation (shortest).
    TweenBuilder Rotate(Transform& transform, Vec3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    TweenBuilder Rotate(Transform& transform, Quat to, float duration);
    TweenBuilder LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    TweenBuilder LocalRotate(Transform& transform, Quat to, float duration);
    // Turns the forward axis towards a world point (see LookAtTrack).
    TweenBuilder LookAt(Transform& transform, Vec3 worldPoint, float duration, Vec3 up = kUp);

    // Local scale.
    TweenBuilder Scale(Transform& transform, Vec3 to, float duration);
    TweenBuilder Scale(Transform& transform, float to, float duration);
    // Oscillations of the local scale around its start, ending on it (see PunchTrack and
    // ShakeTrack for the shapes). Vibrato is the number of swings or jolts over the whole tween.
    TweenBuilder PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    TweenBuilder ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    TweenBuilder ShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // World position along a Catmull-Rom curve through `points` at constant speed (see
    // PathTrack: the walk begins at points[0], and waypoint i is points[i]).
    TweenBuilder MovePath(Transform& transform, std::vector<Vec3> points, float duration,
                          PathOptions options = {});

    // Any value through a getter (read when the tween starts) and a setter: float, int, Vec2,
    // Vec3, Vec4, Color or Quat. The type follows `to`. For an image's fill, give its getter and
    // setter.
    template <class T>
    TweenBuilder To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        return Add(std::make_unique<ValueTrack<T, FunctionAccess<T>>>(
                       FunctionAccess<T>{std::move(getter), std::move(setter)}, to),
                   duration);
    }
    // A value from `from` to `to`, handed to `setter` on every advance.
    template <class T>
    TweenBuilder FromTo(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> setter) {
        return To<T>([from] { return from; }, std::move(setter), to, duration);
    }

    void Kill(TweenHandle handle, bool complete = false);
    // Every tween whose target is `target`; returns how many were stopped.
    int KillAll(const void* target, bool complete = false);
    // Every tween of this world, without completing them.
    void Clear();
    bool IsActive(TweenHandle handle) const;
    bool IsPlaying(TweenHandle handle) const;
    void Pause(TweenHandle handle);
    void Play(TweenHandle handle);
    std::size_t ActiveCount() const;

    // The Tweens phase: advances every tween by the frame's delta (the world calls this).
    void Advance(float deltaTime);

    // The tween with this id (also a just-ended one, until the next advance), or null.
    Tween* Find(std::uint64_t id) const;
    // The manager holding tween `id`, among every live manager; null when none does.
    static TweenManager* Holding(std::uint64_t id);

private:
    friend class TweenBuilder;

    TweenBuilder Add(std::unique_ptr<TweenTrack> track, float duration);
    TweenBuilder AddForTransform(Transform& transform, std::unique_ptr<TweenTrack> track, float duration);
    // Frees the ended tweens from index `from` on.
    void RemoveEnded(std::size_t from);
    // Keeps the copy of tween `id`'s KillAll target, set through its builder.
    void NoteTarget(std::uint64_t id, const void* target);

    World& world_;
    int hookId_ = 0;
    std::vector<std::unique_ptr<Tween>> tweens_;  // in creation order, so by ascending id
    std::vector<const void*> targets_;            // each tween's target, at the same index
    int advancing_ = 0;
};

}  // namespace engine
