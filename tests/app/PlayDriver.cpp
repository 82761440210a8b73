/*
 * Drives a headless game session one fixed frame at a time and turns a player's actions into
 * queued input. Presses, drags, releases, keys and text wait in member queues until Frame hands
 * them to the engine, so nothing a caller queues reaches the game before the next frame runs.
 * Waits, taps and walks are loops over Frame, which also advances the driver's clock and calls the
 * watcher. Launch must come first and ends a session that is still running; Quit tears the session
 * down and resets the process-wide state. The readers look at live objects, or at the files in the
 * data folder once pending writes are out.
 */
#include "tests/app/PlayDriver.h"

#include <cmath>
#include <sstream>

#include "app/GameIdentity.h"
#include "app/autopilot/JoystickSteering.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/publisher/Analytics.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/DataController.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/economy/MoneyTransfer.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/Player.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameFile.h"
#include "game/save/SaveGameJson.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {

namespace {

constexpr const char* kStartButton = "Canvas/PreStart/Panel/StartButton";

// Three decimals, so that a failure message still shows a miss smaller than the walk tolerance.
std::string Describe(engine::Vec3 v) {
    std::ostringstream out;
    out.precision(3);
    out << std::fixed << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace

// Components are registered here and not in Launch, so every relaunch by this driver relies on the
// registrations outliving Quit.
PlayDriver::PlayDriver(std::filesystem::path dataDir, std::uint64_t seed)
    : dataDir_(std::move(dataDir)), seed_(seed) {
    engine::Log::SetEcho(false);
    engine::EngineComponents::Register();
    GameComponents::Register();
}

void PlayDriver::PressKey(engine::Key key) {
    pendingKeys_.push_back(key);
}

void PlayDriver::Type(const std::string& text) {
    pendingText_ += text;
}

PlayDriver::~PlayDriver() {
    Quit();
}

// Only x and z enter the distance, so (0, 5, 0) and (3, 0, 4) are 5 apart whatever their heights.
float PlayDriver::GroundDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

::testing::AssertionResult PlayDriver::Launch() {
    Quit();
    engine::RunOptions options;
    options.headless = true;
    options.seed = seed_;
    options.frameTime = kFrameTime;
    options.dataDir = dataDir_.string();
    session_ = std::make_unique<engine::RunSession>(options, GameIdentity());
    time_ = 0.0;
    // Input queued before the launch is dropped along with the clock and the held state; otherwise
    // the first frame would deliver it to the new game.
    held_ = false;
    pending_.clear();
    pendingText_.clear();
    pendingKeys_.clear();
    // A value from Start is an exit code and means failure. Dropping the session then makes
    // Running false, and Frame and Tap report that no game is running.
    if (const auto failed = session_->Start(engine::AudioMode::Silent, false)) {
        session_.reset();
        return ::testing::AssertionFailure() << "the game did not start (exit code " << *failed << ")";
    }
    return ::testing::AssertionSuccess();
}

// Does nothing without a session, so Launch and the destructor can call it freely. The order
// matters: the session finishes first, then the saves are waited for, so one begun during the
// shutdown is on disk too. The process-wide reset comes last, after everything that may still use
// that state.
void PlayDriver::Quit() {
    if (session_ == nullptr) {
        return;
    }
    // A watcher lasts for one launch only; a test that relaunches has to set it again. Clearing it
    // also drops whatever the callback captured.
    watcher_ = nullptr;
    session_->Finish(0);
    session_.reset();
    DataController::WaitForSaves();
    engine::Analytics::Instance().Shutdown();
    engine::Log::CloseFile();
    engine::DataDirectory::ClearOverride();
    // The next launch starts as a new process would.
    engine::ProcessState::ResetAll();
}

// Needs a running session, as it dereferences it unchecked. Find is the variant that copes with a
// stopped game.
engine::World& PlayDriver::World() {
    return session_->GetWorld();
}

// Input goes in between BeginFrame and Step, so the step sees all that was queued for this frame.
// Running without a session, or the game quitting, is recorded as a test failure here, so callers
// that ignore the result still fail the test.
bool PlayDriver::Frame() {
    if (session_ == nullptr) {
        ADD_FAILURE() << "the game is not running";
        return false;
    }
    session_->BeginFrame();
    for (const engine::PointerEvent& event : pending_) {
        switch (event.action) {
            case engine::PointerAction::Press:
                engine::Input::PointerPress(event.position);
                break;
            case engine::PointerAction::Drag:
                engine::Input::PointerDrag(event.position);
                break;
            case engine::PointerAction::Release:
                engine::Input::PointerRelease(event.position);
                break;
        }
    }
    pending_.clear();
    engine::Input::TypeText(pendingText_);
    pendingText_.clear();
    // The keys move to a local list because they are needed twice: down before the step and up
    // after it. The game therefore sees them held for exactly one step.
    const std::vector<engine::Key> keys = std::move(pendingKeys_);
    pendingKeys_.clear();
    for (const engine::Key key : keys) {
        engine::Input::KeyDown(key);
    }
    session_->FeedScript(kFrameTime);
    const auto quit = session_->Step(kFrameTime);
    for (const engine::Key key : keys) {
        engine::Input::KeyUp(key);
    }
    // The clock moves before the watcher runs, so Time() inside a watcher already includes the
    // frame just played.
    time_ += kFrameTime;
    if (quit) {
        ADD_FAILURE() << "the game quit with code " << *quit << " at " << time_ << " s";
        return false;
    }
    if (watcher_) {
        watcher_();
    }
    return true;
}

// Marks the pointer as held at once, though the game learns of the press only in the next frame.
void PlayDriver::Press(engine::Vec2 screen) {
    pending_.push_back({engine::PointerAction::Press, screen});
    pointer_ = screen;
    held_ = true;
}

void PlayDriver::DragTo(engine::Vec2 screen) {
    pending_.push_back({engine::PointerAction::Drag, screen});
    pointer_ = screen;
}

// Lets go where the pointer was last pressed or dragged to. Without a held pointer nothing is
// queued, so callers need not check first.
void PlayDriver::Release() {
    if (held_) {
        pending_.push_back({engine::PointerAction::Release, pointer_});
        held_ = false;
    }
}

void PlayDriver::RunFor(double seconds) {
    const double end = time_ + seconds;
    // The half frame absorbs rounding in the summed clock. For 0.5 s, 29 frames give about 0.483
    // and 0.483 + 0.008 is still below 0.5, so a 30th runs; after it the sum is past the end, even
    // if the clock reads slightly under 0.5.
    while (time_ + kFrameTime / 2 < end && Frame()) {
    }
}

void PlayDriver::StandFor(double seconds) {
    Release();
    RunFor(seconds);
}

::testing::AssertionResult PlayDriver::Tap(const std::string& path) {
    if (session_ == nullptr) {
        return ::testing::AssertionFailure() << "tap on " << path << ": the game is not running";
    }
    const auto centre = engine::EventSystem::For(World()).TapPoint(path);
    if (!centre) {
        return ::testing::AssertionFailure()
               << "tap on " << path << " at " << time_ << " s: no active UI element there";
    }
    // A walk's pointer may still be down; its release has to precede the new press in the queue.
    // The tap's own press and release then share a single frame.
    Release();
    pending_.push_back({engine::PointerAction::Press, *centre});
    pending_.push_back({engine::PointerAction::Release, *centre});
    Frame();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayDriver::WaitForTheGame() {
    if (!RunUntil(
            [this] {
                const engine::SceneObject* button = Find(kStartButton);
                // The button may exist while its panel is hidden, so being found is not enough. It
                // is looked up anew each frame, since the game starts on another scene.
                return button != nullptr && button->ActiveInHierarchy();
            },
            10.0)) {
        return ::testing::AssertionFailure() << "no start button came up in 10 s";
    }
    // The scene's first frame: every component of the loaded scene has been set up before it.
    Frame();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayDriver::StartRun() {
    if (auto ready = WaitForTheGame(); !ready) {
        return ready;
    }
    if (auto tapped = Tap(kStartButton); !tapped) {
        return tapped;
    }
    if (!RunUntil([] { return LevelManager::gameState == GameState::Normal; }, 5.0)) {
        return ::testing::AssertionFailure()
               << "the character could not move 5 s after the start (game state "
               << static_cast<int>(LevelManager::gameState) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Returns an empty string when the joystick's background is showing. Otherwise the text names the
// UI element on top at that point, which is the likely reason the press went elsewhere.
std::string PlayDriver::JoystickProblem(engine::Vec2 screen) {
    const FloatingJoystick* stick = FloatingJoystick::instance;
    if (stick != nullptr && stick->background != nullptr && stick->background->Object().ActiveInHierarchy()) {
        return {};
    }
    std::ostringstream out;
    out << "the press at (" << screen.x << ", " << screen.y << ") brought up no joystick";
    if (const auto top = engine::EventSystem::For(World()).RaycastTop(screen)) {
        out << " (the topmost UI element there is " << top->object->Path() << ")";
    }
    return out.str();
}

::testing::AssertionResult PlayDriver::WalkTo(engine::Vec3 target, Walk walk) {
    if (session_ == nullptr || Player::instance == nullptr) {
        return ::testing::AssertionFailure()
               << "walk to " << Describe(target) << ": no character in the game";
    }
    const engine::Vec3 from = PlayerPosition();
    const double start = time_;
    const engine::Vec2 press = JoystickSteering::PressPoint();
    // Let go a little inside the tolerance: the character still moves in the frame of the release.
    const float aim = walk.tolerance * 0.5f;
    bool pressChecked = false;
    while (true) {
        const engine::Vec3 at = PlayerPosition();
        const float distance = GroundDistance(at, target);
        // Two limits apply. While held, the walk goes on to half the tolerance; once released, the
        // full tolerance is enough, so a small drift does not start another press. With 0.35 the
        // release comes at 0.175, and at 6 units a second one more frame covers 0.1, which stays
        // inside.
        if (distance <= aim || (!held_ && distance <= walk.tolerance)) {
            if (!held_) {
                return ::testing::AssertionSuccess();
            }
            Release();
            // The release, and a frame in which the character comes to rest.
            Frame();
            Frame();
            // Measures again after coming to rest: success is only returned with the pointer up,
            // and a character that slid out of the tolerance is steered back by a new press.
            continue;
        }
        // Checked after arrival, so a character that gets there just as time runs out still
        // succeeds. The extra frame delivers the release, leaving the character standing for
        // whatever the test does next.
        if (time_ - start > walk.timeLimit) {
            Release();
            Frame();
            return ::testing::AssertionFailure()
                   << "the character did not get from " << Describe(from) << " to " << Describe(target)
                   << " in " << walk.timeLimit << " s: it stands at " << Describe(at) << ", " << distance
                   << " away (game state " << static_cast<int>(LevelManager::gameState) << ")";
        }
        const auto direction = JoystickSteering::ScreenDirection(at, target);
        if (!direction) {
            Release();
            return ::testing::AssertionFailure() << "walk to " << Describe(target)
                                                 << ": the camera shows no way there from " << Describe(at);
        }
        // The press gets a frame to itself and dragging begins in the next one. The direction is
        // worked out again from the current position every time, so the steering corrects itself
        // along the way.
        if (!held_) {
            Press(press);
            pressChecked = false;
        } else {
            DragTo(JoystickSteering::DragPoint(*direction));
        }
        if (!Frame()) {
            return ::testing::AssertionFailure() << "the game ended during the walk to " << Describe(target);
        }
        // The joystick can only be judged after the frame that delivered the press. One check per
        // press is enough, and it turns a blocked press into a clear message instead of a timeout.
        if (!pressChecked) {
            if (const std::string problem = JoystickProblem(press); !problem.empty()) {
                Release();
                Frame();
                return ::testing::AssertionFailure() << "walk to " << Describe(target) << ": " << problem;
            }
            pressChecked = true;
        }
    }
}

engine::SceneObject* PlayDriver::Find(const std::string& path) {
    return session_ != nullptr ? World().Find(path) : nullptr;
}

std::string PlayDriver::TextAt(const std::string& path) {
    const engine::SceneObject* object = Find(path);
    const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "(no text at " + path + ")";
}

engine::Vec3 PlayDriver::PlayerPosition() {
    // Without a character the coordinates are NaN, so a "near enough" comparison fails instead of
    // passing for a point at the origin.
    return Player::instance != nullptr ? Player::instance->GetTransform().Position() : engine::Vec3(NAN);
}

int PlayDriver::CarriedCount() {
    const MoneyTransfer* stack = MoneyTransfer::instance;
    if (stack == nullptr || stack->moneyHolder == nullptr) {
        // -1 keeps "no column yet" apart from an empty one, so waiting for a count of 0 cannot end
        // too early.
        return -1;
    }
    return static_cast<int>(stack->moneyHolder->Object().ChildCount());
}

nlohmann::ordered_json PlayDriver::SavedRecord() {
    // Blocks until pending saves are written, so a watcher can call this each frame and see the
    // state booked in that very frame.
    DataController::WaitForSaves();
    const auto stored = SaveGameFile::Read(dataDir_ / "savedGame.bin");
    if (!stored) {
        ADD_FAILURE() << stored.GetError().message;
        return nullptr;
    }
    return SaveGameJson::ToJson(stored->record);
}

::testing::AssertionResult PlayDriver::WriteSavedRecord(const nlohmann::ordered_json& record) {
    // Goes through text because the ordered JSON of SavedRecord and the plain JSON parsed here are
    // different types. An invalid record is refused before the file is touched.
    const auto parsed = SaveGameJson::FromJson(nlohmann::json::parse(record.dump()));
    if (!parsed) {
        return ::testing::AssertionFailure() << "the record to write is not one: " << parsed.GetError();
    }
    const std::vector<std::uint8_t> bytes = SaveGameCodec::Encode(*parsed);
    const engine::Status written =
        engine::AtomicFile::Write(dataDir_ / "savedGame.bin", std::as_bytes(std::span(bytes)));
    if (!written) {
        return ::testing::AssertionFailure() << written.GetError();
    }
    return ::testing::AssertionSuccess();
}

nlohmann::json PlayDriver::SavedSettings() {
    try {
        return nlohmann::json::parse(engine::TextFile::Read(dataDir_ / "settings.json"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << (dataDir_ / "settings.json").string() << ": " << e.what();
        return nullptr;
    }
}

std::vector<nlohmann::json> PlayDriver::AnalyticsEvents() {
    engine::Analytics::Instance().Flush();
    std::vector<nlohmann::json> events;
    const std::filesystem::path file = dataDir_ / "analytics.jsonl";
    // No file means no events so far, which is a valid answer and not a failure.
    if (!std::filesystem::exists(file)) {
        return events;
    }
    std::istringstream in(engine::TextFile::Read(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            // Each non-empty line is a JSON document of its own; a malformed one throws and so
            // fails the test.
            events.push_back(nlohmann::json::parse(line));
        }
    }
    return events;
}

bool PlayDriver::AnalyticsSent(const std::string& event, std::optional<int> value) {
    for (const nlohmann::json& e : AnalyticsEvents()) {
        // Custom events carry their own name; level events are named by their kind.
        const bool custom = e.value("event", "") == "custom";
        const std::string name = e.value(custom ? "name" : "event", "");
        // A missing number reads as -1. For example, ("turret_upgraded_to", 1) matches an event
        // "custom" with that name and value 1, while leaving the value out accepts any number.
        const int number = e.value(custom ? "value" : "level", -1);
        if (name == event && (!value || number == *value)) {
            return true;
        }
    }
    return false;
}

}  // namespace stackfort::test
