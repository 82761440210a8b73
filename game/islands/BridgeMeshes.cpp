/*
 * Turns a bridge segment's moving parts to their resting rotation, at once or as a tween, and
 * passes the island index on to the segment's pass checker. OnCreate looks the checker up, so it
 * has to run before SetAreaIndex for the index to reach the checker.
 */
#include "game/islands/BridgeMeshes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/islands/IslandPassChecher.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
constexpr std::size_t kMovingParts = 2;
constexpr int kCheckerChild = 2;
}  // namespace

void BridgeMeshes::Describe(engine::TypeBuilder<BridgeMeshes>& t) {
    t.Field("_areaIndex", &BridgeMeshes::_areaIndex);
    t.Operation("UnlockAtStart", &BridgeMeshes::UnlockAtStart);
    t.Operation("UnlockInTime", &BridgeMeshes::UnlockInTime);
}

void BridgeMeshes::OnCreate() {
    myChecker_ = ChildLookup::ComponentAt<IslandPassChecher>(Object(), {kCheckerChild},
                                                             "the bridge segment's pass checker");
}

void BridgeMeshes::SetAreaIndex(int index) {
    _areaIndex = index;
    if (myChecker_ != nullptr) {
        // Without a checker the index is still kept in the field; only the hand-over is skipped.
        myChecker_->SetMyIndex(index);
    }
}

void BridgeMeshes::UnlockAtStart() {
    // Both bounds matter: child 2, the checker, is never turned, and a segment with a single child
    // turns just that one.
    for (std::size_t i = 0; i < kMovingParts && i < Object().ChildCount(); ++i) {
        Object().Child(i).GetTransform().SetLocalRotation(engine::IdentityQuat());
    }
}

void BridgeMeshes::UnlockInTime() {
    auto& tweens = engine::TweenManager::For(*Object().GetWorld());
    for (std::size_t i = 0; i < kMovingParts && i < Object().ChildCount(); ++i) {
        tweens.LocalRotate(Object().Child(i).GetTransform(), engine::IdentityQuat(), kSwingTime)
            .SetEase(engine::Ease::InQuad);
    }
}

}  // namespace stackfort
