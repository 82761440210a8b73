#pragma once

namespace stackfort {

// Registers the upgrade components (the pre-start screen, the upgrade station and its panel) for scene
// loading. Safe to call more than once.
class UpgradeComponents {
public:
    static void Register();
};

}  // namespace stackfort
