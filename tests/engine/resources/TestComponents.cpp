/*
 * Describes the test components to the engine's type registry and keeps the event list that
 * Tracker writes to. Each Describe ties a text name to a member, so renaming a string here also
 * changes what asset files have to say.
 */
#include "tests/engine/resources/TestComponents.h"

void Mover::Describe(engine::TypeBuilder<Mover>& t) {
    t.Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("flag", &Mover::flag)
        .Field("label", &Mover::label)
        .Field("mode", &Mover::mode)
        .Field("direction", &Mover::direction)
        .Field("turn", &Mover::turn)
        .Field("tint", &Mover::tint)
        .Field("weights", &Mover::weights)
        .Field("target", &Mover::target)
        .Field("anchor", &Mover::anchor)
        .Field("partner", &Mover::partner)
        .Field("waypoints", &Mover::waypoints)
        .Field("spawn", &Mover::spawn);
    // Computed from count at each read, with no setter: a count of 3 reads as 6.
    t.ReadOnly<int>("doubled", [](const Mover& m) { return m.count * 2; });
}

// One list for all trackers in the process, created at the first call. Entries stay until a caller
// clears them, so a test that compares the list has to start from an empty one.
std::vector<std::string>& Tracker::Log() {
    static std::vector<std::string> log;
    return log;
}

void Tracker::OnCreate() {
    createdInFrame = engine::Clock::Current().FrameCount();
    Log().push_back(Object().Name() + ":Create");
}

void Tracker::OnDestroy() {
    Log().push_back(Object().Name() + ":Destroy");
}

void Scoreboard::Describe(engine::TypeBuilder<Scoreboard>& t) {
    t.Field("score", &Scoreboard::score);
    // Statics belong to the class: every Scoreboard sees the same value, unlike score above.
    t.Static("highScore", &Scoreboard::highScore);
    t.Static("lastMode", &Scoreboard::lastMode);
}

void RegisterTestComponents() {
    engine::EnumNames<Mode>::Set({{"Idle", Mode::Idle}, {"Patrol", Mode::Patrol}, {"Guard", Mode::Guard}});
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<Mover>();
    registry.Register<Tracker>();
    registry.Register<Survivor>();
    registry.Register<Scoreboard>();
}
