#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/SceneData.h"
#include "engine/resources/SceneLoadOperation.h"

namespace engine {

// Loads the scenes of one World, by build index (see BuildOrder) or resource path.
//
// A load unloads the current scene (World::UnloadScene: every root not kept across loads is
// destroyed) and adopts the new one (World::AdoptScene). The file is read and built at the call,
// so a broken scene is reported (logged, false) while the old scene stays; the swap itself goes
// through World::RequestSceneChange, so a call during a frame takes effect at the end of that
// frame and a call between frames at once.
//
// Background loads read and build the scene on a worker thread (std::async); the worker builds
// detached trees only and never touches the World (so component constructors must not either,
// and every component class is registered before the first load). At the end of the first
// frame after the request (the Draw phase) the manager waits for the worker, so the scene is
// ready, at progress 0.9, in the same frame on every run however fast the machine is. From there
// activation happens at the end of the first frame in which it is allowed (AllowSceneActivation
// during a frame: that frame; already allowed when it became ready: the frame after).
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager of `world`, made on first use.
    static SceneManager& Of(World& world);
    // The manager of World::Current(); throws std::logic_error when there is no world.
    static SceneManager& Current();

    // Read from Scenes/BuildOrder on first use (a problem is logged once and leaves it empty).
    const std::vector<std::string>& BuildOrderScenes();
    void SetBuildOrder(std::vector<std::string> scenePaths);
    int SceneCountInBuildOrder() { return static_cast<int>(BuildOrderScenes().size()); }

    bool LoadScene(int buildIndex);
    // A scene by resource path; its build index is its place in the build order, or -1.
    bool LoadScene(std::string_view scenePath);
    // Never null: a bad index gives an operation that is already done and failed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Loads the active scene again from its file: false when no scene is active.
    bool ReloadActive();

    int ActiveSceneIndex() const { return activeIndex_; }
    const std::string& ActiveSceneName() const { return activeName_; }
    const std::string& ActiveScenePath() const { return activePath_; }

private:
    friend class SceneLoadOperation;
    std::optional<std::string> PathAt(int buildIndex);
    int IndexOf(std::string_view scenePath);
    bool LoadPath(const std::string& scenePath, int buildIndex);
    void Activate(SceneData scene, int buildIndex);
    void QueueActivation(std::shared_ptr<SceneLoadOperation> operation);
    void Fail(SceneLoadOperation& operation, const std::string& error);
    void PollOperations();

    World& world_;
    int hookId_ = 0;
    std::optional<std::vector<std::string>> buildOrder_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    int activeIndex_ = -1;
    std::string activeName_;
    std::string activePath_;
};

}  // namespace engine
