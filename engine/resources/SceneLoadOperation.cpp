/*
 * Holds the state of one background load and hands it back to its manager when activation is
 * allowed late.
 */
#include "engine/resources/SceneLoadOperation.h"

#include "engine/resources/SceneManager.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(int buildIndex, std::string scenePath)
    : buildIndex_(buildIndex), scenePath_(std::move(scenePath)) {}

void SceneLoadOperation::AllowSceneActivation(bool allow) {
    allowActivation_ = allow;
    // Before it is ready, PollOperations does the queueing.
    if (allow && ready_ && !done_ && owner_ != nullptr) {
        owner_->QueueActivation(shared_from_this());
    }
}

}  // namespace engine
