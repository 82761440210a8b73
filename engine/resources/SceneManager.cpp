/*
 * Loads scenes for one world and swaps them through World::RequestSceneChange. LoadPath builds the
 * scene within the call, while LoadSceneAsync leaves an operation in pending_ for PollOperations,
 * which runs as a Draw hook and passes it to QueueActivation. Both ways end in Activate.
 * Operations are shared with their callers and may outlive the manager, so their owner_ pointer is
 * cleared when they finish or the manager goes away.
 */
#include "engine/resources/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/resources/BuildOrder.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/SceneLoader.h"
#include "engine/services/BackgroundFileWriter.h"
#include "engine/services/Log.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it.
    hookId_ = world_.AddPhaseHook(FramePhase::Draw, [this](float) { PollOperations(); });
}

SceneManager::~SceneManager() {
    world_.RemovePhaseHook(hookId_);
    for (auto& operation : pending_) {
        // Callers may still hold the operation; with a null owner_, AllowSceneActivation only sets
        // its flag.
        operation->owner_ = nullptr;
    }
}

SceneManager& SceneManager::Of(World& world) {
    return world.Plugin<SceneManager>();
}

SceneManager& SceneManager::Current() {
    World* world = World::Current();
    if (world == nullptr) {
        throw std::logic_error("SceneManager::Current() needs a World");
    }
    return Of(*world);
}

const std::vector<std::string>& SceneManager::BuildOrderScenes() {
    // An unset list means not read yet, an empty one means read without result. Storing an empty
    // list on failure is what keeps the error from being logged on every call.
    if (!buildOrder_) {
        Expected<std::vector<std::string>> read = BuildOrder::Read();
        if (read) {
            buildOrder_ = std::move(*read);
        } else {
            Log::Error("Cannot read the build order: " + read.GetError());
            buildOrder_.emplace();
        }
    }
    return *buildOrder_;
}

void SceneManager::SetBuildOrder(std::vector<std::string> scenePaths) {
    buildOrder_ = std::move(scenePaths);
}

std::optional<std::string> SceneManager::PathAt(int buildIndex) {
    const auto& scenes = BuildOrderScenes();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes.size()) {
        Log::Error("No scene at build index " + std::to_string(buildIndex) + " (the build order has " +
                   std::to_string(scenes.size()) + ")");
        return std::nullopt;
    }
    return scenes[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::IndexOf(std::string_view scenePath) {
    const auto& scenes = BuildOrderScenes();
    const auto it = std::find(scenes.begin(), scenes.end(), scenePath);
    // -1 marks a scene outside the build order; it can still be loaded by path.
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

bool SceneManager::LoadScene(int buildIndex) {
    const auto path = PathAt(buildIndex);
    return path && LoadPath(*path, buildIndex);
}

bool SceneManager::LoadScene(std::string_view scenePath) {
    const std::string path(scenePath);
    return LoadPath(path, IndexOf(path));
}

bool SceneManager::ReloadActive() {
    if (activePath_.empty()) {
        Log::Error("No active scene to reload");
        return false;
    }
    return LoadPath(activePath_, activeIndex_);
}

bool SceneManager::LoadPath(const std::string& scenePath, int buildIndex) {
    Expected<SceneData> loaded = SceneLoader::Load(scenePath);
    if (!loaded) {
        Log::Error("Cannot load scene '" + scenePath + "': " + loaded.GetError());
        return false;
    }
    // SceneData owns its roots through unique_ptr and cannot be copied; sharing it keeps the
    // callback copyable.
    auto scene = std::make_shared<SceneData>(std::move(*loaded));
    // The change may run at once and overwrite activePath_, which scenePath refers to when
    // ReloadActive called. Don't use scenePath after this point.
    world_.RequestSceneChange([this, scene, buildIndex] { Activate(std::move(*scene), buildIndex); });
    return true;
}

void SceneManager::Activate(SceneData scene, int buildIndex) {
    // The new scene's components may read files the old one saved: those writes finish first.
    BackgroundFileWriter::Instance().Drain();
    world_.UnloadScene();
    // Set before adoption, so components created by the new scene see it as active.
    activeIndex_ = buildIndex;
    activeName_ = scene.name;
    activePath_ = scene.path;
    world_.AdoptScene(std::move(scene.roots));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const auto path = PathAt(buildIndex);
    auto operation = std::make_shared<SceneLoadOperation>(buildIndex, path.value_or(std::string{}));
    // This operation never enters pending_: it is complete when returned.
    if (!path) {
        operation->error_ = "no scene at build index " + std::to_string(buildIndex);
        operation->done_ = true;
        return operation;
    }
    operation->owner_ = this;
    // The async policy forces a thread of its own; the default policy could defer the work until
    // get(). The lambda copies the path, so the worker depends on neither the manager nor the
    // operation.
    operation->parse_ =
        std::async(std::launch::async, [scenePath = *path] { return SceneLoader::Load(scenePath); });
    pending_.push_back(operation);
    return operation;
}

void SceneManager::QueueActivation(std::shared_ptr<SceneLoadOperation> operation) {
    // AllowSceneActivation and PollOperations may both ask before the change runs; the flag keeps
    // that to one request.
    if (operation->activationQueued_) {
        return;
    }
    operation->activationQueued_ = true;
    world_.RequestSceneChange([this, operation] {
        operation->activationQueued_ = false;
        // Checked again because permission may have been withdrawn since queueing. The flag is
        // already cleared, so the operation can be queued again later.
        if (operation->done_ || !operation->allowActivation_ || !operation->scene_) {
            return;
        }
        SceneData scene = std::move(*operation->scene_);
        operation->scene_.reset();
        // Marked as finished before Activate, so components created by the new scene already see
        // the load as done.
        operation->done_ = true;
        operation->progress_ = 1.0f;
        operation->owner_ = nullptr;
        Activate(std::move(scene), operation->buildIndex_);
    });
}

void SceneManager::Fail(SceneLoadOperation& operation, const std::string& error) {
    // Failed() tests for a non-empty error_, so this text is also the failure mark.
    operation.error_ = error;
    operation.done_ = true;
    operation.owner_ = nullptr;
    Log::Error("Cannot load scene '" + operation.scenePath_ + "': " + error);
}

void SceneManager::PollOperations() {
    for (const auto& operation : pending_) {
        if (!operation->ready_ && !operation->done_) {
            // get() waits for the worker and may be called only once per future; the test of
            // ready_ and done_ ensures that, as each outcome sets one of them.
            Expected<SceneData> loaded = operation->parse_.get();
            if (loaded) {
                operation->scene_.emplace(std::move(*loaded));
                operation->ready_ = true;
                operation->progress_ = 0.9f;
            } else {
                Fail(*operation, loaded.GetError());
            }
        }
        // Also covers operations that became ready in an earlier frame.
        if (operation->ready_ && !operation->done_ && operation->allowActivation_) {
            QueueActivation(operation);
        }
    }
    // Held-back operations stay in the list. One whose swap runs after this poll is dropped by the
    // next.
    std::erase_if(pending_, [](const auto& operation) { return operation->done_; });
}

}  // namespace engine
