/*
 * Maps haptic patterns to text, with HapticPatternName as the single place the names are spelt and
 * the registered table built by calling it.
 */
#include "engine/audio/HapticPattern.h"

#include "engine/core/EnumNames.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::RigidImpact:
            return "RigidImpact";
        case HapticPattern::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enum, since each listed pattern returns above.
    return "Unknown";
}

void RegisterHapticPatternNames() {
    std::vector<std::pair<std::string, HapticPattern>> names;
    // This list is kept by hand: a new pattern left out of it would have a name but not be
    // registered.
    for (HapticPattern p :
         {HapticPattern::Success, HapticPattern::LightImpact, HapticPattern::MediumImpact,
          HapticPattern::HeavyImpact, HapticPattern::RigidImpact, HapticPattern::SoftImpact}) {
        names.emplace_back(HapticPatternName(p), p);
    }
    EnumNames<HapticPattern>::Set(std::move(names));
}

}  // namespace engine
