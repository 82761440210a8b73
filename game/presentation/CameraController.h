#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class TweenManager;
class VirtualCamera;
}  // namespace engine

namespace stackfort {

// Drives the scene's virtual camera rig (on the same object): tweened changes of its lens,
// follow offset, aim offset and shake, moves and turns of the rig itself, and the opening move
// that swings the camera over the character when a run starts. The rig here is one component:
// its follow (offset, per-axis damping), aim (tracked-object offset) and noise (amplitude gain)
// are fields of the VirtualCamera.
class CameraController : public engine::ComponentOf<CameraController> {
public:
    static constexpr const char* kTypeName = "CameraController";
    static void Describe(engine::TypeBuilder<CameraController>& t);

    static CameraController* instance;

    // The lens's field of view as found before the first frame.
    float vCamFOV = 0.0f;
    // Eases Shaker: maps elapsed fraction to progress (a rise and fall gives a swell and fade).
    engine::AnimationCurve shakeCurve;

    // Where the opening move puts the rig, from the character, and how it is turned.
    static constexpr engine::Vec3 kStartOffset{0.0f, 18.0f, -13.0f};
    static constexpr engine::Vec3 kStartEuler{50.0f, 0.0f, 0.0f};
    static constexpr float kStartFieldOfView = 60.0f;
    static constexpr float kStartDuration = 1.5f;
    static constexpr float kFollowDamping = 1.0f;
    static constexpr float kDampingDuration = 1.0f;

    // The rig swings from its scene pose to the high view over the character, then follows the
    // character's camera-follow point and the run enters Normal.
    void GameStartMovement();
    void ChangeFieldOfView(float target, float duration, bool isAddition);
    void ChangePosInTime(engine::Vec3 target, float duration, bool isAddition, engine::Ease ease);
    void ChangeRotationInTime(engine::Vec3 target, float duration, bool isAddition);
    void Shaker(float strenght, float duration);
    void ChangeTarget(engine::Transform* target);
    void ChangeRealPos(engine::Vec3 target, float duration);
    void ChangeRealRot(engine::Vec3 target, float duration);

    // Three numbers separated by commas, optionally in parentheses: "(1.5, 2, -3)". The point
    // is the decimal separator whatever the locale. Throws std::invalid_argument otherwise.
    static engine::Vec3 Parse(const std::string& str);

    engine::VirtualCamera* VCam() const { return vCam_; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::TweenManager* Tweens() const;
    // False, after a logged error, when there is no rig to drive.
    bool HasRig(const char* operation) const;
    engine::Routine ResetShakeAfter(float seconds);

    engine::VirtualCamera* vCam_ = nullptr;
    engine::RoutineHandle shakeReset_;
    std::vector<engine::TweenHandle> shakeTweens_;
};

}  // namespace stackfort
