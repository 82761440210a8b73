#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// Plays one of its states' clips on its object and the object's children, advancing by the
// frame delta in OnUpdate. The default state starts before the first frame unless something
// played a state earlier.
//
// Events: each frame fires, in time order, every event whose time lies in (previous, current]
// of the frame; a cycle's start counts as passed in the frame that enters it, so an event at 0
// fires on the first frame after Play and again on each loop wrap. A frame that crosses the end
// fires the rest of the clip, then continues in the next cycle or next state with the time left.
// An event calls its operation (see TypeBuilder::Operation) on every enabled component of this
// object whose class has one of that name; if no component has it, a warning is logged once per
// clip and operation. When an operation plays another state, the rest of the frame's events of
// the old clip are dropped.
//
// At the end of a clip: a looping clip starts over, a clip with a next state plays that state,
// any other clip holds its last pose (NormalizedTime stays 1).
class AnimationPlayer : public ComponentOf<AnimationPlayer> {
public:
    static constexpr const char* kTypeName = "AnimationPlayer";
    static void Describe(TypeBuilder<AnimationPlayer>& t);

    // Starts a state from its beginning; with restart false a state that is already current keeps
    // running. False (with a warning) for an unknown state or a clip that cannot be loaded.
    bool Play(std::string_view stateName, bool restart = true);
    // The current state's name; empty before anything played.
    const std::string& CurrentState() const;
    // Time in the current cycle over the clip's length, 0 to 1.
    float NormalizedTime() const;

    // Replaces the states; nothing plays until the next Play.
    void SetStates(std::vector<AnimationState> states);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    void OnStart() override;
    void OnUpdate() override;
    // Moves the animation on by `seconds`, firing events and posing the tree; OnUpdate calls it.
    void Advance(float seconds);

private:
    int FindState(std::string_view name) const;
    const AnimationClip* ClipOf(int state);
    bool Start(int state);
    // Fires the events in [from, to] (or (from, to]); false when an operation played a state.
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Invoke(const AnimationEvent& event);
    void ApplyPose(const AnimationClip& clip);
    // The transforms the clip's tracks animate (null where a path names no child), found by name
    // again only when the clip or anything in the object's subtree changed.
    const std::vector<Transform*>& PoseTargets(const AnimationClip& clip);
    void WarnOnce(const std::string& key, const std::string& text);

    std::vector<AnimationState> states_;
    std::string defaultState_;

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<bool> clipLoaded_;
    int current_ = -1;
    float time_ = 0.0f;
    bool cycleStartPending_ = false;
    bool finished_ = false;
    std::uint64_t playCount_ = 0;
    std::set<std::string> warned_;

    const AnimationClip* targetsClip_ = nullptr;
    std::uint64_t targetsTreeVersion_ = 0;
    std::vector<Transform*> targets_;
};

}  // namespace engine
