#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/JoystickSteering.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"

namespace stackfort {

namespace {

constexpr const char* kStartButton = "Canvas/PreStart/Panel/StartButton";
constexpr double kDecisionPeriod = 0.25;
constexpr double kGridPeriod = 10.0;
// Enemies nearer than this are met with the sword; the sword swings on its own once in reach.
constexpr float kFightReach = 5.0f;
// Enemies this near a working generator are met before they reach it.
constexpr float kGuardReach = 8.0f;
// While it takes money to a price or picks bills up it only turns on enemies this near, so that
// enemies walking past do not keep it from ever getting there.
constexpr float kFightReachWhilePaying = 2.5f;
// Dropped bills this near are worth the detour.
constexpr float kDropReach = 6.0f;
// A drop spot that held nothing it could pick up is left alone this long, with this reach.
constexpr double kDropSkip = 30.0;
constexpr float kDropSkipReach = 1.5f;
constexpr float kDropLowest = -0.5f;
// A walk to a drop that takes longer than this is given up.
constexpr double kPickupTime = 10.0;
constexpr float kDropOffGrid = 0.6f;
// The station's panel slides in after it opens; its buttons are tapped once it has.
constexpr double kPanelSettle = 1.0;
constexpr float kArrived = 0.3f;
// Where in a trigger it stands: this far inside its edges.
constexpr float kTriggerInset = 0.25f;
// A pay point whose price does not move for this long while it stands there with money took
// nothing (closed, or not payable yet); it is tried again later.
constexpr double kRefusalWait = 4.0;
constexpr double kRefusalPause = 60.0;
// A generator that hands over nothing for this long while it carries some: go and pay that.
constexpr double kCollectPatience = 8.0;
// A walk that gets less than this far in a second is stuck against something.
constexpr float kHeadway = 0.3f;
constexpr int kStallsBeforeGivingUp = 4;
// Prices within this share of the cheapest count as equally cheap; the seed picks among them.
constexpr float kPriceTie = 0.15f;
// The towers hold when no generator lost a hit point for this long.
constexpr double kHoldTime = 120.0;
// Once the newest island open is more than this many islands past the station, its upgrades wait
// until everything else is paid.
constexpr int kStationReach = 1;
// A repair put off because the last one did not pay for itself is tried again after this long.
constexpr double kRepairRetry = 300.0;
// Hits on a generator within this many game seconds count towards its island's towers.
constexpr double kHitMemory = 300.0;
// Game seconds on the newest island after which the next bridge comes before more towers.
constexpr double kPatience = 900.0;
// A tower on its island's least held path is weighed at this share of its price.
constexpr float kWeakPathShare = 0.5f;

float Ground(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

WalkGrid::Box Inset(WalkGrid::Box box) {
    for (int axis : {0, 2}) {
        const float room = std::min(kTriggerInset, (box.max[axis] - box.min[axis]) * 0.25f);
        box.min[axis] += room;
        box.max[axis] -= room;
    }
    return box;
}

engine::Vec3 Centre(const WalkGrid::Box& box) {
    return (box.min + box.max) * 0.5f;
}

}  // namespace

Autopilot::Autopilot(std::uint64_t seed) : random_(seed) {}

const PlayView::PayPoint* Autopilot::Target() const {
    if (target_ < 0 || static_cast<std::size_t>(target_) >= view_.PayPoints().size()) {
        return nullptr;
    }
    return &view_.PayPoints()[static_cast<std::size_t>(target_)];
}

void Autopilot::Frame(engine::World& world, double dt) {
    time_ += dt;
    world_ = &world;
    playing_ = view_.Refresh(world) && LevelManager::gameState == GameState::Normal;
    if (view_.NewScene()) {
        goal_ = Goal::Wait;
        target_ = -1;
        committed_ = -1;
        path_.clear();
        refusedUntil_.clear();
        baseHitPoints_.clear();
        baseHits_.clear();
        baseBroken_.clear();
        repairedAt_.clear();
        lastUptime_.clear();
        brokeAt_.clear();
        gridSignature_ = GridSignature();
    }
    if (LevelManager::gameState == GameState::BeforeStart) {
        TapStart(world);
        return;
    }
    if (!playing_) {
        // A camera move or a tutorial step holds the character: let go until it is over.
        Release();
        nextDecision_ = time_;
        return;
    }
    if (time_ >= nextDecision_) {
        nextDecision_ = time_ + kDecisionPeriod;
        Decide(world);
    }
    Steer();
}

void Autopilot::TapStart(engine::World& world) {
    Release();
    if (time_ < nextStartTap_) {
        return;
    }
    const engine::SceneObject* button = world.Find(kStartButton);
    if (button == nullptr || !button->ActiveInHierarchy()) {
        return;
    }
    if (Tap(world, kStartButton)) {
        nextStartTap_ = time_ + 1.0;
    }
}

bool Autopilot::Tap(engine::World& world, const std::string& path) {
    const auto centre = engine::EventSystem::For(world).TapPoint(path);
    if (!centre) {
        return false;
    }
    Release();
    engine::Input::PointerPress(*centre);
    engine::Input::PointerRelease(*centre);
    return true;
}

std::uint64_t Autopilot::GridSignature() const {
    std::uint64_t signature = 1469598103934665603ull;
    for (const PlayView::PayPoint& point : view_.PayPoints()) {
        signature = (signature ^ static_cast<std::uint64_t>(point.level * 2 + (point.broken ? 1 : 0) +
                                                            (point.alive ? 4 : 0))) *
                    1099511628211ull;
    }
    return signature;
}

void Autopilot::Decide(engine::World& world) {
    // Towers built, bridges opened and generators broken change what stands in the way.
    // Moving parts (a bridge's leaves coming down) settle after the change: look again now and then.
    if (const std::uint64_t signature = GridSignature();
        signature != gridSignature_ || time_ >= nextGridBuild_) {
        gridSignature_ = signature;
        nextGridBuild_ = time_ + kGridPeriod;
        view_.RebuildGrid(world);
        if (!path_.empty()) {
            PlanPath(standAt_);
        }
    }
    WatchBases();
    const engine::Vec3 me = view_.Player();
    // Enemies in reach first: they walk to the generator and break it.
    const PlayView::Foe* nearest = nullptr;
    const float reach = goal_ == Goal::Pay || goal_ == Goal::Pickup ? kFightReachWhilePaying : kFightReach;
    // While it gathers money it also meets the enemies closing on a working generator on its
    // island: each that arrives takes a hit point, and a broken generator costs its repair.
    const bool guarding = goal_ != Goal::Pay && goal_ != Goal::Pickup;
    for (const PlayView::Foe& foe : view_.Foes()) {
        bool threat = false;
        if (guarding && foe.island == view_.IslandAt(me)) {
            for (const PlayView::PayPoint& point : view_.PayPoints()) {
                threat = threat || (point.kind == PlayView::Kind::Generator && !point.broken &&
                                    point.island == foe.island &&
                                    Ground(foe.position, Centre(point.trigger)) < kGuardReach);
            }
        }
        if ((Ground(foe.position, me) < reach || threat) &&
            (nearest == nullptr || Ground(foe.position, me) < Ground(nearest->position, me))) {
            nearest = &foe;
        }
    }
    if (nearest != nullptr) {
        if (const auto spot = view_.Grid().NearestWalkable(nearest->position, 1.5f)) {
            // Right up to it: the sword reaches little more than half a unit.
            GoTo(Goal::Fight, view_.Grid().Walkable(nearest->position) ? nearest->position : *spot);
            return;
        }
    }
    if (goal_ == Goal::Pickup && path_.empty() && view_.Carried() <= pickupCarried_) {
        // Arrived and picked nothing up: the bill lying here is out of reach (on a tower's pad,
        // over the edge).
        skippedDrops_.emplace_back(standAt_, time_ + kDropSkip);
    }
    if (goal_ == Goal::Fight || (goal_ == Goal::Pickup && path_.empty())) {
        goal_ = Goal::Wait;
    }
    if (goal_ == Goal::Pickup && time_ - goalSince_ < kPickupTime) {
        return;
    }
    if (goal_ == Goal::Pickup) {
        skippedDrops_.emplace_back(standAt_, time_ + kDropSkip);
        goal_ = Goal::Wait;
    }
    // Bills on the ground close by are picked up on the way.
    if (view_.Carried() < view_.Capacity() && GoForADrop(kDropReach)) {
        return;
    }

    const std::optional<int> cheapest = CheapestUseful();
    const int carried = view_.Carried();
    const int want =
        cheapest ? std::min(view_.Capacity(), view_.PayPoints()[*cheapest].price) : view_.Capacity();

    // Standing at a pay point: stay while it takes money, leave when done or refused.
    if (goal_ == Goal::Pay && atTarget_ && Target() != nullptr) {
        const PlayView::PayPoint& point = *Target();
        if (standingLevel_ < 0) {
            standingLevel_ = point.level;
        }
        if (point.price != standingPrice_ || carried != standingCarried_) {
            standingPrice_ = point.price;
            standingCarried_ = carried;
            lastChange_ = time_;
        }
        if (point.paidWhole) {
            // Bought with a tap on the panel's button once the panel has slid in.
            if (!view_.StationPanelOpen()) {
                nextButtonTap_ = time_ + kPanelSettle;
            } else if (time_ >= nextButtonTap_ && carried >= point.price && point.level == standingLevel_) {
                Tap(world, point.button);
                nextButtonTap_ = time_ + 1.0;
            }
        }
        // A price paid whole cannot take part of the bills: with too few (some went into pay
        // points on the way) it comes back later, which is no refusal of the station's.
        const bool done = carried == 0 || point.price <= 0 || !point.useful ||
                          (point.paidWhole && (point.level != standingLevel_ || carried < point.price));
        // Once money went in, the price is finished before another is begun: bills spread over
        // many half-paid prices buy nothing.
        committed_ = point.price > 0 && point.useful && point.level == standingLevel_ ? target_ : -1;
        if (!done && time_ - lastChange_ < kRefusalWait) {
            return;
        }
        if (!done) {
            refusedUntil_[target_] = time_ + kRefusalPause;
            refusals_[point.path] += 1;
        }
        goal_ = Goal::Wait;
    }
    if (goal_ == Goal::Collect && atTarget_ && Target() != nullptr) {
        if (carried != standingCarried_) {
            standingCarried_ = carried;
            lastChange_ = time_;
        }
        const bool full = carried >= view_.Capacity() || (cheapest && carried >= want);
        const bool dry = carried > 0 && time_ - lastChange_ > kCollectPatience;
        if (!full && !dry && !Target()->broken) {
            return;
        }
        goal_ = Goal::Wait;
    }

    // A broken generator needs its repair before it produces again; otherwise fill up, then pay.
    if (cheapest && (carried >= want || view_.PayPoints()[*cheapest].kind == PlayView::Kind::Generator) &&
        carried > 0) {
        if (goal_ != Goal::Pay || target_ != *cheapest) {
            ChooseTarget(*cheapest, Goal::Pay);
        }
        return;
    }
    if (goal_ == Goal::Collect && Target() != nullptr && !Target()->broken) {
        return;
    }
    if (const auto generator = GeneratorToCollectAt()) {
        ChooseTarget(*generator, Goal::Collect);
    } else if (GoForADrop(1000.0f)) {
        // Every generator it can reach is broken: dropped bills are the only money left.
    } else if (cheapest && carried > 0 &&
               (!view_.PayPoints()[*cheapest].paidWhole || carried >= view_.PayPoints()[*cheapest].price)) {
        ChooseTarget(*cheapest, Goal::Pay);
    }
}

void Autopilot::WatchBases() {
    int open = 0;
    for (int island = 0; island < view_.IslandCount(); ++island) {
        open += view_.IslandOpen(island) ? 1 : 0;
    }
    if (open != openIslands_) {
        openIslands_ = open;
        newestIslandSince_ = time_;
    }
    for (const PlayView::PayPoint& point : view_.PayPoints()) {
        if (point.kind != PlayView::Kind::Generator || !point.alive) {
            continue;
        }
        const auto seen = baseHitPoints_.find(point.island);
        if (seen != baseHitPoints_.end() && point.hitPoints < seen->second) {
            lastBaseHit_[point.island] = time_;
            baseHits_[point.island].push_back(time_);
        }
        baseHitPoints_[point.island] = point.hitPoints;
        const auto wasBroken = baseBroken_.find(point.island);
        if (wasBroken != baseBroken_.end() && wasBroken->second != point.broken) {
            if (point.broken) {
                brokeAt_[point.island] = time_;
            }
            if (point.broken && repairedAt_.count(point.island) != 0) {
                lastUptime_[point.island] = time_ - repairedAt_[point.island];
            } else if (!point.broken) {
                repairedAt_[point.island] = time_;
            }
        }
        baseBroken_[point.island] = point.broken;
        auto& hits = baseHits_[point.island];
        while (!hits.empty() && hits.front() < time_ - kHitMemory) {
            hits.pop_front();
        }
    }
}

void Autopilot::GoTo(Goal goal, engine::Vec3 spot) {
    if (goal != goal_) {
        goalSince_ = time_;
    }
    goal_ = goal;
    target_ = -1;
    atTarget_ = false;
    standAt_ = spot;
    PlanPath(standAt_);
}

bool Autopilot::GoForADrop(float reach) {
    const engine::Vec3 me = view_.Player();
    std::optional<engine::Vec3> best;
    std::erase_if(skippedDrops_, [&](const auto& skipped) { return skipped.second <= time_; });
    // A bill that lies in a pay point would cost more of the column than it adds to it.
    const std::vector<WalkGrid::Box> pass =
        view_.Carried() > 0 ? PayPointsToPass(-1) : std::vector<WalkGrid::Box>{};
    for (const engine::Vec3& drop : view_.Drops()) {
        const int island = view_.IslandAt(drop);
        const bool skipped = std::any_of(skippedDrops_.begin(), skippedDrops_.end(), [&](const auto& spot) {
            return Ground(spot.first, drop) < kDropSkipReach;
        });
        if (skipped) {
            continue;
        }
        if (island < 0 || !view_.IslandOpen(island) || Ground(drop, me) > reach ||
            (best && Ground(drop, me) >= Ground(*best, me))) {
            continue;
        }
        // Only bills on the ground it walks on: one that fell on the beach or onto a pad stays there.
        if (drop.y < kDropLowest || std::any_of(pass.begin(), pass.end(), [&](const WalkGrid::Box& box) {
                return WalkGrid::Touches(box, drop);
            })) {
            continue;
        }
        if (view_.Grid().Walkable(drop)) {
            best = drop;
        } else if (const auto spot = view_.Grid().NearestWalkable(drop, kDropOffGrid)) {
            best = *spot;
        }
    }
    if (!best) {
        return false;
    }
    GoTo(Goal::Pickup, *best);
    pickupCarried_ = view_.Carried();
    return !path_.empty();
}

int Autopilot::Rank(const PlayView::PayPoint& point, const std::vector<int>& defence) const {
    switch (point.kind) {
        case PlayView::Kind::Tower: {
            // A tower that reaches a path no built tower reaches yet: every enemy on that path
            // walks up to the generator, and five of them break it.
            const bool guardsAnOpenPath =
                std::any_of(point.covers.begin(), point.covers.end(),
                            [&](int path) { return defence[static_cast<std::size_t>(path)] == 0; });
            if (point.level == 0 && guardsAnOpenPath) {
                return 0;
            }
            // Towers where enemies still get through come before the next island.
            return Holds(point.island) ? 5 : 3;
        }
        case PlayView::Kind::Generator: {
            // A repair comes first, unless the last one broke down again before the generator
            // had made its price back: then the island's towers come first.
            // Some minutes on, with the towers built up meanwhile, it is tried again.
            const auto uptime = lastUptime_.find(point.island);
            const bool paidBack = uptime == lastUptime_.end() ||
                                  uptime->second >= static_cast<double>(point.price) * point.secondsPerBill ||
                                  time_ - brokeAt_.at(point.island) >= kRepairRetry;
            return paidBack ? 1 : 4;
        }
        case PlayView::Kind::Bridge:
            // A steady player moves on after a while on the newest island, even where its towers
            // do not hold everything yet: the next island's kills and generator pay more.
            return time_ - newestIslandSince_ >= kPatience ? 2 : 4;
        case PlayView::Kind::Station: {
            // Lasting upgrades (more bills carried, a faster walk, a stronger sword) pay back on
            // every island after; but not a walk back over several islands with a full load.
            // (Counted from the newest island open, which does not change on the way.)
            return openIslands_ - 1 - point.island > kStationReach ? 5 : 3;
        }
    }
    return 5;
}

bool Autopilot::Holds(int island) const {
    const auto hit = lastBaseHit_.find(island);
    return hit == lastBaseHit_.end() || time_ - hit->second >= kHoldTime;
}

float Autopilot::Weighed(const PlayView::PayPoint& point, const std::vector<int>& defence) const {
    const auto price = static_cast<float>(point.price);
    if (point.kind != PlayView::Kind::Tower || point.covers.empty()) {
        return price;
    }
    // A tower on its island's weakest path is worth more than one on a path already well held.
    int weakest = -1;
    int mine = -1;
    for (std::size_t p = 0; p < view_.Paths().size(); ++p) {
        if (view_.Paths()[p].island == point.island && (weakest < 0 || defence[p] < weakest)) {
            weakest = defence[p];
        }
    }
    for (int path : point.covers) {
        const int held = defence[static_cast<std::size_t>(path)];
        mine = mine < 0 ? held : std::min(mine, held);
    }
    // And the more enemies get through on its island, the more a tower there is worth.
    const auto hits = baseHits_.find(point.island);
    const float through = hits != baseHits_.end() ? static_cast<float>(hits->second.size()) : 0.0f;
    return (mine <= weakest ? price * kWeakPathShare : price) / (1.0f + through);
}

std::optional<int> Autopilot::CheapestUseful() {
    const auto& points = view_.PayPoints();
    const std::vector<int> defence = view_.PathDefence();
    std::vector<int> open;
    int best = 6;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlayView::PayPoint& point = points[i];
        const auto refused = refusedUntil_.find(static_cast<int>(i));
        if (!point.alive || !point.useful || point.price <= 0 ||
            (refused != refusedUntil_.end() && refused->second > time_)) {
            continue;
        }
        const int rank = Rank(point, defence);
        if (rank < best) {
            open.clear();
            best = rank;
        }
        if (rank == best) {
            open.push_back(static_cast<int>(i));
        }
    }
    // A price begun is finished first, unless something more pressing came up meanwhile.
    if (committed_ >= 0 && static_cast<std::size_t>(committed_) < points.size()) {
        const PlayView::PayPoint& begun = points[static_cast<std::size_t>(committed_)];
        if (begun.useful && begun.price > 0 && (Rank(begun, defence) <= best || best >= 4)) {
            return committed_;
        }
    }
    float lowest = 0.0f;
    for (std::size_t k = 0; k < open.size(); ++k) {
        const float weighed = Weighed(points[static_cast<std::size_t>(open[k])], defence);
        lowest = k == 0 ? weighed : std::min(lowest, weighed);
    }
    std::vector<int> ties;
    for (int i : open) {
        if (Weighed(points[static_cast<std::size_t>(i)], defence) <= lowest * (1.0f + kPriceTie)) {
            ties.push_back(i);
        }
    }
    if (ties.empty()) {
        return std::nullopt;
    }
    // Keep the current choice while it stays among the cheapest, so the bot does not dither.
    if (std::find(ties.begin(), ties.end(), target_) != ties.end() && goal_ == Goal::Pay) {
        return target_;
    }
    return ties[std::uniform_int_distribution<std::size_t>(0, ties.size() - 1)(random_)];
}

std::optional<int> Autopilot::GeneratorToCollectAt() {
    const auto& points = view_.PayPoints();
    std::optional<int> best;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlayView::PayPoint& point = points[i];
        const auto refused = refusedUntil_.find(static_cast<int>(i));
        if (point.kind != PlayView::Kind::Generator || !point.alive || point.broken ||
            !view_.IslandOpen(point.island) || (refused != refusedUntil_.end() && refused->second > time_)) {
            continue;
        }
        // Bills waiting count most; a short walk breaks ties.
        const float score =
            static_cast<float>(point.pile) * 10.0f - Ground(Centre(point.trigger), view_.Player());
        if (!best || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void Autopilot::ChooseTarget(int pointIndex, Goal goal) {
    const PlayView::PayPoint& point = view_.PayPoints()[static_cast<std::size_t>(pointIndex)];
    const WalkGrid::Box inside = Inset(point.trigger);
    const auto spot = view_.Grid().NearestWalkable(Centre(point.trigger), 3.0f, &inside);
    goal_ = goal;
    target_ = pointIndex;
    atTarget_ = false;
    standingPrice_ = -1;
    standingLevel_ = -1;
    standingCarried_ = -1;
    standingSince_ = time_;
    lastChange_ = time_;
    stalls_ = 0;
    if (!spot || !PlanPath(*spot)) {
        refusedUntil_[pointIndex] = time_ + kRefusalPause;
        goal_ = Goal::Wait;
        target_ = -1;
        path_.clear();
        return;
    }
    standAt_ = *spot;
}

std::vector<WalkGrid::Box> Autopilot::PayPointsToPass(int except) const {
    // Standing in a pay point pays into it bill by bill: walk around those it is not going to.
    std::vector<WalkGrid::Box> pass;
    const std::vector<PlayView::PayPoint>& points = view_.PayPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (static_cast<int>(i) != except && points[i].price > 0 && !points[i].paidWhole) {
            pass.push_back(points[i].trigger);
        }
    }
    return pass;
}

bool Autopilot::PlanPath(engine::Vec3 to) {
    walkCheckFrom_ = view_.Player();
    walkCheckAt_ = time_;
    const std::vector<WalkGrid::Box> pass = PayPointsToPass(target_);
    path_ = view_.Grid().Path(view_.Player(), to, pass);
    if (path_.empty()) {
        // Off the grid's cells (pressed against a wall): head straight for the nearest open one.
        if (const auto back = view_.Grid().NearestWalkable(view_.Player(), 2.0f)) {
            path_ = view_.Grid().Path(*back, to, pass);
            if (!path_.empty()) {
                path_.insert(path_.begin(), *back);
            }
        }
    }
    return !path_.empty();
}

void Autopilot::Steer() {
    const engine::Vec3 me = view_.Player();
    while (!path_.empty() && Ground(me, path_.front()) < kArrived) {
        path_.erase(path_.begin());
    }
    if (path_.empty()) {
        Release();
        atTarget_ = goal_ != Goal::Wait && Ground(me, standAt_) < kArrived * 2.0f;
        return;
    }
    atTarget_ = false;
    if (time_ - walkCheckAt_ >= 1.0) {
        if (Ground(me, walkCheckFrom_) < kHeadway && held_) {
            stalls_ += 1;
            if (stalls_ >= kStallsBeforeGivingUp) {
                if (target_ >= 0) {
                    refusedUntil_[target_] = time_ + kRefusalPause;
                } else if (goal_ == Goal::Pickup) {
                    skippedDrops_.emplace_back(standAt_, time_ + kDropSkip);
                }
                goal_ = Goal::Wait;
                target_ = -1;
                path_.clear();
                Release();
                return;
            }
            PlanPath(standAt_);
        }
        walkCheckFrom_ = me;
        walkCheckAt_ = time_;
    }
    if (path_.empty()) {
        Release();
        return;
    }
    if (camera_.Get() == nullptr || !camera_->IsActiveAndEnabled()) {
        camera_ = engine::Camera::Main();
    }
    const auto direction = JoystickSteering::ScreenDirection(camera_.Get(), me, path_.front());
    if (!direction) {
        Release();
        return;
    }
    if (!held_) {
        Press();
    } else {
        pointer_ = JoystickSteering::DragPoint(pressedAt_, *direction);
        engine::Input::PointerDrag(pointer_);
    }
}

void Autopilot::Press() {
    pressedAt_ =
        world_ != nullptr ? JoystickSteering::FreePressPoint(*world_) : JoystickSteering::PressPoint();
    pointer_ = pressedAt_;
    engine::Input::PointerPress(pointer_);
    held_ = true;
}

void Autopilot::Release() {
    if (held_) {
        engine::Input::PointerRelease(pointer_);
        held_ = false;
    }
}

}  // namespace stackfort
