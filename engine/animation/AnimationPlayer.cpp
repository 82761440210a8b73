/*
 * Moves a clip through time, fires the events it passes and writes the sampled pose to the
 * object's tree. Play looks up a state and Start loads its clip, resets the time and poses the
 * first frame; Advance then moves the time, fires events, and only afterwards applies the pose.
 * Clips are loaded on first use and kept by state index, while the animated transforms are cached
 * until the clip or the tree changes. An event's operation may itself call Play in the middle of
 * Advance, so playCount_ is compared around each call to notice that and leave the old clip alone.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// More clip ends than this in one frame (a huge delta over a tiny clip) drop the time left.
constexpr int kMaxClipEndsPerFrame = 1000;
// CurrentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}  // namespace

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& t) {
    t.Field("states", &AnimationPlayer::states_);
    t.Field("defaultState", &AnimationPlayer::defaultState_);
    t.ReadOnly<std::string>("currentState", [](const AnimationPlayer& p) { return p.CurrentState(); });
}

bool AnimationPlayer::Play(std::string_view stateName, bool restart) {
    const int state = FindState(stateName);
    if (state < 0) {
        WarnOnce("state\n" + std::string(stateName), "AnimationPlayer on \"" + Object().Path() +
                                                         "\": no state named \"" + std::string(stateName) +
                                                         "\"");
        return false;
    }
    // This also holds for a clip that has finished: it counts as current and stays on its last
    // pose unless restart is true.
    if (!restart && state == current_) {
        return true;
    }
    return Start(state);
}

// The clip caches are indexed by state, so they must go with the old list; ClipOf compares only
// sizes and would not notice a new list of equal length. The target cache is dropped too, since it
// is recognised by clip address and a new clip could reuse an old one.
void AnimationPlayer::SetStates(std::vector<AnimationState> states) {
    states_ = std::move(states);
    clips_.clear();
    clipLoaded_.clear();
    targetsClip_ = nullptr;
    current_ = -1;
    finished_ = false;
}

const std::string& AnimationPlayer::CurrentState() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

// A time of 0.2 in a clip of 0.8 seconds gives 0.25. The division relies on ReadLength having
// refused lengths of 0 or less.
float AnimationPlayer::NormalizedTime() const {
    if (current_ < 0) {
        return 0.0f;
    }
    const auto& clip = clips_[static_cast<std::size_t>(current_)];
    return clip ? time_ / clip->length : 0.0f;
}

void AnimationPlayer::OnStart() {
    if (current_ < 0 && !defaultState_.empty()) {
        Play(defaultState_);
    }
}

void AnimationPlayer::OnUpdate() {
    if (World* world = Object().GetWorld()) {
        Advance(world->GetClock().DeltaTime());
    }
}

void AnimationPlayer::Advance(float seconds) {
    // Written as a negation so that NaN is refused along with negative values. Zero goes through
    // and can still fire an event at time 0 in a cycle that has just begun.
    if (current_ < 0 || finished_ || !(seconds >= 0.0f)) {
        return;
    }
    float remaining = seconds;
    // Each pass plays up to the end of the frame or of the clip, whichever comes first. With a
    // looping clip of 0.8 seconds at 0.7 and a delta of 0.3, the first pass fires events in (0.7,
    // 0.8] and leaves 0.2, and the second covers [0, 0.2].
    for (int ends = 0; ends <= kMaxClipEndsPerFrame; ++ends) {
        const AnimationClip& clip = *clips_[static_cast<std::size_t>(current_)];
        const float from = time_;
        const bool includeFrom = cycleStartPending_;
        // Cleared before events fire, because an operation that plays a state sets it again in
        // Start, and clearing it later would lose that state's event at 0.
        cycleStartPending_ = false;
        const float to = from + remaining;
        if (to < clip.length) {
            time_ = to;
            // time_ is already updated here, so operations see the new time. On false the old clip
            // must not be posed, as it would overwrite the pose that Start gave the new state.
            if (FireEvents(clip, from, to, includeFrom)) {
                ApplyPose(clip);
            }
            return;
        }
        // Landing exactly on the end takes this branch with 0 left, so a looping clip wraps in the
        // same frame and shows its first pose.
        remaining = to - clip.length;
        time_ = clip.length;
        if (!FireEvents(clip, from, clip.length, includeFrom)) {
            return;
        }
        if (clip.loop) {
            time_ = 0.0f;
            cycleStartPending_ = true;
            continue;
        }
        if (!clip.next.empty()) {
            // On success Start has switched current_ and reset the time, and the next pass spends
            // the remaining time in the new clip. On failure the player falls through and holds
            // this clip's last pose.
            if (Play(clip.next)) {
                continue;
            }
        }
        finished_ = true;
        ApplyPose(clip);
        return;
    }
    // Too many ends in one frame: settle where the last cycle began.
    if (current_ >= 0) {
        ApplyPose(*clips_[static_cast<std::size_t>(current_)]);
    }
}

// Where names are duplicated, the first state wins.
int AnimationPlayer::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Loads a state's clip on first use. The caller must pass a valid index.
const AnimationClip* AnimationPlayer::ClipOf(int state) {
    const auto index = static_cast<std::size_t>(state);
    if (clips_.size() != states_.size()) {
        clips_.assign(states_.size(), nullptr);
        clipLoaded_.assign(states_.size(), false);
    }
    if (!clipLoaded_[index]) {
        // Marks the attempt, not its success: a clip that fails to load or to pass Check stays
        // null and is not tried again until SetStates clears the cache.
        clipLoaded_[index] = true;
        const std::string& path = states_[index].clip;
        // Resources reports files it cannot read; the checks between fields are reported here.
        std::shared_ptr<const AnimationClip> clip = Resources::LoadAsset<AnimationClip>(path);
        if (clip) {
            const std::string problem = clip->Check();
            if (!problem.empty()) {
                Log::Error(Resources::FileFor(path, ".json").string() + ": " + problem);
                clip = nullptr;
            }
        }
        clips_[index] = clip;
    }
    return clips_[index].get();
}

bool AnimationPlayer::Start(int state) {
    // The clip is fetched before any playback member changes, so a failed start leaves whatever
    // was playing untouched.
    const AnimationClip* clip = ClipOf(state);
    if (clip == nullptr) {
        WarnOnce("clip\n" + states_[static_cast<std::size_t>(state)].name,
                 "AnimationPlayer on \"" + Object().Path() + "\": state \"" +
                     states_[static_cast<std::size_t>(state)].name + "\" has no usable clip \"" +
                     states_[static_cast<std::size_t>(state)].clip + "\"");
        return false;
    }
    current_ = state;
    time_ = 0.0f;
    cycleStartPending_ = true;
    finished_ = false;
    // Counts restarts of the same state too, which comparing current_ alone would miss in
    // FireEvents.
    ++playCount_;
    // Posing at once shows the first frame without waiting for the next update.
    ApplyPose(*clip);
    return true;
}

bool AnimationPlayer::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    const std::uint64_t playing = playCount_;
    for (const AnimationEvent& event : clip.events) {
        // Leaving out the start keeps an event from firing twice. When one frame ends at 0.2 and
        // the next begins there, an event at 0.2 belongs to the first only; includeFrom lets in an
        // event at the very start of a cycle.
        const bool after = includeFrom ? event.time >= from : event.time > from;
        if (!after || event.time > to) {
            continue;
        }
        Invoke(event);
        // The remaining events are also dropped when an operation destroyed this player.
        if (playCount_ != playing || IsDestroyed()) {
            return false;
        }
    }
    return true;
}

void AnimationPlayer::Invoke(const AnimationEvent& event) {
    // Operations may add or remove components; walk a snapshot and skip the removed ones.
    std::vector<std::pair<Component*, std::weak_ptr<void>>> targets;
    for (const auto& component : Object().Components()) {
        targets.emplace_back(component.get(), component->LifeToken());
    }
    bool found = false;
    for (const auto& [component, token] : targets) {
        // The token must be tested before the raw pointer is touched, since an earlier operation
        // may have removed the component.
        if (token.expired()) {
            continue;
        }
        const TypeInfo* type = TypeRegistry::Instance().Find(component->TypeName());
        const OperationInfo* operation = type != nullptr ? type->FindOperation(event.operation) : nullptr;
        if (operation == nullptr) {
            continue;
        }
        // Set for disabled components as well: they are not called, but the operation exists, so
        // no warning is due.
        found = true;
        if (component->Enabled() && !component->IsDestroyed()) {
            operation->invoke(*component, event.argument);
        }
    }
    if (!found) {
        // Nothing was invoked if none was found, so current_ still names the state whose clip
        // holds this event.
        const std::string& clip = states_[static_cast<std::size_t>(current_)].clip;
        WarnOnce("operation\n" + clip + "\n" + event.operation,
                 "AnimationPlayer on \"" + Object().Path() + "\": clip \"" + clip + "\" calls \"" +
                     event.operation + "\", but no component of the object has that operation");
    }
}

const std::vector<Transform*>& AnimationPlayer::PoseTargets(const AnimationClip& clip) {
    const std::uint64_t treeVersion = Object().TreeVersion();
    // The cached pointers are raw, so they may be used only while the tree version is the one they
    // were found under.
    if (targetsClip_ == &clip && targetsTreeVersion_ == treeVersion) {
        return targets_;
    }
    targets_.clear();
    for (const AnimationTrack& track : clip.tracks) {
        Transform* target = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
        if (target == nullptr) {
            const std::string& path = states_[static_cast<std::size_t>(current_)].clip;
            WarnOnce("path\n" + path + "\n" + track.path, "AnimationPlayer on \"" + Object().Path() +
                                                              "\": clip \"" + path + "\" animates \"" +
                                                              track.path + "\", which is not a child");
        }
        // A null is stored for a missing child, to keep targets_[i] in step with clip.tracks[i];
        // ApplyPose skips it.
        targets_.push_back(target);
    }
    targetsClip_ = &clip;
    targetsTreeVersion_ = treeVersion;
    return targets_;
}

void AnimationPlayer::ApplyPose(const AnimationClip& clip) {
    const std::vector<Transform*>& targets = PoseTargets(clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Transform* target = targets[i];
        if (target == nullptr) {
            continue;
        }
        // A channel without keys is left out, so the transform keeps whatever value it had there.
        if (!track.position.empty()) {
            target->SetLocalPosition(AnimationTrack::Sample(track.position, time_));
        }
        if (!track.rotation.empty()) {
            target->SetLocalRotation(track.SampleRotation(time_));
        }
        if (!track.scale.empty()) {
            target->SetLocalScale(AnimationTrack::Sample(track.scale, time_));
        }
    }
}

// The second member of insert's result is true only for a new key, so each key is logged once per
// player. Callers begin keys with a kind such as "state" or "clip", so that equal names of
// different kinds do not silence each other.
void AnimationPlayer::WarnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) {
        Log::Warning(text);
    }
}

}  // namespace engine
