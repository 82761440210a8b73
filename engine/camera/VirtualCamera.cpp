#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

namespace engine {

namespace {
// ln(1 / 0.01): over `damping` seconds the remaining distance decays by this many time constants.
constexpr float kDampingTimeConstants = 4.6051702f;

// One axis of the follow: the exact step of x' = rate * (goal(t) - x) over deltaTime, with the
// goal moving linearly from previousGoal to goal during the frame. Stepping this way leaves the
// same lag behind a steadily moving target at any frame rate (speed / rate once settled).
float Approach(float current, float previousGoal, float goal, float dampingSeconds, float deltaTime) {
    if (!(dampingSeconds > 0.0f)) {
        return goal;
    }
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    const double rate = static_cast<double>(kDampingTimeConstants) / static_cast<double>(dampingSeconds);
    const double decay = rate * static_cast<double>(deltaTime);
    const double kept = std::exp(-decay);
    const double goalMove = static_cast<double>(goal) - static_cast<double>(previousGoal);
    const double trailed = goalMove * -std::expm1(-decay) / decay;
    return static_cast<float>(static_cast<double>(goal) +
                              (static_cast<double>(current) - static_cast<double>(previousGoal)) * kept -
                              trailed);
}

// Every rig that has been created and not yet destroyed, so that a rig can tell it is the only
// one of its camera without looking through the whole world every frame.
std::vector<const VirtualCamera*>& CreatedRigs() {
    static std::vector<const VirtualCamera*> rigs;
    return rigs;
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    std::erase(CreatedRigs(), this);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("followTarget", &VirtualCamera::followTarget);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("aimTarget", &VirtualCamera::aimTarget);
    t.Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset);
    t.Field("noiseAmplitudeGain", &VirtualCamera::noiseAmplitudeGain);
    t.Field("noiseFrequencyGain", &VirtualCamera::noiseFrequencyGain);
    t.Field("positionNoise", &VirtualCamera::positionNoise);
    t.Field("rotationNoise", &VirtualCamera::rotationNoise);
    t.Field("noiseSeed", &VirtualCamera::noiseSeed);
    t.Field("priority", &VirtualCamera::priority);
    t.Field("outputCamera", &VirtualCamera::outputCamera);
}

void VirtualCamera::OnCreate() {
    CreatedRigs().push_back(this);
    if (noiseSeed == 0) {
        noise_ = SmoothNoise(static_cast<std::uint64_t>(Random::Range(1, 1 << 30)) << 32);
    }
}

Camera* VirtualCamera::Output() const {
    return outputCamera != nullptr ? outputCamera : GetComponent<Camera>();
}

bool VirtualCamera::IsLive() const {
    Camera* output = Output();
    if (output == nullptr || !IsActiveAndEnabled()) {
        return false;
    }
    World* world = Object().GetWorld();
    if (world == nullptr) {
        return true;
    }
    const bool shared =
        std::any_of(CreatedRigs().begin(), CreatedRigs().end(), [&](const VirtualCamera* rig) {
            return rig != this && rig->Object().GetWorld() == world && rig->IsActiveAndEnabled() &&
                   rig->Output() == output;
        });
    if (!shared) {
        return true;
    }
    // The first rig in hierarchy order with the highest priority drives the camera.
    const VirtualCamera* best = nullptr;
    for (SceneObject* object : world->AllObjects(false)) {
        for (VirtualCamera* rig : object->GetComponents<VirtualCamera>()) {
            if (rig->IsActiveAndEnabled() && rig->Output() == output &&
                (best == nullptr || rig->priority > best->priority)) {
                best = rig;
            }
        }
    }
    return best == nullptr || best == this;
}

void VirtualCamera::OnLateUpdate() {
    if (IsLive()) {
        Advance(Clock::Current().FrameDelta());
    } else {
        // Another rig drives the camera; when this one takes over again its goal starts afresh.
        followedTarget_ = nullptr;
    }
}

void VirtualCamera::UpdateNoise(float deltaTime) {
    if (!(noiseAmplitudeGain != 0.0f) || !std::isfinite(noiseAmplitudeGain)) {
        noisePosition_ = Vec3(0.0f);
        noiseRotation_ = Vec3(0.0f);
        return;
    }
    // An authored seed may be set after creation; drawn seeds sit above every int seed.
    if (noiseSeed != 0 &&
        noise_.Seed() != static_cast<std::uint64_t>(static_cast<std::uint32_t>(noiseSeed))) {
        noise_ = SmoothNoise(static_cast<std::uint32_t>(noiseSeed));
    }
    if (std::isfinite(noiseFrequencyGain)) {
        noiseTime_ += static_cast<double>(deltaTime) * static_cast<double>(noiseFrequencyGain);
    }
    for (int axis = 0; axis < 3; ++axis) {
        noisePosition_[axis] = noiseAmplitudeGain * positionNoise[axis] * noise_.Sample(axis, noiseTime_);
        noiseRotation_[axis] = noiseAmplitudeGain * rotationNoise[axis] * noise_.Sample(axis + 3, noiseTime_);
    }
}

void VirtualCamera::Advance(float deltaTime) {
    Transform& rig = GetTransform();
    Camera* output = Output();
    const bool ownOutput = output != nullptr && &output->Object() == &Object();
    if (deltaTime < 0.0f || !std::isfinite(deltaTime)) {
        deltaTime = 0.0f;
    }
    if (!reportedBadValue_ && (damping.x < 0.0f || damping.y < 0.0f || damping.z < 0.0f)) {
        reportedBadValue_ = true;
        Log::Warning("VirtualCamera on '" + Object().Path() + "': negative damping acts as 0 (rigid)");
    }

    // While the rig writes its own transform, take back last frame's shake unless something else
    // has moved the transform since.
    Vec3 position = rig.Position();
    Quat rotation = rig.Rotation();
    if (ownOutput && hasWritten_ && position == writtenPosition_ && rotation == writtenRotation_) {
        position = basePosition_;
        rotation = baseRotation_;
    }

    if (followTarget != nullptr) {
        const Vec3 goal = followTarget->Position() + followOffset;
        // A new target, or the first frame of following, starts from where the goal is now.
        const Vec3 previousGoal = followedTarget_ == followTarget ? previousGoal_ : goal;
        for (int axis = 0; axis < 3; ++axis) {
            position[axis] =
                Approach(position[axis], previousGoal[axis], goal[axis], damping[axis], deltaTime);
        }
        previousGoal_ = goal;
    }
    followedTarget_ = followTarget;
    if (aimTarget != nullptr) {
        const Vec3 look = aimTarget->Position() + trackedObjectOffset - position;
        if (glm::dot(look, look) > 1e-12f) {
            rotation = LookRotation(look);
        }
    }
    UpdateNoise(deltaTime);

    const Vec3 shownPosition = position + noisePosition_;
    const Quat shownRotation = glm::normalize(rotation * EulerToQuat(noiseRotation_));
    if (ownOutput) {
        rig.SetPositionAndRotation(shownPosition, shownRotation);
        basePosition_ = position;
        baseRotation_ = rotation;
        writtenPosition_ = rig.Position();
        writtenRotation_ = rig.Rotation();
        hasWritten_ = true;
    } else {
        rig.SetPositionAndRotation(position, rotation);
        if (output != nullptr) {
            output->GetTransform().SetPositionAndRotation(shownPosition, shownRotation);
        }
    }
    if (output != nullptr) {
        output->fieldOfView = fieldOfView;
    }
}

}  // namespace engine
