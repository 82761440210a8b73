#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autopilot/PlayView.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace stackfort {

// A bot that plays the game through the player's own input: taps on UI buttons, and presses and
// drags under the floating joystick. It reads the world to decide (PlayView) and never changes
// it. It collects at a generator while it carries little, pays the cheapest useful price it can
// walk to (a tower level, a repair, the next bridge, a station), repairs a broken generator
// first, fights the enemies that come near, and so crosses to every island as its bridge opens.
// Its choices among near-equal prices are drawn from its own seeded random source, so one seed
// replays one run.
class Autopilot {
public:
    enum class Goal { Wait, Collect, Pay, Fight, Pickup };

    explicit Autopilot(std::uint64_t seed);

    // The input of one frame of `dt` seconds, before the world steps.
    void Frame(engine::World& world, double dt);

    const PlayView& View() const { return view_; }
    bool Playing() const { return playing_; }
    Goal CurrentGoal() const { return goal_; }
    // The pay point it walks to or stands at (Collect and Pay), or null.
    const PlayView::PayPoint* Target() const;
    // Whether the character stands at its target.
    bool AtTarget() const { return atTarget_; }
    // How often each pay point (by object path) took no money while it stood there with some.
    const std::map<std::string, int>& Refusals() const { return refusals_; }

private:
    void Decide(engine::World& world);
    void Steer();
    void TapStart(engine::World& world);
    bool Tap(engine::World& world, const std::string& path);
    void ChooseTarget(int pointIndex, Goal goal);
    std::optional<int> CheapestUseful();
    // What comes first, lowest first: 0 a tower for a path nothing guards, 1 a repair, 2 the next
    // bridge once the newest island has had its time, 3 a tower on an island whose generator was
    // hit lately or an upgrade at the station, 4 the next bridge before that, or a repair that did
    // not pay for itself last time (for a few minutes), 5 the rest.
    int Rank(const PlayView::PayPoint& point, const std::vector<int>& defence) const;
    // Whether no enemy reached the island's generator for a while.
    bool Holds(int island) const;
    // The price as the choice weighs it.
    float Weighed(const PlayView::PayPoint& point, const std::vector<int>& defence) const;
    void WatchBases();
    std::optional<int> GeneratorToCollectAt();
    bool GoForADrop(float reach);
    void GoTo(Goal goal, engine::Vec3 spot);
    bool PlanPath(engine::Vec3 to);
    // The triggers of the pay points that would take bills, but `except` (an index or -1).
    std::vector<WalkGrid::Box> PayPointsToPass(int except) const;
    void Press();
    void Release();
    std::uint64_t GridSignature() const;

    PlayView view_;
    std::mt19937_64 random_;
    double time_ = 0.0;
    double nextDecision_ = 0.0;
    double nextStartTap_ = 0.0;
    bool playing_ = false;
    Goal goal_ = Goal::Wait;
    int target_ = -1;
    // The price it has begun to pay, finished before another is begun; -1 for none.
    int committed_ = -1;
    engine::Vec3 standAt_{0.0f};
    bool atTarget_ = false;
    std::vector<engine::Vec3> path_;
    std::uint64_t gridSignature_ = 0;
    double nextGridBuild_ = 0.0;
    // Pay points that took no money when it stood there, with the time it tries them again.
    std::map<int, double> refusedUntil_;
    std::map<std::string, int> refusals_;
    // While it stands at a pay point: its price and when that last moved.
    int standingPrice_ = -1;
    int standingLevel_ = -1;
    double nextButtonTap_ = 0.0;
    // Drop spots it went to and found nothing to pick up there, with when it may try again.
    std::vector<std::pair<engine::Vec3, double>> skippedDrops_;
    int pickupCarried_ = 0;
    double goalSince_ = 0.0;
    int standingCarried_ = -1;
    double standingSince_ = 0.0;
    double lastChange_ = 0.0;
    // For noticing a walk that makes no headway.
    engine::Vec3 walkCheckFrom_{0.0f};
    double walkCheckAt_ = 0.0;
    int stalls_ = 0;
    // Generator hit points as last seen, and when one last dropped.
    std::map<int, int> baseHitPoints_;
    std::map<int, double> lastBaseHit_;
    // The times of the hits of the last few minutes, by island.
    std::map<int, std::deque<double>> baseHits_;
    // Whether each generator was broken when last seen, when it was last repaired, and how long
    // it then stood before it broke again.
    std::map<int, bool> baseBroken_;
    std::map<int, double> repairedAt_;
    std::map<int, double> lastUptime_;
    std::map<int, double> brokeAt_;
    // Islands open, and since when the newest is.
    int openIslands_ = 0;
    double newestIslandSince_ = 0.0;
    bool held_ = false;
    engine::World* world_ = nullptr;
    engine::WeakRef<engine::Camera> camera_;
    engine::Vec2 pressedAt_{0.0f};
    engine::Vec2 pointer_{0.0f};
};

}  // namespace stackfort
