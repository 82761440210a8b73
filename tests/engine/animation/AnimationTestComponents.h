#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/TypeRegistry.h"

// Records the operations animation events call on it, one entry per call.
class EventRecorder : public engine::ComponentOf<EventRecorder> {
public:
    static constexpr const char* kTypeName = "EventRecorder";
    std::vector<std::string> calls;

    void Hit() { calls.push_back("Hit"); }
    void Say(const std::string& text) { calls.push_back(text); }
    void Amount(float value) { calls.push_back("Amount " + std::to_string(value)); }
    void Particle(int index) { calls.push_back("Particle " + std::to_string(index)); }
    // Switches its object's player to Idle, as a gameplay script reacting to an event would.
    void GoIdle() {
        calls.push_back("GoIdle");
        GetComponent<engine::AnimationPlayer>()->Play("Idle");
    }

    static void Describe(engine::TypeBuilder<EventRecorder>& t) {
        t.Operation("Hit", &EventRecorder::Hit);
        t.Operation("Say", &EventRecorder::Say);
        t.Operation("Amount", &EventRecorder::Amount);
        t.Operation("Particle", &EventRecorder::Particle);
        t.Operation("GoIdle", &EventRecorder::GoIdle);
    }
};

// Another class with a "Hit" operation, to see that every component that has it is called.
class HitCounter : public engine::ComponentOf<HitCounter> {
public:
    static constexpr const char* kTypeName = "HitCounter";
    int hits = 0;
    void Hit() { ++hits; }
    static void Describe(engine::TypeBuilder<HitCounter>& t) { t.Operation("Hit", &HitCounter::Hit); }
};

void RegisterAnimationTestTypes();
