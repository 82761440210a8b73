#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/WeakRef.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

// A tower's stock of projectiles made from one template, used oldest first: a shot takes the
// first, a returned projectile goes to the end. Pooled projectiles are inactive and live under
// the tower's projectile holder. A pool that runs dry makes one more, which joins the pool when
// it comes back, so a shot never fails.
class AmmoPool {
public:
    // `templatePath` is loaded at once; a template that does not load is reported naming `owner`,
    // and its projectiles are empty stand-ins.
    AmmoPool(std::string templatePath, engine::Transform& holder, const std::string& owner);

    // Makes `count` projectiles.
    void Fill(int count);
    // The first free projectile (still inactive), or a new one when none is free.
    engine::SceneObject& Take();
    void Return(engine::SceneObject& projectile);

    std::size_t FreeCount() const { return free_.size(); }
    engine::SceneObject* FreeAt(std::size_t index) const;
    const std::string& TemplatePath() const { return templatePath_; }

private:
    engine::SceneObject& Make();

    std::string templatePath_;
    const engine::SceneObject* prototype_ = nullptr;
    engine::Transform* holder_ = nullptr;
    std::deque<engine::WeakRef<engine::SceneObject>> free_;
};

}  // namespace stackfort
