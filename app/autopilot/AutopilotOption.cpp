/*
 * Registers the bot's command line flags and, when the bot is asked for, hooks it into the run's
 * per-frame input. Add has to come before parsing and Attach after it, since Attach reads the
 * parsed flag. The bot and its recorder are built on the first frame that has a current world, so
 * both take the random seed in force at that moment.
 */
#include "app/autopilot/AutopilotOption.h"

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/RunRecorder.h"
#include "engine/core/World.h"
#include "engine/services/Random.h"

namespace stackfort {

namespace {
// The bot draws from its own stream, apart from the game's, both from the run's seed.
constexpr std::uint64_t kBotStream = 0x9E3779B97F4A7C15ull;
}  // namespace

// Defined here, where Autopilot and RunRecorder are complete types, because the unique_ptr members
// need that to delete them.
AutopilotOption::AutopilotOption() = default;
AutopilotOption::~AutopilotOption() = default;

void AutopilotOption::Add(CLI::App& app) {
    app.add_flag("--autopilot", enabled_,
                 "Let the bot play: it walks, collects, pays and fights as a player would");
    app.add_option(
           "--autopilot-record", recordDir_,
           "With --autopilot: write the run's timeline (timeline.jsonl) and milestones (run.json) in DIR")
        ->type_name("DIR");
}

void AutopilotOption::Attach(engine::RunOptions& options) {
    if (!enabled_) {
        return;
    }
    // The lambda keeps `this`, so the option must outlive the run's calls to frameInput.
    options.frameInput = [this](double dt) { Frame(dt); };
}

void AutopilotOption::Frame(double dt) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return;
    }
    if (bot_ == nullptr) {
        const std::uint64_t seed = engine::Random::CurrentSeed();
        bot_ = std::make_unique<Autopilot>(seed ^ kBotStream);
        if (!recordDir_.empty()) {
            recorder_ = std::make_unique<RunRecorder>(recordDir_, seed);
        }
    }
    bot_->Frame(*world, dt);
    // Runs after the bot's own frame, so the recorder sees what the bot has just decided.
    if (recorder_ != nullptr) {
        recorder_->Frame(*bot_, dt);
    }
}

}  // namespace stackfort
