/*
 * Turns the sideways drag into movement of the object. Move events reach MovementFunc and
 * MoveReset events reach DelayedResetter through subscriptions keyed by `this`, which OnDisable
 * takes away again. Each Move event eases towards a clamped target rather than jumping to it.
 */
#include "game/player/MovementEventAdder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"
#include "game/player/InputPanel.h"
#include "game/util/Interpolation.h"

namespace stackfort {

void MovementEventAdder::Describe(engine::TypeBuilder<MovementEventAdder>& t) {
    t.Field("boundary", &MovementEventAdder::boundary_);
    t.Field("speed", &MovementEventAdder::speed_);
    t.Operation("DelayedResetter", &MovementEventAdder::DelayedResetter);
}

void MovementEventAdder::OnEnable() {
    EventManager::Move.Add(this, [this](float xForce) { MovementFunc(xForce); });
    EventManager::MoveReset.Add(this, [this](float delay) { DelayedResetter(delay); });
}

void MovementEventAdder::OnDisable() {
    EventManager::Move.Remove(this);
    EventManager::MoveReset.Remove(this);
}

void MovementEventAdder::MovementFunc(float xForce) {
    engine::Transform& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    const float dt = Object().GetWorld()->GetClock().DeltaTime();
    // The drag panel's default when there is none.
    const float sensitivity = InputPanel::instance != nullptr ? InputPanel::instance->mouseSensivity : 2.0f;
    // With dt 0.02, xForce 0.01 and sensitivity 2 the step is 0.4; from x = 1.5 that gives 1.9,
    // held to 1.75.
    const float targetX = std::clamp(position.x + dt * xForce * 1000.0f * sensitivity, -boundary_, boundary_);
    transform.SetPosition(Interpolation::SmoothDamp(position, engine::Vec3(targetX, position.y, position.z),
                                                    velocity_, speed_, dt));
}

void MovementEventAdder::DelayedResetter(float delay) {
    // `delay` is handed over as the tween's duration, so it sets how long the return takes, not a
    // wait before it.
    engine::TweenManager::For(*Object().GetWorld()).LocalMoveX(GetTransform(), 0.0f, delay);
}

}  // namespace stackfort
