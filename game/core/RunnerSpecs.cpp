#include "game/core/RunnerSpecs.h"

#include "engine/resources/AssetFields.h"

namespace stackfort {

int RunnerSpecs::OneSidedStageFor(float progress) const {
    for (std::size_t i = 0; i < oneSidedEvolveLimits.size(); ++i) {
        if (oneSidedEvolveLimits[i] >= progress) {
            return static_cast<int>(i);
        }
    }
    return oneSidedEvolveLimits.empty() ? 0 : static_cast<int>(oneSidedEvolveLimits.size()) - 1;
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
