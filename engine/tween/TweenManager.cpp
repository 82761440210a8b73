/*
 * Makes, finds, advances and removes the tweens of one world. The factory methods build a track,
 * wrap it in a Tween through Add and return a builder holding only the id. Ids rise and tweens are
 * appended, so tweens_ stays sorted by id and can be searched by halves; targets_ runs parallel to
 * it, index for index, and the two must change together. A phase hook calls Advance, the one place
 * from which ended tweens are freed; killing only marks them, so a callback may kill tweens during
 * a pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/LookAtTrack.h"
#include "engine/tween/PathTrack.h"
#include "engine/tween/PunchTrack.h"
#include "engine/tween/ShakeTrack.h"
#include "engine/tween/TransformAccess.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

// Shared by all managers, so an id names one tween in the whole process. It starts at 1 because 0
// is the id of an empty handle.
std::uint64_t nextTweenId = 1;

// A static inside the function is built on first use, whatever the order in which other statics
// are set up.
std::vector<TweenManager*>& LiveManagers() {
    static std::vector<TweenManager*> managers;
    return managers;
}

float CheckedDuration(float seconds, const char* what) {
    // Written as a negated test so that NaN is caught too; infinity needs the second check.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Warning(std::string(what) + " duration " + std::to_string(seconds) +
                     " is not a non-negative number; using 0");
        return 0.0f;
    }
    return seconds;
}

int CheckedVibrato(int vibrato, const char* what) {
    // With vibrato 0 a punch would be a flat sine and a shake would have no jolts.
    if (vibrato < 1) {
        Log::Warning(std::string(what) + " vibrato " + std::to_string(vibrato) + " is below 1; using 1");
        return 1;
    }
    return vibrato;
}

template <class T>
using Access = TransformAccess<T>;

template <int Axis>
float WorldAxis(const Transform& t) {
    return t.Position()[Axis];
}
template <int Axis>
void SetWorldAxis(Transform& t, float value) {
    // Reads the position afresh on each write and changes one component, so tweens on different
    // axes of the same transform can run together.
    Vec3 p = t.Position();
    p[Axis] = value;
    t.SetPosition(p);
}
template <int Axis>
float LocalAxis(const Transform& t) {
    return t.LocalPosition()[Axis];
}
template <int Axis>
void SetLocalAxis(Transform& t, float value) {
    Vec3 p = t.LocalPosition();
    p[Axis] = value;
    t.SetLocalPosition(p);
}

// Callers name T explicitly, since a lambda converts to these function pointers but T cannot be
// deduced from it. For the same reason the lambdas must capture nothing.
template <class T>
std::unique_ptr<TweenTrack> MakeTrack(Transform& transform, T (*get)(const Transform&),
                                      void (*set)(Transform&, T), T to) {
    return std::make_unique<ValueTrack<T, Access<T>>>(Access<T>{&transform, get, set}, to);
}

template <int Axis>
std::unique_ptr<TweenTrack> WorldAxisTrack(Transform& transform, float to) {
    return MakeTrack<float>(transform, &WorldAxis<Axis>, &SetWorldAxis<Axis>, to);
}
template <int Axis>
std::unique_ptr<TweenTrack> LocalAxisTrack(Transform& transform, float to) {
    return MakeTrack<float>(transform, &LocalAxis<Axis>, &SetLocalAxis<Axis>, to);
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it before the manager is gone.
    hookId_ = world_.AddPhaseHook(FramePhase::Tweens, [this](float deltaTime) { Advance(deltaTime); });
    LiveManagers().push_back(this);
}

TweenManager::~TweenManager() {
    world_.RemovePhaseHook(hookId_);
    // Handles that outlive the manager then find nothing in Holding and do nothing.
    std::erase(LiveManagers(), this);
}

TweenManager& TweenManager::For(World& world) {
    return world.Plugin<TweenManager>();
}

TweenManager& TweenManager::Current() {
    World* world = World::Current();
    if (world == nullptr) {
        throw std::logic_error("tweens need a world, and none exists");
    }
    return For(*world);
}

// Visits the managers in turn, with a binary search in each. A tween that has ended but is not yet
// removed still counts as held.
TweenManager* TweenManager::Holding(std::uint64_t id) {
    for (TweenManager* manager : LiveManagers()) {
        if (manager->Find(id) != nullptr) {
            return manager;
        }
    }
    return nullptr;
}

// The first id not below the wanted one is either the tween or proof that it is absent. Callers
// must check for themselves whether the tween is still active.
Tween* TweenManager::Find(std::uint64_t id) const {
    const auto it = std::lower_bound(
        tweens_.begin(), tweens_.end(), id,
        [](const std::unique_ptr<Tween>& t, std::uint64_t value) { return t->Id() < value; });
    return it != tweens_.end() && (*it)->Id() == id ? it->get() : nullptr;
}

TweenBuilder TweenManager::Add(std::unique_ptr<TweenTrack> track, float duration) {
    const std::uint64_t id = nextTweenId++;
    tweens_.push_back(std::make_unique<Tween>(id, world_.GetClock().FrameCount(), std::move(track),
                                              CheckedDuration(duration, "tween")));
    // Keeps targets_ as long as tweens_. Until a target is set the entry is null.
    targets_.push_back(nullptr);
    return TweenBuilder(*this, id);
}

// Uses the tween's position in tweens_ as the index into targets_. An id that is no longer held is
// ignored.
void TweenManager::NoteTarget(std::uint64_t id, const void* target) {
    const auto it = std::lower_bound(
        tweens_.begin(), tweens_.end(), id,
        [](const std::unique_ptr<Tween>& t, std::uint64_t value) { return t->Id() < value; });
    if (it != tweens_.end() && (*it)->Id() == id) {
        targets_[static_cast<std::size_t>(it - tweens_.begin())] = target;
    }
}

TweenBuilder TweenManager::AddForTransform(Transform& transform, std::unique_ptr<TweenTrack> track,
                                           float duration) {
    TweenBuilder builder = Add(std::move(track), duration);
    // The key is the transform's address, while the life token is that of its object: KillAll
    // takes the transform, and the tween stops once the object's token expires.
    return builder.SetTarget(&transform, transform.Object().LifeToken());
}

TweenBuilder TweenManager::Move(Transform& transform, Vec3 to, float duration) {
    return AddForTransform(transform,
                           MakeTrack<Vec3>(
                               transform, [](const Transform& t) { return t.Position(); },
                               [](Transform& t, Vec3 v) { t.SetPosition(v); }, to),
                           duration);
}
TweenBuilder TweenManager::MoveX(Transform& transform, float to, float duration) {
    return AddForTransform(transform, WorldAxisTrack<0>(transform, to), duration);
}
TweenBuilder TweenManager::MoveY(Transform& transform, float to, float duration) {
    return AddForTransform(transform, WorldAxisTrack<1>(transform, to), duration);
}
TweenBuilder TweenManager::MoveZ(Transform& transform, float to, float duration) {
    return AddForTransform(transform, WorldAxisTrack<2>(transform, to), duration);
}

TweenBuilder TweenManager::LocalMove(Transform& transform, Vec3 to, float duration) {
    return AddForTransform(transform,
                           MakeTrack<Vec3>(
                               transform, [](const Transform& t) { return t.LocalPosition(); },
                               [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, to),
                           duration);
}
TweenBuilder TweenManager::LocalMoveX(Transform& transform, float to, float duration) {
    return AddForTransform(transform, LocalAxisTrack<0>(transform, to), duration);
}
TweenBuilder TweenManager::LocalMoveY(Transform& transform, float to, float duration) {
    return AddForTransform(transform, LocalAxisTrack<1>(transform, to), duration);
}
TweenBuilder TweenManager::LocalMoveZ(Transform& transform, float to, float duration) {
    return AddForTransform(transform, LocalAxisTrack<2>(transform, to), duration);
}

// Shortest goes through a quaternion, Euler interpolates the three angles as plain numbers. From y
// = 350 to a target of 10, Shortest turns 20 degrees forwards and Euler 340 degrees back.
TweenBuilder TweenManager::Rotate(Transform& transform, Vec3 eulerDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::Shortest) {
        return Rotate(transform, EulerToQuat(eulerDegrees), duration);
    }
    return AddForTransform(transform,
                           MakeTrack<Vec3>(
                               transform, [](const Transform& t) { return t.EulerAngles(); },
                               [](Transform& t, Vec3 v) { t.SetEulerAngles(v); }, eulerDegrees),
                           duration);
}
// The target is normalized because only a unit quaternion stands for a pure rotation; callers may
// pass one of another length.
TweenBuilder TweenManager::Rotate(Transform& transform, Quat to, float duration) {
    return AddForTransform(transform,
                           MakeTrack<Quat>(
                               transform, [](const Transform& t) { return t.Rotation(); },
                               [](Transform& t, Quat q) { t.SetRotation(q); }, glm::normalize(to)),
                           duration);
}
// The same choice as in Rotate, made on the rotation relative to the parent.
TweenBuilder TweenManager::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration,
                                       RotateMode mode) {
    if (mode == RotateMode::Shortest) {
        return LocalRotate(transform, EulerToQuat(eulerDegrees), duration);
    }
    return AddForTransform(transform,
                           MakeTrack<Vec3>(
                               transform, [](const Transform& t) { return t.LocalEulerAngles(); },
                               [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }, eulerDegrees),
                           duration);
}
TweenBuilder TweenManager::LocalRotate(Transform& transform, Quat to, float duration) {
    return AddForTransform(transform,
                           MakeTrack<Quat>(
                               transform, [](const Transform& t) { return t.LocalRotation(); },
                               [](Transform& t, Quat q) { t.SetLocalRotation(q); }, glm::normalize(to)),
                           duration);
}

TweenBuilder TweenManager::LookAt(Transform& transform, Vec3 worldPoint, float duration, Vec3 up) {
    return AddForTransform(transform, std::make_unique<LookAtTrack>(transform, worldPoint, up), duration);
}

TweenBuilder TweenManager::Scale(Transform& transform, Vec3 to, float duration) {
    return AddForTransform(transform,
                           MakeTrack<Vec3>(
                               transform, [](const Transform& t) { return t.LocalScale(); },
                               [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, to),
                           duration);
}
// Uses the one number for all three axes.
TweenBuilder TweenManager::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3(to), duration);
}

TweenBuilder TweenManager::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato,
                                      float elasticity) {
    if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
        Log::Warning("punch elasticity " + std::to_string(elasticity) + " is outside 0..1; clamping it");
        // NaN needs its own case, as clamp would hand it back unchanged. Here it becomes full
        // elasticity, 1.
        elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    }
    auto track = std::make_unique<PunchTrack>(transform, punch, CheckedVibrato(vibrato, "punch"), elasticity);
    // The duration is checked here so that a warning names the punch; Add checks it again and
    // finds it valid. Linear ease keeps the swings evenly spaced in time, because the track shapes
    // the motion itself.
    return AddForTransform(transform, std::move(track), CheckedDuration(duration, "punch"))
        .SetEase(Ease::Linear);
}

TweenBuilder TweenManager::ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        Log::Warning("shake randomness " + std::to_string(randomness) +
                     " is outside 0..180 degrees; clamping it");
        // As for the punch, NaN would pass through clamp; it becomes 90 degrees, the middle of the
        // range.
        randomness = std::isnan(randomness) ? 90.0f : std::clamp(randomness, 0.0f, 180.0f);
    }
    auto track = std::make_unique<ShakeTrack>(transform, strength, CheckedVibrato(vibrato, "shake"),
                                              randomness, fadeOut);
    // Linear ease spreads the jolts evenly over the duration.
    return AddForTransform(transform, std::move(track), CheckedDuration(duration, "shake"))
        .SetEase(Ease::Linear);
}
TweenBuilder TweenManager::ShakeScale(Transform& transform, float duration, float strength, int vibrato,
                                      float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

TweenBuilder TweenManager::MovePath(Transform& transform, std::vector<Vec3> points, float duration,
                                    PathOptions options) {
    // The tween is still made, so its duration and its completion callback work as for any other.
    if (points.empty()) {
        Log::Warning("path tween of '" + transform.Object().Name() + "' has no points; it only waits");
    }
    if (options.resolution < 1) {
        Log::Warning("path resolution " + std::to_string(options.resolution) + " is below 1; using 1");
        options.resolution = 1;
    }
    return AddForTransform(transform, std::make_unique<PathTrack>(transform, std::move(points), options),
                           duration);
}

void TweenManager::Kill(TweenHandle handle, bool complete) {
    if (Tween* t = Find(handle.Id())) {
        t->Kill(complete);
    }
}

// Returns how many tweens this call ended; those that had already ended are not counted. The size
// is read again on every step, so a tween that a completion callback adds with the same target is
// killed as well.
int TweenManager::KillAll(const void* target, bool complete) {
    int killed = 0;
    // By index: completion callbacks may add tweens.
    // The targets side by side: a look at each costs no visit to its tween.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i] != target) {
            continue;
        }
        // The pointer stays good if a callback adds tweens: growing the vector moves the owning
        // pointers, not the tweens.
        Tween* t = tweens_[i].get();
        if (t->IsActive()) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::Clear() {
    // Only marked: a callback running now may belong to one of them. The next pass frees them.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // Killing without completion runs no callbacks, so the list cannot change during this
        // loop.
        tweens_[i]->Kill(false);
    }
}

bool TweenManager::IsActive(TweenHandle handle) const {
    const Tween* t = Find(handle.Id());
    return t != nullptr && t->IsActive();
}

bool TweenManager::IsPlaying(TweenHandle handle) const {
    const Tween* t = Find(handle.Id());
    // A paused tween is still active; it keeps its place and goes on when played.
    return t != nullptr && t->IsActive() && !t->IsPaused();
}

void TweenManager::Pause(TweenHandle handle) {
    if (Tween* t = Find(handle.Id())) {
        t->SetPaused(true);
    }
}

void TweenManager::Play(TweenHandle handle) {
    if (Tween* t = Find(handle.Id())) {
        t->SetPaused(false);
    }
}

// Walks all the tweens, leaving out those that have ended and wait to be removed.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t->IsActive(); }));
}

void TweenManager::Advance(float deltaTime) {
    const std::uint64_t frame = world_.GetClock().FrameCount();
    // A depth count rather than a flag: if a callback starts a nested pass, the inner one removes
    // nothing and the outer pass can go on using its indices.
    ++advancing_;
    // Tweens made by callbacks during this pass are appended; they wait for the next frame.
    const std::size_t count = tweens_.size();
    // The first tween seen ended, looked at while it is at hand. One that a later callback ends
    // after its visit is seen, and removed, in the next pass.
    std::size_t firstEnded = count;
    for (std::size_t i = 0; i < count; ++i) {
        // Taken as a plain pointer because callbacks may add tweens, which can reallocate the
        // vector.
        Tween* t = tweens_[i].get();
        // A tween made earlier in this same frame also waits, so its first step is the next
        // frame's time.
        if (t->CreatedFrame() < frame) {
            t->Advance(deltaTime);
        }
        // IsActive also looks at the target's token, so a paused tween whose target has gone is
        // found here although Advance returned early for it.
        if (firstEnded == count && !t->IsActive()) {
            firstEnded = i;
        }
    }
    // Lowered before the removal, which would otherwise return without doing anything.
    --advancing_;
    RemoveEnded(firstEnded);
}

void TweenManager::RemoveEnded(std::size_t from) {
    // Never while a pass (and with it some callback) is still using the tweens.
    if (advancing_ > 0) {
        return;
    }
    // The ones before `from` stay where they are, unmoved.
    std::size_t kept = std::min(from, tweens_.size());
    // Closes the gaps while keeping the order, on which the searches by id depend. With ids 4, 5,
    // 6, 7 and 5 ended, `from` is 1: 6 moves to slot 1, 7 to slot 2, and three are kept.
    for (std::size_t i = kept; i < tweens_.size(); ++i) {
        if (tweens_[i]->IsActive()) {
            // Until the first gap each tween is already in its place, and the move is skipped.
            if (i != kept) {
                tweens_[kept] = std::move(tweens_[i]);
                targets_[kept] = targets_[i];
            }
            ++kept;
        }
    }
    // Cuts off the tail, which holds emptied slots and any ended tweens not yet overwritten. Both
    // lists are cut to the same length so that their indices still match.
    tweens_.resize(kept);
    targets_.resize(kept);
}

}  // namespace engine
