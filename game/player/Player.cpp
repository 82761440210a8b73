#include "game/player/Player.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/player/FloatingJoystick.h"

namespace stackfort {

Player* Player::instance = nullptr;

namespace {
// Normalised linear interpolation along the shorter way round.
engine::Quat Nlerp(engine::Quat from, engine::Quat to, float t) {
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}
}  // namespace

void Player::Describe(engine::TypeBuilder<Player>& t) {
    t.ReadOnly<float>("speed", [](const Player& p) { return p.speed_; });
    t.ReadOnly<engine::Transform*>("cameraFollower", [](const Player& p) { return p.cameraFollower; });
    t.Operation("SetSpeed", &Player::SetSpeed);
}

void Player::OnCreate() {
    instance = this;
    CameraSubject::current = this;
    rb_ = GetComponent<engine::Rigidbody>();
    if (!rb_) {
        engine::Log::Warning("Player on '" + Object().Path() + "': no Rigidbody; the character cannot move");
    }
    if (Object().ChildCount() > kCameraFollowerChild) {
        cameraFollower = &Object().Child(kCameraFollowerChild).GetTransform();
    } else {
        engine::Log::Warning("Player on '" + Object().Path() +
                             "': no fourth child to serve as the camera-follow point");
    }
}

void Player::OnStart() {
    joystick_ = FloatingJoystick::instance;
    if (Object().ChildCount() > kTrailChild) {
        footTrail_ = Object().Child(kTrailChild).GetComponent<engine::ParticleSystem>();
    }
    if (!footTrail_) {
        engine::Log::Warning("Player on '" + Object().Path() +
                             "': no particle system on the third child for the footprint trail");
    }
    SetSpeed();
}

void Player::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    if (CameraSubject::current == this) {
        CameraSubject::current = nullptr;
    }
}

engine::Vec3 Player::SubjectPosition() const {
    return GetTransform().Position();
}

int Player::SpeedLevel() const {
    const auto& levels = DataController::gameData.playerUpgradeLevels;
    if (!levels || levels->size() < 2) {
        engine::Log::Warning(
            "Player: the save record has no speed upgrade level (playerUpgradeLevels[1]); using 0");
        return 0;
    }
    const int level = (*levels)[1];
    if (level < 0) {
        engine::Log::Warning("Player: speed upgrade level " + std::to_string(level) +
                             " in the save record is negative; using 0");
        return 0;
    }
    return level;
}

void Player::SetSpeed() {
    const int level = SpeedLevel();
    speed_ = static_cast<float>(level) * kSpeedPerLevel + kBaseSpeed;
    if (engine::ParticleSystem* trail = footTrail_.Get()) {
        trail->SetEmissionRate(static_cast<float>(level + 1));
    }
}

void Player::SetMyPos(engine::Vec3 position) {
    GetTransform().SetPosition(position);
}

void Player::OnFixedUpdate() {
    engine::Vec3 direction{0.0f};
    if (const FloatingJoystick* stick = joystick_.Get()) {
        direction = engine::Vec3(stick->Horizontal(), 0.0f, stick->Vertical());
    }
    // Squared, so that a push of exactly kMinInput counts whatever the rounding of a root.
    if (glm::dot(direction, direction) >= kMinInput * kMinInput &&
        LevelManager::gameState == GameState::Normal) {
        Move(direction);
    } else {
        ResetMove();
    }
}

void Player::Move(engine::Vec3 direction) {
    if (engine::Rigidbody* body = rb_.Get()) {
        body->SetVelocity(direction * speed_ - engine::Vec3(0.0f, kWalkDownSpeed, 0.0f));
    }
    engine::Transform& transform = GetTransform();
    transform.SetRotation(
        Nlerp(transform.Rotation(), engine::LookRotation(direction, engine::kUp), kTurnFactor));
}

void Player::ResetMove() {
    if (engine::Rigidbody* body = rb_.Get()) {
        body->SetVelocity(engine::Vec3(0.0f, -kStopDownSpeed, 0.0f));
    }
}

}  // namespace stackfort
