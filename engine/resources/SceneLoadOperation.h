#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources/SceneData.h"
#include "engine/services/Expected.h"

namespace engine {

class SceneManager;

// A scene loading in the background (SceneManager::LoadSceneAsync). Progress is 0 while the file
// is being read, 0.9 once the scene is ready (it stays there while activation is held back) and 1
// once the new scene has replaced the old one, when IsDone turns true. Every value changes only
// at a frame's end, on the main thread, so a headless run sees the same values in the same
// frames every time. A scene that fails to load ends as done and Failed, with the error logged.
class SceneLoadOperation : public std::enable_shared_from_this<SceneLoadOperation> {
public:
    SceneLoadOperation(int buildIndex, std::string scenePath);
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    int BuildIndex() const { return buildIndex_; }
    const std::string& ScenePath() const { return scenePath_; }

    // Allowed by default. When held back, the ready scene waits at progress 0.9; allowing it
    // then swaps the scenes at the end of the current frame (at once between frames).
    bool SceneActivationAllowed() const { return allowActivation_; }
    void AllowSceneActivation(bool allow);

private:
    friend class SceneManager;
    int buildIndex_;
    std::string scenePath_;
    SceneManager* owner_ = nullptr;  // cleared when the manager goes away
    std::future<Expected<SceneData>> parse_;
    std::optional<SceneData> scene_;
    float progress_ = 0.0f;
    bool ready_ = false;
    bool done_ = false;
    bool allowActivation_ = true;
    bool activationQueued_ = false;
    std::string error_;
};

}  // namespace engine
