#pragma once
#include <memory>
#include <optional>

#include "engine/audio/AudioMode.h"
#include "engine/runner/AppIdentity.h"
#include "engine/runner/InputScript.h"
#include "engine/runner/RunOptions.h"

namespace engine {

class PhysicsWorld;
class SettingsStore;
class World;

// What every run shares, headless or windowed: the platform services set up from the options
// and the app's identity (data directory, log file, settings store, seed, assets, the app's own
// services, sound, haptics, screen size), the input script, one World with its physics, tweens
// and scene manager, the first scene of the build order (or --scene); per frame, Input and the
// script's events, then World::Step; at the end, the scene dump. The world goes before the
// app's services and the settings store when the session ends.
class RunSession {
public:
    explicit RunSession(RunOptions options, AppIdentity identity = {});
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Sets everything up and loads the first scene. Nothing when ready; otherwise the exit code
    // to leave with, the problem logged.
    std::optional<int> Start(AudioMode audio, bool hapticsDevice);

    World& GetWorld() { return *world_; }
    const RunOptions& Options() const { return options_; }

    // Input::BeginFrame and the script's events due by the end of a frame of `dt` seconds, then
    // the options' frame input.
    // Window events go between the two calls of a frame: BeginFrame, events, FeedScript.
    void BeginFrame();
    void FeedScript(double dt);
    // Steps the world; the exit code when the game asked to quit during the frame.
    std::optional<int> Step(double dt);
    // Writes the scene dump when asked for; returns `exitCode`, or 1 when the dump failed.
    int Finish(int exitCode);

private:
    // Nothing when ready; otherwise the exit code, the problem reported.
    std::optional<int> SetUpServices(AudioMode audio, bool hapticsDevice);
    // A command-line value that turned out unusable once the run began (a data folder that
    // cannot be made, a scene that does not exist): one line on standard error, as the
    // command-line parser words its own, and in the log file when one is open. Returns 2.
    int BadValue(const std::string& text) const;

    RunOptions options_;
    AppIdentity identity_;
    bool servicesStarted_ = false;
    std::unique_ptr<SettingsStore> settings_;
    std::optional<InputScript> script_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace engine
