/*
 * Maps a progress value to an evolution stage by scanning the limits in order, and binds each
 * design field to its asset name so authored values can replace the defaults.
 */
#include "game/core/RunnerSpecs.h"

#include <algorithm>

#include "engine/resources/AssetFields.h"

namespace stackfort {

std::optional<int> RunnerSpecs::OneSidedStageFor(float progress, std::size_t count) const {
    const std::size_t stages = std::min(count, oneSidedEvolveLimits.size());
    // Limits are inclusive and must ascend for the first match to be the right stage. With the
    // default limits and count 4, 0.25 gives 0 and 0.3 gives 1; with count 2, 0.6 gives none.
    for (std::size_t i = 0; i < stages; ++i) {
        if (progress <= oneSidedEvolveLimits[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void RunnerSpecs::Describe(engine::AssetFields<RunnerSpecs>& f) {
    f.Field("isEvolveRunner", &RunnerSpecs::isEvolveRunner);
    f.Field("isOneSided", &RunnerSpecs::isOneSided);
    f.Field("oneSidedEvolutionNames", &RunnerSpecs::oneSidedEvolutionNames);
    f.Field("oneSidedEvolveLimits", &RunnerSpecs::oneSidedEvolveLimits);
    f.Field("oneSidedEvolveColors", &RunnerSpecs::oneSidedEvolveColors);
    f.Field("doubleSidedEvolutionNames", &RunnerSpecs::doubleSidedEvolutionNames);
    f.Field("doubleSidedEvolveLimits", &RunnerSpecs::doubleSidedEvolveLimits);
    f.Field("doubleSidedEvolveColors", &RunnerSpecs::doubleSidedEvolveColors);
    f.Field("isRacingRunner", &RunnerSpecs::isRacingRunner);
    f.Field("isJustRunner", &RunnerSpecs::isJustRunner);
}

}  // namespace stackfort
