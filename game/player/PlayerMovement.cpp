/*
 * Advances its object along local z once per update, but only while LevelManager::gameState is
 * Normal, the state CameraController sets when its opening move ends.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/LevelManager.h"

namespace stackfort {

PlayerMovement* PlayerMovement::instance = nullptr;

void PlayerMovement::Describe(engine::TypeBuilder<PlayerMovement>& t) {
    t.Field("mouseSensitivity", &PlayerMovement::mouseSensitivity_);
    t.Field("movementSpeed", &PlayerMovement::movementSpeed_);
}

void PlayerMovement::OnCreate() {
    instance = this;
}

void PlayerMovement::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerMovement::MoveForward() {
    if (LevelManager::gameState != GameState::Normal) {
        return;
    }
    engine::Transform& transform = GetTransform();
    engine::Vec3 position = transform.LocalPosition();
    // Scaling by the frame time keeps the speed independent of the frame rate: 5 units per second
    // over 0.02 s moves 0.1.
    position.z += movementSpeed_ * Object().GetWorld()->GetClock().DeltaTime();
    transform.SetLocalPosition(position);
}

}  // namespace stackfort
