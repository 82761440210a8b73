#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// Moves its object steadily forward along its local z during play.
class PlayerMovement : public engine::ComponentOf<PlayerMovement> {
public:
    static constexpr const char* kTypeName = "PlayerMovement";
    static void Describe(engine::TypeBuilder<PlayerMovement>& t);

    static PlayerMovement* instance;

    void MoveForward();

    void OnCreate() override;
    void OnUpdate() override { MoveForward(); }
    void OnDestroy() override;

private:
    // Read by nothing; kept as authored.
    float mouseSensitivity_ = 1.0f;
    // Local units per second.
    float movementSpeed_ = 5.0f;
};

}  // namespace stackfort
