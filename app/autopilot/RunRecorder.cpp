/*
 * Turns an autopilot run into timeline.jsonl and run.json. Frame drives it all: it advances the
 * clock, books each change in carried bills to a source or a sink, records milestones, looks for
 * problems, and once a game minute appends a timeline line and rewrites the summary. Spending and
 * new milestones move lastProgress_, which the check for a stalled run reads, so they come before
 * it within a frame. The recent stretch is found by subtracting an old snapshot of the running
 * totals from the newest.
 */
#include "app/autopilot/RunRecorder.h"

#include <cmath>
#include <sstream>

#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"

namespace stackfort {

namespace {

// Bills that join the column this near a generator's trigger came from it.
constexpr float kAtGenerator = 3.0f;
// The character's centre may stand this far from a walkable cell (the cells keep clear of walls).
constexpr float kGroundSlack = 1.0f;

float GroundApart(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

engine::Vec3 Middle(const WalkGrid::Box& box) {
    return (box.min + box.max) * 0.5f;
}

// These names must match the keys the constructor seeds in spent_, or a sink would be missing from
// the lines before its first payment.
const char* SinkName(PlayView::Kind kind) {
    switch (kind) {
        case PlayView::Kind::Tower:
            return "towers";
        case PlayView::Kind::Generator:
            return "repairs";
        case PlayView::Kind::Bridge:
            return "bridges";
        case PlayView::Kind::Station:
            return "upgrades";
    }
    return "other";
}

const char* GoalName(Autopilot::Goal goal) {
    switch (goal) {
        case Autopilot::Goal::Wait:
            return "wait";
        case Autopilot::Goal::Collect:
            return "collect";
        case Autopilot::Goal::Pay:
            return "pay";
        case Autopilot::Goal::Fight:
            return "fight";
        case Autopilot::Goal::Pickup:
            return "pickup";
    }
    return "other";
}

// A null list gives an empty array, so the field is an array whether or not the record has one.
template <class T>
nlohmann::json ListOf(const SharedList<T>& list) {
    return list ? nlohmann::json(*list) : nlohmann::json::array();
}

}  // namespace

RunRecorder::RunRecorder(std::filesystem::path dir, std::uint64_t seed) : dir_(std::move(dir)), seed_(seed) {
    std::filesystem::create_directories(dir_);
    timeline_.open(dir_ / "timeline.jsonl", std::ios::trunc);
    if (!timeline_) {
        engine::Log::Error("autopilot: cannot write " + (dir_ / "timeline.jsonl").string());
    }
    for (const char* source : {"generator", "drops"}) {
        earned_[source] = 0;
    }
    for (const char* sink : {"towers", "repairs", "bridges", "upgrades", "other"}) {
        spent_[sink] = 0;
    }
}

// Covers what happened since the last periodic summary: a run that ends at 90 s last wrote one at
// about 60 s.
RunRecorder::~RunRecorder() {
    WriteSummary();
}

// The clock runs from the first call, also while no game is up yet, so milestone times include the
// start-up. Once started_ is set, frames are counted even when the bot is not playing.
void RunRecorder::Frame(const Autopilot& bot, double dt) {
    time_ += dt;
    if (!bot.Playing() && !started_) {
        return;
    }
    const int carried = bot.View().Carried();
    if (!started_) {
        started_ = true;
        // The bills carried at the start are the baseline; without it, starting with 50 bills
        // would count as earning 50.
        carried_ = carried;
        lastProgress_ = time_;
    }
    goals_[GoalName(bot.CurrentGoal())] += dt;
    if (carried != carried_) {
        Attribute(bot, carried - carried_);
        carried_ = carried;
    }
    CheckMilestones(bot);
    CheckProblems(bot, dt);
    // nextLine_ starts at 0, so the first started frame writes a line at once. Adding the period
    // to it, not to time_, keeps a late frame from shifting later lines: after a line at 60.02 s
    // the next is due at 120 s.
    if (time_ >= nextLine_) {
        nextLine_ += kLinePeriod;
        // Kept as members because WriteSummary also runs from the destructor, where there is no
        // bot to ask.
        refusals_ = bot.Refusals();
        islands_ = bot.View().IslandCount();
        Totals totals{time_, 0, spent_};
        for (const auto& [source, bills] : earned_) {
            totals.earned += bills;
        }
        history_.push_back(std::move(totals));
        while (history_.size() > 1 && history_.front().time < time_ - kRecentSpan) {
            history_.pop_front();
        }
        nextBridge_ = NextBridge(bot.View());
        if (timeline_) {
            timeline_ << Line(bot).dump() << '\n';
            timeline_.flush();
        }
        WriteSummary();
    }
}

// Gains are matched with the nearest generator, losses with the nearest point that is not one. A
// drop from 10 bills to 7 arrives as -3 and adds 3 to a sink. A gain and a loss within one frame
// are seen only as their sum.
void RunRecorder::Attribute(const Autopilot& bot, int change) {
    const PlayView& view = bot.View();
    const PlayView::PayPoint* nearest = nullptr;
    for (const PlayView::PayPoint& point : view.PayPoints()) {
        const bool source = point.kind == PlayView::Kind::Generator;
        if ((change > 0) != source) {
            continue;
        }
        if (nearest == nullptr || GroundApart(Middle(point.trigger), view.Player()) <
                                      GroundApart(Middle(nearest->trigger), view.Player())) {
            nearest = &point;
        }
    }
    const bool near =
        nearest != nullptr && GroundApart(Middle(nearest->trigger), view.Player()) < kAtGenerator;
    if (change > 0) {
        earned_[near ? "generator" : "drops"] += change;
        return;
    }
    // A repair is paid at the generator too.
    const PlayView::PayPoint* target = bot.Target();
    // What the bot is paying for decides the sink. The nearest point counts only when there is no
    // such target, and "other" takes the rest.
    const bool paying = bot.CurrentGoal() == Autopilot::Goal::Pay && target != nullptr;
    spent_[paying ? SinkName(target->kind) : (near ? SinkName(nearest->kind) : "other")] -= change;
    // Earning does not get here, so a bot that collects but never spends still runs towards the
    // stall limit.
    lastProgress_ = time_;
}

// The conditions behind a milestone are tested every frame and may stay true, so only the first
// call for a name counts. Its time is rounded to tenths, 83.26 to 83.3, and the stall clock
// restarts.
void RunRecorder::Milestone(const std::string& name) {
    if (!milestones_.contains(name)) {
        milestones_[name] = std::round(time_ * 10.0) / 10.0;
        lastProgress_ = time_;
    }
}

void RunRecorder::Problem(const std::string& what) {
    std::ostringstream line;
    line.precision(1);
    line << std::fixed << "at " << time_ << " s: " << what;
    problems_.push_back(line.str());
    engine::Log::Error("autopilot: " + what);
}

void RunRecorder::CheckMilestones(const Autopilot& bot) {
    const PlayView& view = bot.View();
    const SaveGameData& record = DataController::gameData;
    // resize keeps the states seen last frame, which the breakdown and repair tests below compare
    // against; added islands start as not broken.
    broken_.resize(static_cast<std::size_t>(view.IslandCount()), false);
    std::vector<int> slots(static_cast<std::size_t>(view.IslandCount()), 0);
    std::vector<int> maxed(slots.size(), 0);
    for (const PlayView::PayPoint& point : view.PayPoints()) {
        // A negative island becomes a huge index here, so the single bound check drops it too.
        const auto island = static_cast<std::size_t>(point.island);
        if (island >= slots.size()) {
            continue;
        }
        if (point.kind == PlayView::Kind::Tower) {
            slots[island] += 1;
            maxed[island] += point.alive && point.price == 0 && point.level > 0 ? 1 : 0;
            if (point.level > 0) {
                Milestone("firstTower");
                Milestone("island" + std::to_string(point.island) + "FirstTower");
            }
        } else if (point.kind == PlayView::Kind::Generator) {
            // Only the change from working to broken counts, so a generator that stays broken for
            // 500 frames is one breakdown.
            if (point.broken && !broken_[island]) {
                breakdowns_ += 1;
                Milestone("firstBreakdown");
            }
            if (!point.broken && broken_[island]) {
                Milestone("firstRepair");
            }
            broken_[island] = point.broken;
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Needs at least one slot, or an island without towers would pass with 0 of 0.
        if (slots[i] > 0 && maxed[i] == slots[i]) {
            Milestone("island" + std::to_string(i) + "TowersMax");
        }
        if (i > 0 && view.IslandOpen(static_cast<int>(i))) {
            Milestone("bridge" + std::to_string(i));
        }
    }
    if (const int island = view.IslandAt(view.Player()); island > 0) {
        Milestone("island" + std::to_string(island));
    }
    if (view.Kills() > 0) {
        Milestone("firstKill");
    }
    if (record.playerUpgradeLevels) {
        for (std::size_t k = 0; k < record.playerUpgradeLevels->size(); ++k) {
            // Marks each level up to the current one, so a jump from 1 to 3 between frames still
            // records level 2.
            for (int level = 1; level <= (*record.playerUpgradeLevels)[k]; ++level) {
                Milestone("upgrade" + std::to_string(k) + "Level" + std::to_string(level));
            }
        }
    }
}

void RunRecorder::CheckProblems(const Autopilot& bot, double dt) {
    const PlayView& view = bot.View();
    if (!bot.Playing()) {
        return;
    }
    const bool onGround = view.Grid().NearestWalkable(view.Player(), kGroundSlack).has_value();
    offGroundFor_ = onGround ? 0.0 : offGroundFor_ + dt;
    // A name not yet in reported_ reads as false, so each kind of problem is written once per
    // recorder.
    if (offGroundFor_ > kOffGroundAfter && !reported_["offGround"]) {
        reported_["offGround"] = true;
        std::ostringstream where;
        where.precision(2);
        where << std::fixed << "the character is off walkable ground at (" << view.Player().x << ", "
              << view.Player().y << ", " << view.Player().z << ")";
        Problem(where.str());
    }
    // Money to spend: carried, or waiting at a working generator; and a price it could pay.
    bool money = view.Carried() > 0;
    bool something = false;
    for (const PlayView::PayPoint& point : view.PayPoints()) {
        money = money || (point.kind == PlayView::Kind::Generator && point.pile > 0 && !point.broken &&
                          view.IslandOpen(point.island));
        something = something || (point.alive && point.useful && point.price > 0);
    }
    // With no money or nothing to pay for, standing still is no fault, so the stall clock is held
    // at the present. The 600 s therefore count only from the last frame in which one of the two
    // was missing, or from later progress.
    if (!money || !something) {
        lastProgress_ = time_;
    }
    if (time_ - lastProgress_ > kStuckAfter && !reported_["stuck"]) {
        reported_["stuck"] = true;
        Problem("no progress for " + std::to_string(static_cast<int>(kStuckAfter / 60.0)) +
                " game minutes with money to spend");
    }
}

nlohmann::ordered_json RunRecorder::Line(const Autopilot& bot) const {
    const PlayView& view = bot.View();
    const SaveGameData& record = DataController::gameData;
    nlohmann::ordered_json line;
    line["minute"] = static_cast<int>(std::lround(time_ / 60.0));
    line["carried"] = view.Carried();
    line["capacity"] = view.Capacity();
    line["earned"] = earned_;
    line["spent"] = spent_;
    line["exp"] = std::round(record.exp * 100.0f) / 100.0f;
    line["level"] = static_cast<int>(std::trunc(record.exp)) + 1;
    int open = 0;
    for (int i = 0; i < view.IslandCount(); ++i) {
        open += view.IslandOpen(i) ? 1 : 0;
    }
    line["islandsOpen"] = open;
    line["island"] = view.IslandAt(view.Player());
    nlohmann::json towers = nlohmann::json::array();
    nlohmann::json hitPoints = nlohmann::json::array();
    for (int i = 0; i < view.IslandCount(); ++i) {
        // One inner list per island, empty when it has no tower slots, so a position in towers is
        // the island's number. baseHp is a flat list in island order.
        nlohmann::json levels = nlohmann::json::array();
        for (const PlayView::PayPoint& point : view.PayPoints()) {
            if (point.island == i && point.kind == PlayView::Kind::Tower) {
                levels.push_back(point.level);
            } else if (point.island == i && point.kind == PlayView::Kind::Generator) {
                hitPoints.push_back(point.hitPoints);
            }
        }
        towers.push_back(levels);
    }
    line["towers"] = towers;
    // Enemy paths of the open islands that no built tower reaches: their enemies walk up unhindered.
    const std::vector<int> defence = view.PathDefence();
    int unguarded = 0;
    for (std::size_t p = 0; p < defence.size(); ++p) {
        unguarded += defence[p] == 0 && view.IslandOpen(view.Paths()[p].island) ? 1 : 0;
    }
    line["unguardedPaths"] = unguarded;
    line["upgrades"] = ListOf(record.playerUpgradeLevels);
    line["enemies"] = view.Foes().size();
    line["kills"] = view.Kills();
    line["baseHp"] = hitPoints;
    line["breakdowns"] = breakdowns_;
    return line;
}

// Looks for the edge of the open area, where island i - 1 is open and island i is not. The first
// match in the order of PayPoints wins.
nlohmann::ordered_json RunRecorder::NextBridge(const PlayView& view) {
    for (const PlayView::PayPoint& point : view.PayPoints()) {
        if (point.kind == PlayView::Kind::Bridge && point.alive && point.level == 0 && point.island > 0 &&
            view.IslandOpen(point.island - 1) && !view.IslandOpen(point.island)) {
            return {{"island", point.island}, {"left", point.price}};
        }
    }
    return nullptr;
}

// A rate needs two snapshots. With 240 more bills earned between 600 s and 1200 s, minutes is 10
// and earnedPerMinute is 24.0.
nlohmann::ordered_json RunRecorder::Recent() const {
    if (history_.size() < 2) {
        return nullptr;
    }
    const Totals& from = history_.front();
    const Totals& to = history_.back();
    const double minutes = (to.time - from.time) / 60.0;
    nlohmann::ordered_json spent = nlohmann::ordered_json::object();
    for (const auto& [sink, bills] : to.spent) {
        const auto before = from.spent.find(sink);
        spent[sink] = bills - (before != from.spent.end() ? before->second : 0);
    }
    return {
        {"minutes", std::round(minutes)},
        {"earnedPerMinute", std::round(static_cast<double>(to.earned - from.earned) / minutes * 10.0) / 10.0},
        {"spent", spent}};
}

// Totals, milestones and problems are current, while islands, refused, nextBridge and recent date
// from the last timeline line. Before the first line, nextBridge and recent are null.
void RunRecorder::WriteSummary() {
    nlohmann::ordered_json run;
    run["seed"] = seed_;
    run["seconds"] = std::round(time_ * 10.0) / 10.0;
    run["islands"] = islands_;
    run["milestones"] = milestones_;
    run["problems"] = problems_;
    run["earned"] = earned_;
    run["spent"] = spent_;
    nlohmann::ordered_json goals = nlohmann::ordered_json::object();
    for (const auto& [goal, seconds] : goals_) {
        goals[goal] = std::round(seconds);
    }
    run["goalSeconds"] = goals;
    run["refused"] = refusals_;
    run["nextBridge"] = nextBridge_;
    run["recent"] = Recent();
    const std::string text = run.dump(2) + "\n";
    if (const engine::Status written = engine::AtomicFile::Write(dir_ / "run.json", text); !written) {
        engine::Log::Error(written.GetError());
    }
}

}  // namespace stackfort
