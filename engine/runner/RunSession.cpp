/*
 * Takes an app from its parsed options to a loaded first scene, runs its frames and tears it down
 * again. Start must succeed before a frame runs, because it creates the world that FeedScript and
 * Step use without a null check. Each frame then goes BeginFrame, FeedScript, Step, with input fed
 * before the world moves. Setup reports failure as an exit code, 2 for a bad command-line value
 * and 1 for other problems, and an empty optional means carry on. The destructor copes with a
 * session that stopped at any point of the setup.
 */
#include "engine/runner/RunSession.h"

#include <iostream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneDump.h"
#include "engine/resources/SceneManager.h"
#include "engine/services/BackgroundFileWriter.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/Version.h"
#include "engine/tween/TweenManager.h"

namespace engine {

RunSession::RunSession(RunOptions options, AppIdentity identity)
    : options_(std::move(options)), identity_(std::move(identity)) {}

RunSession::~RunSession() {
    // The physics was built on a reference to the world, so it goes first. Both go before the
    // writer stops, so that a save queued while they are torn down is still written.
    physics_.reset();
    world_.reset();
    // Files handed to the writer (the last save among them) reach the disk before the run ends.
    BackgroundFileWriter::Instance().Stop();
    // The flag stays false when setup ended early, so the app's stop hook does not run for
    // services that were not started.
    if (servicesStarted_ && identity_.stopServices) {
        identity_.stopServices();
    }
    // The global pointer is cleared before the store is freed, so it does not dangle in between.
    if (settings_ != nullptr) {
        SettingsStore::SetCurrent(nullptr);
        settings_.reset();
    }
}

int RunSession::BadValue(const std::string& text) const {
    std::cerr << identity_.command << ": " << text << "\n";
    // The same line in the log file, without a second one on the console.
    const bool echoes = Log::Echoes();
    Log::SetEcho(false);
    Log::Error(text);
    Log::SetEcho(echoes);
    return 2;
}

std::optional<int> RunSession::SetUpServices(AudioMode audio, bool hapticsDevice) {
    identity_.Apply();
    if (!options_.dataDir.empty()) {
        DataDirectory::SetOverride(options_.dataDir);
    }
    const std::filesystem::path dataDir = DataDirectory::Path();
    if (const Status created = DataDirectory::Create(dataDir); !created) {
        // The same failure has two exit codes: 2 when the user named the folder, 1 when it is the
        // default one and no option is to blame.
        if (!options_.dataDir.empty()) {
            return BadValue("--data-dir: " + created.GetError());
        }
        Log::Error("Cannot use the data directory " + dataDir.string() + ": " + created.GetError());
        return 1;
    }
    // A log file that cannot be opened does not end the run; the error is logged and setup goes
    // on.
    if (const Status opened = Log::OpenFile(dataDir / identity_.logFileName); !opened) {
        Log::Error(opened.GetError());
    }
    Log::StartRun(identity_.name + " " + Version::Described());
    settings_ = std::make_unique<SettingsStore>(dataDir / "settings.json");
    SettingsStore::SetCurrent(settings_.get());

    // Seeded before the app's services and the first scene, so random numbers drawn there already
    // follow the given seed.
    if (options_.seed) {
        Random::Seed(*options_.seed);
    }
    Log::Info(identity_.name + " " + Version::Described() + ", random seed " +
              std::to_string(Random::CurrentSeed()));
    if (!options_.assetsDir.empty()) {
        Resources::SetRoot(options_.assetsDir);
    }
    Log::Info("assets from " + Resources::Root().string());
    if (identity_.startServices) {
        identity_.startServices(options_);
    }
    servicesStarted_ = true;
    AudioSystem::Start(audio);
    Haptics::SetDeviceEnabled(hapticsDevice);
    Input::Reset();
    Input::SetScreenSize(
        Vec2(static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)));
    return std::nullopt;
}

std::optional<int> RunSession::Start(AudioMode audio, bool hapticsDevice) {
    if (auto exitCode = SetUpServices(audio, hapticsDevice)) {
        return exitCode;
    }
    if (!options_.inputScript.empty()) {
        Expected<InputScript> script = InputScript::Load(options_.inputScript);
        if (!script) {
            return BadValue("--input-script: " + script.GetError());
        }
        script_ = std::move(*script);
    }

    CollisionMatrix matrix;
    // Without a path, or a file at it, every layer meets every layer.
    const std::string& matrixPath = identity_.collisionMatrixPath;
    if (auto file = Resources::FindFile(matrixPath, {".json"}); file && !matrixPath.empty()) {
        // A matrix file that is found but does not load ends the run with 1, instead of quietly
        // falling back to the default matrix.
        Expected<CollisionMatrix> loaded = CollisionMatrix::LoadFile(*file);
        if (!loaded) {
            Log::Error(loaded.GetError());
            return 1;
        }
        matrix = std::move(*loaded);
    }

    world_ = std::make_unique<World>();
    // The world must exist before its physics, and both before a scene is loaded into it.
    physics_ = std::make_unique<PhysicsWorld>(*world_, matrix);
    TweenManager::For(*world_);
    SceneManager& scenes = SceneManager::Of(*world_);
    if (!options_.scene.empty()) {
        if (const auto file = Resources::FindFile(options_.scene, {".json"}); !file) {
            return BadValue("--scene: " + file.GetError());
        }
        // A scene file that is there but broken: the loader's line names the file and the problem.
        return scenes.LoadScene(options_.scene) ? std::nullopt : std::optional<int>(2);
    }
    // Build index 0 was not chosen on the command line, so a failure here gives 1, where a bad
    // --scene gives 2.
    if (!scenes.LoadScene(0)) {
        Log::Error("No scene to run: the build order is empty or its first scene is broken");
        return 1;
    }
    return std::nullopt;
}

void RunSession::BeginFrame() {
    Input::BeginFrame();
}

void RunSession::FeedScript(double dt) {
    if (script_) {
        // The clock has not yet advanced for this frame, so time plus dt is the frame's end: at
        // 2.0 s with dt 0.5, events up to 2.5 s are fed before the step.
        script_->FeedUntil(world_->GetClock().TimeSinceStart() + dt);
    }
    if (options_.frameInput) {
        options_.frameInput(dt);
    }
}

std::optional<int> RunSession::Step(double dt) {
    world_->Step(dt);
    return Application::QuitRequested();
}

int RunSession::Finish(int exitCode) {
    if (!options_.dumpScene.empty() && world_ != nullptr) {
        if (const Status written = SceneDump::WriteFile(*world_, options_.dumpScene); !written) {
            Log::Error(written.GetError());
            // A failed dump does not hide an earlier failure: exit code 3 stays 3, while 0 becomes
            // 1.
            return exitCode != 0 ? exitCode : 1;
        }
    }
    return exitCode;
}

}  // namespace engine
