#pragma once
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/camera/SmoothNoise.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// A camera rig: it moves its own transform after a follow target, turns it towards an aim
// target, adds a smooth shake, and in OnLateUpdate copies the result and its lens to a Camera
// (outputCamera, or the Camera on its own object).
//
// - Follow: the rig approaches followTarget's world position + followOffset. The offset is in
//   world space (it does not turn with the target). Damping is per world axis, in seconds: the
//   time in which the remaining distance on that axis falls to 1 %. Each frame it shrinks by
//   exp(-dt * ln(100) / damping), with the goal's move during the frame taken
//   as steady, so the motion does not depend on the frame rate; a target moving at speed v is
//   trailed by v * damping / ln(100) (1.3 units at 6 units/s and damping 1); 0 means rigid.
// - Aim: with an aimTarget the rig looks at its world position + trackedObjectOffset (rigid);
//   without one the rig keeps the rotation its transform already has.
// - Noise: smooth noise of noiseAmplitudeGain * (positionNoise, rotationNoise in degrees) at
//   noiseFrequencyGain Hz is added to the output pose only; amplitude 0 adds none. noiseSeed 0
//   draws a seed from the engine's Random when the rig is created.
// - Several live rigs driving one camera: the highest priority wins, ties go to the first.
class VirtualCamera : public ComponentOf<VirtualCamera> {
public:
    static constexpr const char* kTypeName = "VirtualCamera";
    static void Describe(TypeBuilder<VirtualCamera>& t);

    float fieldOfView = 60.0f;
    Transform* followTarget = nullptr;
    Vec3 followOffset{0.0f};
    Vec3 damping{1.0f};
    Transform* aimTarget = nullptr;
    Vec3 trackedObjectOffset{0.0f};
    float noiseAmplitudeGain = 0.0f;
    float noiseFrequencyGain = 1.0f;
    Vec3 positionNoise{0.0f};
    Vec3 rotationNoise{1.0f};
    int noiseSeed = 0;
    int priority = 10;
    Camera* outputCamera = nullptr;

    ~VirtualCamera() override;

    void OnCreate() override;
    void OnLateUpdate() override;
    int ExecutionOrder() const override { return 1000; }

    // The camera this rig writes to: outputCamera, else the Camera on its own object.
    Camera* Output() const;
    // Whether this rig is the one that drives its output camera this frame.
    bool IsLive() const;
    // Moves the rig by `deltaTime` of follow, aim and noise and writes the output.
    void Advance(float deltaTime);
    // The current shake offset in world units and degrees (zero without noise).
    Vec3 NoisePositionOffset() const { return noisePosition_; }
    Vec3 NoiseRotationOffset() const { return noiseRotation_; }

private:
    void UpdateNoise(float deltaTime);

    SmoothNoise noise_;
    double noiseTime_ = 0.0;
    Vec3 noisePosition_{0.0f};
    Vec3 noiseRotation_{0.0f};
    // The noise-free pose, kept while the output is this rig's own transform.
    Vec3 basePosition_{0.0f};
    Quat baseRotation_ = IdentityQuat();
    Vec3 writtenPosition_{0.0f};
    Quat writtenRotation_ = IdentityQuat();
    bool hasWritten_ = false;
    // Last frame's follow goal and the target it belonged to, for a target that moves mid-frame.
    Transform* followedTarget_ = nullptr;
    Vec3 previousGoal_{0.0f};
    bool reportedBadValue_ = false;
};

}  // namespace engine
