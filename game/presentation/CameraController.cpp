/*
 * Animates a virtual camera and its object with tweens, and reads vectors from text. OnStart finds
 * the camera; the camera operations check it through HasRig and log an error instead of acting
 * without it. GameStartMovement runs the opening move, whose completion hands the camera to the
 * character and sets the game state to Normal. Shaker and ResetShakeAfter share the list of
 * running shakes and the one pending reset.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/CameraSubject.h"

namespace stackfort {

CameraController* CameraController::instance = nullptr;

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
    t.Field("vCamFOV", &CameraController::vCamFOV);
    t.Field("shakeCurve", &CameraController::shakeCurve);
    t.Operation("GameStartMovement", &CameraController::GameStartMovement);
}

void CameraController::OnCreate() {
    instance = this;
}

void CameraController::OnStart() {
    vCam_ = GetComponent<engine::VirtualCamera>();
    if (vCam_ == nullptr) {
        engine::Log::Error("CameraController on '" + Object().Path() + "': no VirtualCamera on its object");
        return;
    }
    vCamFOV = vCam_->fieldOfView;
}

void CameraController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

engine::TweenManager* CameraController::Tweens() const {
    engine::World* world = Object().GetWorld();
    return world != nullptr ? &engine::TweenManager::For(*world) : nullptr;
}

bool CameraController::HasRig(const char* operation) const {
    // Callers use vCam_ and the result of Tweens() without a null check once this returns true, so
    // it has to come first in each operation.
    if (vCam_ != nullptr && Object().IsLive()) {
        return true;
    }
    engine::Log::Error(std::string("CameraController on '") + Object().Path() + "': " + operation +
                       " needs a VirtualCamera on its object");
    return false;
}

void CameraController::GameStartMovement() {
    if (!HasRig("GameStartMovement")) {
        return;
    }
    const CameraSubject* character = CameraSubject::current;
    if (character == nullptr) {
        engine::Log::Error("CameraController: GameStartMovement found no character to move over");
        return;
    }
    // These two tweens and the move below share kStartDuration, so zoom, turn and travel run side
    // by side.
    ChangeFieldOfView(kStartFieldOfView, kStartDuration, false);
    ChangeRealRot(kStartEuler, kStartDuration);
    engine::Transform& rig = GetTransform();
    // Worked out once, so the move does not track a character that shifts meanwhile; following
    // begins only when it completes.
    const engine::Vec3 goal = character->SubjectPosition() + kStartOffset;
    // The captured character may be gone when the move ends. The pointer is therefore compared
    // with the current subject before it is used.
    Tweens()->Move(rig, goal, kStartDuration).OnComplete([this, character] {
        // Only the character the move started over, if it is still there.
        if (CameraSubject::current == character) {
            ChangeTarget(character->CameraFollowPoint());
        }
        // Set even when the character has changed, so play starts either way; PlayerMovement
        // stands still until this state.
        LevelManager::gameState = GameState::Normal;
        engine::VirtualCamera* camera = vCam_;
        // Damping is eased one axis at a time, each tween holding its own copy of the axis number.
        // It begins only now, after the follow target has been set.
        for (int axis = 0; axis < 3; ++axis) {
            Tweens()
                ->To<float>([camera, axis] { return camera->damping[axis]; },
                            [camera, axis](float value) { camera->damping[axis] = value; }, kFollowDamping,
                            kDampingDuration)
                .SetTarget(*camera);
        }
    });
}

void CameraController::ChangeFieldOfView(float target, float duration, bool isAddition) {
    if (!HasRig("ChangeFieldOfView")) {
        return;
    }
    engine::VirtualCamera* camera = vCam_;
    // The end value is fixed at the call: from 60, an addition of -10 ends at 50. A second
    // addition made halfway counts from the value of that moment, not from 50.
    const float to = isAddition ? camera->fieldOfView + target : target;
    Tweens()
        ->To<float>([camera] { return camera->fieldOfView; },
                    [camera](float value) { camera->fieldOfView = value; }, to, duration)
        .SetTarget(*camera);
}

void CameraController::ChangePosInTime(engine::Vec3 target, float duration, bool isAddition,
                                       engine::Ease ease) {
    if (!HasRig("ChangePosInTime")) {
        return;
    }
    engine::VirtualCamera* camera = vCam_;
    // An addition counts from the offset at the time of the call, as in ChangeFieldOfView.
    const engine::Vec3 to = isAddition ? camera->followOffset + target : target;
    Tweens()
        ->To<engine::Vec3>([camera] { return camera->followOffset; },
                           [camera](engine::Vec3 value) { camera->followOffset = value; }, to, duration)
        .SetEase(ease)
        .SetTarget(*camera);
}

void CameraController::ChangeRotationInTime(engine::Vec3 target, float duration, bool isAddition) {
    if (!HasRig("ChangeRotationInTime")) {
        return;
    }
    engine::VirtualCamera* camera = vCam_;
    // This shifts the point the camera tracks and leaves the transform's own rotation alone;
    // ChangeRealRot is the one that turns the transform.
    const engine::Vec3 to = isAddition ? camera->trackedObjectOffset + target : target;
    Tweens()
        ->To<engine::Vec3>([camera] { return camera->trackedObjectOffset; },
                           [camera](engine::Vec3 value) { camera->trackedObjectOffset = value; }, to,
                           duration)
        .SetTarget(*camera);
}

void CameraController::Shaker(float strenght, float duration) {
    if (!HasRig("Shaker")) {
        return;
    }
    engine::VirtualCamera* camera = vCam_;
    // Starts from the present gain, so a new shake continues from a running one. Whatever gain it
    // ends on, ResetShakeAfter sets it to zero.
    auto tween = Tweens()->To<float>([camera] { return camera->noiseAmplitudeGain; },
                                     [camera](float value) { camera->noiseAmplitudeGain = value; }, strenght,
                                     duration);
    tween.SetTarget(*camera);
    // Without an authored curve the tween keeps its default ease.
    if (!shakeCurve.Empty()) {
        tween.SetEase(shakeCurve);
    }
    engine::TweenManager* tweens = Tweens();
    // Finished shakes are dropped so the list does not grow with every call. Running ones must
    // stay, because the reset has to stop them all.
    std::erase_if(shakeTweens_, [tweens](engine::TweenHandle h) { return !tweens->IsActive(h); });
    shakeTweens_.push_back(tween);
    // Only the newest shake decides when the noise stops.
    StopRoutine(shakeReset_);
    // A 2 s shake at time 0 followed by a 0.5 s shake at 0.3 s resets at 0.8 s, which cuts the
    // first one short.
    shakeReset_ = StartRoutine(ResetShakeAfter(duration));
}

engine::Routine CameraController::ResetShakeAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Routines run before tweens in a frame: stop the shakes first, or a shake ending in this
    // frame would set its last value again after the reset and the noise would never stop.
    if (engine::TweenManager* tweens = Tweens()) {
        for (engine::TweenHandle handle : shakeTweens_) {
            tweens->Kill(handle);
        }
    }
    shakeTweens_.clear();
    if (vCam_ != nullptr) {
        vCam_->noiseAmplitudeGain = 0.0f;
    }
}

void CameraController::ChangeTarget(engine::Transform* target) {
    if (!HasRig("ChangeTarget")) {
        return;
    }
    vCam_->followTarget = target;
}

void CameraController::ChangeRealPos(engine::Vec3 target, float duration) {
    if (!HasRig("ChangeRealPos")) {
        return;
    }
    // Moves the object itself, while ChangePosInTime changes the camera's follow offset.
    Tweens()->Move(GetTransform(), target, duration);
}

void CameraController::ChangeRealRot(engine::Vec3 target, float duration) {
    if (!HasRig("ChangeRealRot")) {
        return;
    }
    Tweens()->Rotate(GetTransform(), target, duration, engine::RotateMode::Shortest);
}

namespace {
// Returns a view into the caller's text, which must outlive the result.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

float ReadNumber(std::string_view part, const std::string& whole) {
    std::string_view text = Trim(part);
    // from_chars takes a minus but not a plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        // Turns "+5" into 5. "+-5" keeps its plus and is refused below; dropping it would let it
        // pass as -5.
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole part must be used up, so "1.5x" fails. The finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw std::invalid_argument("\"" + std::string(Trim(part)) + "\" in \"" + whole +
                                    "\" is not a number");
    }
    return value;
}
}  // namespace

// Accepts "(1, 2, 3)" as well as "1,2,3" and throws std::invalid_argument when a needed number is
// absent or malformed.
engine::Vec3 CameraController::Parse(const std::string& str) {
    std::string text = str;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = text.substr(1, text.size() - 2);
    }
    // Leftover brackets become spaces instead of vanishing, so "1(2" turns into "1 2" and is
    // refused, not read as 12.
    std::replace(text.begin(), text.end(), '(', ' ');
    std::replace(text.begin(), text.end(), ')', ' ');
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a further comma this takes the whole remainder. The parts are views into text,
        // so text must not change from here on.
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // "1,2," passes this count with an empty third part, which ReadNumber then refuses. Parts
    // after the third are ignored unread.
    if (parts.size() < 3) {
        throw std::invalid_argument("\"" + str + "\" is not three numbers separated by commas");
    }
    return {ReadNumber(parts[0], str), ReadNumber(parts[1], str), ReadNumber(parts[2], str)};
}

}  // namespace stackfort
