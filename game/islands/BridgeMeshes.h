#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

class IslandPassChecher;

// One segment of a bridge. Layout: the first and second children are the moving parts, authored
// turned away from their resting rotation (the zero local rotation); the third child carries the
// segment's pass checker and its trigger.
class BridgeMeshes : public engine::ComponentOf<BridgeMeshes> {
public:
    static constexpr const char* kTypeName = "BridgeMeshes";
    static void Describe(engine::TypeBuilder<BridgeMeshes>& t);

    static constexpr float kSwingTime = 1.0f;

    // Index of the island that holds the bridge.
    int _areaIndex = 0;

    // Also hands the index to the segment's pass checker.
    void SetAreaIndex(int index);
    // Puts the moving parts at rest at once.
    void UnlockAtStart();
    // Swings the moving parts to rest over kSwingTime, in-quad, turning the shortest way.
    void UnlockInTime();

    IslandPassChecher* Checker() const { return myChecker_; }

    void OnCreate() override;

private:
    IslandPassChecher* myChecker_ = nullptr;
};

}  // namespace stackfort
