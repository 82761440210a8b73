/*
 * Drives the character and the tutorial's camera glide. OnCreate publishes the object under three
 * static pointers and finds its body and camera point; OnStart adds joystick and trail and only
 * then works out the speed. OnFixedUpdate chooses Move or ResetMove from the stick and
 * LevelManager::gameState, so a guide move, which takes that state out of Normal, also halts the
 * character. GuideMove chains two tweens through callbacks, and EndGuideMove gives the state back
 * and may advance the tutorial counter.
 */
#include "game/player/Player.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeLevel.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/player/FloatingJoystick.h"
#include "game/util/Interpolation.h"

namespace stackfort {

Player* Player::instance = nullptr;

void Player::Describe(engine::TypeBuilder<Player>& t) {
    t.ReadOnly<float>("speed", [](const Player& p) { return p.speed_; });
    t.ReadOnly<engine::Transform*>("cameraFollower", [](const Player& p) { return p.cameraFollower; });
    t.Operation("SetSpeed", &Player::SetSpeed);
}

void Player::OnCreate() {
    instance = this;
    CameraSubject::current = this;
    CharacterControl::instance = this;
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
    // Has to follow the trail lookup, since SetSpeed writes the emission rate through footTrail_
    // and skips it while that is empty.
    SetSpeed();
}

void Player::OnDestroy() {
    // Each pointer is cleared only if it still names this object, so another Player that has
    // registered in the meantime keeps its place.
    if (instance == this) {
        instance = nullptr;
    }
    if (CameraSubject::current == this) {
        CameraSubject::current = nullptr;
    }
    if (CharacterControl::instance == this) {
        CharacterControl::instance = nullptr;
    }
}

engine::Vec3 Player::SubjectPosition() const {
    return GetTransform().Position();
}

int Player::SpeedLevel() const {
    return UpgradeLevel::Read(UpgradeLevel::kSpeed, "Player", "speed");
}

void Player::SetSpeed() {
    const int level = SpeedLevel();
    // Level 5 gives 5 * 0.3 + 6 = 7.5 and a trail rate of 6; level 0 gives 6 and still a rate of
    // 1.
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
        // The direction is not normalised, so the push scales the speed: a stick at (0, 0.5) with
        // speed 7.5 walks at 3.75 along z. The velocity is replaced whole on each step, which is
        // why the downward part is set here again.
        body->SetVelocity(direction * speed_ - engine::Vec3(0.0f, kWalkDownSpeed, 0.0f));
    }
    engine::Transform& transform = GetTransform();
    // About a third of a turn is left after ten steps, 0.9^10 being 0.35, so the turning rate
    // depends on the physics step length.
    transform.SetRotation(Interpolation::Nlerp(transform.Rotation(),
                                               engine::LookRotation(direction, engine::kUp), kTurnFactor));
}

void Player::ResetMove() {
    if (engine::Rigidbody* body = rb_.Get()) {
        body->SetVelocity(engine::Vec3(0.0f, -kStopDownSpeed, 0.0f));
    }
}

void Player::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::Key::T)) {
        return;
    }
    if (engine::SceneObject* island = SecondIsland()) {
        Tutorial(*island);
    }
}

engine::SceneObject* Player::SecondIsland() {
    const EnvironmentController* islands = EnvironmentController::instance;
    if (islands == nullptr || islands->_areas.size() < 2 || islands->_areas[1] == nullptr) {
        return nullptr;
    }
    return &islands->_areas[1]->Object();
}

void Player::Tutorial(engine::SceneObject& target) {
    GuideMove(target.GetTransform().Position(), kObjectGuidePause);
}

void Player::Tutorial(engine::Vec3 position) {
    GuideMove(position, kPositionGuidePause);
}

// `pause` is the rest at the target, so a whole guide move lasts 1.5 + 0.5 + 1 = 3 s for an object
// and 3.5 s for a position.
void Player::GuideMove(engine::Vec3 target, float pause) {
    if (cameraFollower == nullptr) {
        engine::Log::Warning("Player on '" + Object().Path() + "': no camera-follow point to guide with");
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    engine::Transform& follower = *cameraFollower;
    // A new move replaces one still playing; its own return ends the tutorial state.
    tweens.KillAll(&follower);
    tweens.Move(follower, target, kGuideOutTime)
        .OnStart([] { LevelManager::gameState = GameState::TutorialPlaying; })
        .OnComplete([this, &follower, pause] {
            // The way out is a world-space move to the target, while the way back runs to local
            // zero, so the point ends on its parent's origin wherever the character stands by
            // then.
            engine::TweenManager::For(*Object().GetWorld())
                .LocalMove(follower, engine::Vec3(0.0f), kGuideBackTime)
                .SetDelay(pause)
                .OnComplete([this] { EndGuideMove(); });
        });
}

void Player::EndGuideMove() {
    LevelManager::gameState = GameState::Normal;
    // Only the step from 2 to 3 is made here; a guide move that ends at another count leaves the
    // spawn check alone.
    if (GameManager::TutorialCounter() != 2) {
        return;
    }
    GameManager::SetTutorialCounter(3);
    if (EventManager::instance != nullptr) {
        EventManager::instance->ChechForSpawnListener();
    } else {
        EventManager::CheckForSpawn.Raise();
    }
}

}  // namespace stackfort
