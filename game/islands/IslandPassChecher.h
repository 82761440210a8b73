#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// The trigger across a bridge segment. Whatever enters it has crossed onto the island that holds
// the bridge: the island becomes the one reached (`lastIslandIndex`, saved), and the first time
// after the bridge opened the island's spawners and generator start. It does not know the
// direction of travel and filters nothing; the physics layers let only the character reach it,
// and the closed bridge's barrier keeps the character away until the bridge opens.
class IslandPassChecher : public engine::ComponentOf<IslandPassChecher> {
public:
    static constexpr const char* kTypeName = "IslandPassChecher";
    static void Describe(engine::TypeBuilder<IslandPassChecher>& t);

    void SetMyIndex(int index) { areaIndex_ = index; }
    int AreaIndex() const { return areaIndex_; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Index of the island that holds the bridge.
    int areaIndex_ = 0;
};

}  // namespace stackfort
