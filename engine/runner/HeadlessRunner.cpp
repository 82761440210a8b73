#include "engine/runner/HeadlessRunner.h"

#include <cmath>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/CollisionMatrixError.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneDump.h"
#include "engine/resources/SceneManager.h"
#include "engine/runner/InputScript.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/Version.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
std::unique_ptr<SettingsStore> settingsStore;
}

bool HeadlessRunner::SetUpServices() {
    if (!options_.dataDir.empty()) {
        DataDirectory::SetOverride(options_.dataDir);
    }
    const std::filesystem::path dataDir = DataDirectory::Path();
    std::string error;
    if (!DataDirectory::Create(dataDir, &error)) {
        Log::Error("Cannot use the data directory " + dataDir.string() + ": " + error);
        return false;
    }
    Log::OpenFile(dataDir / "stackfort.log");
    settingsStore = std::make_unique<SettingsStore>(dataDir / "settings.json");
    SettingsStore::SetCurrent(settingsStore.get());

    if (options_.seed) {
        Random::Seed(*options_.seed);
    }
    Log::Info("Stackfort " + std::string(Version::String()) + ", random seed " +
              std::to_string(Random::CurrentSeed()));
    if (!options_.assetsDir.empty()) {
        Resources::SetRoot(options_.assetsDir);
    }
    // A headless run makes no sound and no vibration; both are recorded for tests and dumps.
    AudioSystem::Start(AudioMode::Silent);
    Haptics::SetDeviceEnabled(false);
    Input::Reset();
    Input::SetScreenSize(
        Vec2(static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)));
    return true;
}

int HeadlessRunner::Run() {
    if (!options_.frames && !options_.seconds) {
        Log::Error("A headless run needs --frames N or --seconds S");
        return 2;
    }
    if (!SetUpServices()) {
        return 1;
    }
    std::optional<InputScript> script;
    if (!options_.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(options_.inputScript, &error);
        if (!script) {
            Log::Error(error);
            return 2;
        }
    }

    CollisionMatrix matrix;
    try {
        if (auto file = Resources::FindFile("Settings/CollisionMatrix", {".json"})) {
            matrix = CollisionMatrix::LoadFile(*file);
        }
    } catch (const CollisionMatrixError& e) {
        Log::Error(e.what());
        return 1;
    }

    int exitCode = 0;
    {
        World world;
        PhysicsWorld physics(world, matrix);
        TweenManager::For(world);
        SceneManager& scenes = SceneManager::Of(world);
        const bool loaded = options_.scene.empty() ? scenes.LoadScene(0) : scenes.LoadScene(options_.scene);
        if (!loaded) {
            Log::Error("No scene to run: " +
                       (options_.scene.empty()
                            ? std::string("the build order is empty or its first scene is broken")
                            : "cannot load " + options_.scene));
            return 1;
        }

        const double dt = options_.frameTime;
        const std::uint64_t frames =
            options_.frames ? *options_.frames
                            : static_cast<std::uint64_t>(std::ceil(*options_.seconds / dt - 1e-9));
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            Input::BeginFrame();
            if (script) {
                script->FeedUntil(world.GetClock().TimeSinceStart() + dt);
            }
            world.Step(dt);
            if (auto quit = Application::QuitRequested()) {
                exitCode = *quit;
                break;
            }
        }

        if (!options_.dumpScene.empty()) {
            std::string error;
            if (!SceneDump::WriteFile(world, options_.dumpScene, &error)) {
                Log::Error(error);
                exitCode = exitCode != 0 ? exitCode : 1;
            }
        }
    }
    SettingsStore::SetCurrent(nullptr);
    settingsStore.reset();
    return exitCode;
}

}  // namespace engine
