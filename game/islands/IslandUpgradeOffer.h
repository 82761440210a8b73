#pragma once

namespace stackfort {

// What an island opening needs of the upgrade panel (implemented by UpgradePanel): the number of
// opened bridges caps the upgrades, so an opened bridge asks the panel to refresh its labels and
// tints. `live` is the scene's panel, or none while no panel is in the scene.
class IslandUpgradeOffer {
public:
    static IslandUpgradeOffer* live;

    virtual void SetValues() = 0;

protected:
    ~IslandUpgradeOffer() = default;
};

}  // namespace stackfort
