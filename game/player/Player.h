#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/core/CharacterControl.h"
#include "game/presentation/CameraSubject.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace stackfort {

class FloatingJoystick;

// The character: every physics step, while the run is in Normal and the stick is pushed at
// least kMinInput, it drives its rigid body at its upgraded speed and turns towards its way;
// otherwise it stops. Children: index 2 carries the footprint trail, index 3 is the point the
// camera follows.
//
// A guide move (Tutorial) glides the camera-follow point to a target in 1.5 s while the run is
// in TutorialPlaying, rests there, glides back in 1 s and sets Normal; a move that ends with the
// tutorial counter at 2 moves it to 3 and lets the islands spawn. The key T plays one towards
// the second island.
class Player : public engine::ComponentOf<Player>, public CameraSubject, public CharacterControl {
public:
    static constexpr const char* kTypeName = "Player";
    static void Describe(engine::TypeBuilder<Player>& t);

    static Player* instance;

    static constexpr float kBaseSpeed = 6.0f;
    static constexpr float kSpeedPerLevel = 0.3f;
    static constexpr float kMinInput = 0.1f;
    // Fraction of the remaining turn taken each physics step.
    static constexpr float kTurnFactor = 0.1f;
    // Keeps the character pressed to the ground while it walks, and harder while it stands.
    static constexpr float kWalkDownSpeed = 1.0f;
    static constexpr float kStopDownSpeed = 5.0f;
    static constexpr std::size_t kTrailChild = 2;
    static constexpr std::size_t kCameraFollowerChild = 3;
    static constexpr float kGuideOutTime = 1.5f;
    static constexpr float kGuideBackTime = 1.0f;
    static constexpr float kObjectGuidePause = 0.5f;
    static constexpr float kPositionGuidePause = 1.0f;

    // The point the camera follows; the tutorial moves it away and back.
    engine::Transform* cameraFollower = nullptr;

    // Speed and trail density from the speed upgrade level in the save record.
    void SetSpeed();
    void SetMyPos(engine::Vec3 position) override;
    void Tutorial(engine::SceneObject& target) override;
    void Tutorial(engine::Vec3 position) override;
    void Move(engine::Vec3 direction);
    void ResetMove();

    float Speed() const { return speed_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    engine::Vec3 SubjectPosition() const override;
    engine::Transform* CameraFollowPoint() const override { return cameraFollower; }

private:
    int SpeedLevel() const;
    void GuideMove(engine::Vec3 target, float pause);
    void EndGuideMove();
    // The object of the second island, where the key T guides to; null without one.
    static engine::SceneObject* SecondIsland();

    engine::WeakRef<FloatingJoystick> joystick_;
    engine::WeakRef<engine::Rigidbody> rb_;
    float speed_ = kBaseSpeed;
    engine::WeakRef<engine::ParticleSystem> footTrail_;
};

}  // namespace stackfort
