#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/resources/AssetFieldsFwd.h"

namespace engine {

// Keyed motion of an object tree, design data at a resource path like "Animations/Player":
//
//   {"length": 0.8, "next": "Idle",
//    "tracks": [{"path": "Arm", "rotation": [{"time": 0, "value": {"euler": [0, 0, 0]}},
//                                            {"time": 0.4, "value": {"euler": [90, 0, 0]}}]}],
//    "events": [{"time": 0.2, "operation": "AttackHandle"},
//               {"time": 0.3, "operation": "PlayParticle", "argument": 1}]}
//
// At its end a clip starts over ("loop": true), switches its player to the state named by
// "next", or, with neither, holds its last pose. Key and event times are seconds from the start,
// in time order.
struct AnimationClip {
    float length = 0.0f;
    bool loop = false;
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    static void Describe(AssetFields<AnimationClip>& fields);
    // A problem between fields as "<JSON pointer>: <problem>", or empty when there is none.
    std::string Check() const;
};

}  // namespace engine
