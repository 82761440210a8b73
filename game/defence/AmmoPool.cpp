/*
 * Keeps a queue of inactive projectiles cloned from one template. Fill stocks it, Take pops from
 * the front and Return appends, while Make builds a projectile for Fill or for a Take that finds
 * none. The queue holds weak references, so a projectile destroyed elsewhere leaves an entry that
 * Take skips.
 */
#include "game/defence/AmmoPool.h"

#include <memory>

#include "engine/core/ObjectCloner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"

namespace stackfort {

AmmoPool::AmmoPool(std::string templatePath, engine::Transform& holder, const std::string& owner)
    : templatePath_(std::move(templatePath)), holder_(&holder) {
    prototype_ = engine::Resources::LoadTemplate(templatePath_);
    if (prototype_ == nullptr) {
        engine::Log::Error("tower '" + owner + "': projectile template \"" + templatePath_ +
                           "\" did not load; its shots are empty stand-ins");
    }
}

void AmmoPool::Fill(int count) {
    for (int i = 0; i < count; ++i) {
        free_.emplace_back(&Make());
    }
}

engine::SceneObject& AmmoPool::Make() {
    // Made inactive before it enters the world, so that a pooled projectile costs nothing.
    std::unique_ptr<engine::SceneObject> projectile =
        prototype_ != nullptr ? engine::ObjectCloner::Clone(*prototype_)
                              : std::make_unique<engine::SceneObject>(templatePath_);
    projectile->SetActive(false);
    // The holder's object must already be in a world, which takes ownership here; the new
    // projectile is not queued until Fill or Return does it.
    return holder_->Object().GetWorld()->Adopt(std::move(projectile), holder_);
}

engine::SceneObject& AmmoPool::Take() {
    while (!free_.empty()) {
        engine::SceneObject* projectile = free_.front().Get();
        free_.pop_front();
        if (projectile != nullptr && !projectile->IsDestroyed()) {
            return *projectile;
        }
    }
    return Make();
}

// Neither deactivates nor checks for duplicates: the caller hands back an inactive projectile,
// once per Take.
void AmmoPool::Return(engine::SceneObject& projectile) {
    free_.emplace_back(&projectile);
}

engine::SceneObject* AmmoPool::FreeAt(std::size_t index) const {
    return index < free_.size() ? free_[index].Get() : nullptr;
}

}  // namespace stackfort
