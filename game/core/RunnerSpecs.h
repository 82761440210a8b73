#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
// Describe fills these in the source; the header only declares it.
template <class T>
class AssetFields;
}  // namespace engine

namespace stackfort {

// Design data "Scriptables/RunnerSpecs": names, progress limits and colours of the character's
// evolution stages. A new asset starts with the defaults below.
struct RunnerSpecs {
    bool isEvolveRunner = false;
    bool isOneSided = false;
    std::vector<std::string> oneSidedEvolutionNames{"KID", "TEEN", "ADULT", "MONSTER"};
    std::vector<float> oneSidedEvolveLimits{0.25f, 0.5f, 0.75f, 1.0f};
    std::vector<engine::Color> oneSidedEvolveColors{{0.95f, 0.7f, 0.4f, 1.0f},
                                                    {0.55f, 0.9f, 0.25f, 1.0f},
                                                    {0.4f, 0.85f, 0.25f, 1.0f},
                                                    {0.3f, 0.7f, 0.2f, 1.0f}};
    std::vector<std::string> doubleSidedEvolutionNames{"EVIL MONSTER", "EVIL ADULT", "EVIL TEEN", "KID",
                                                       "TEEN",         "ADULT",      "MONSTER"};
    std::vector<float> doubleSidedEvolveLimits{0.0f, 0.15f, 0.3f, 0.45f, 0.55f, 0.7f, 0.85f, 1.0f};
    std::vector<engine::Color> doubleSidedEvolveColors{{0.7f, 0.1f, 0.15f, 1.0f},  {0.9f, 0.15f, 0.2f, 1.0f},
                                                       {0.95f, 0.25f, 0.0f, 1.0f}, {0.95f, 0.7f, 0.4f, 1.0f},
                                                       {0.55f, 0.9f, 0.25f, 1.0f}, {0.4f, 0.85f, 0.25f, 1.0f},
                                                       {0.3f, 0.7f, 0.2f, 1.0f}};
    bool isRacingRunner = false;
    bool isJustRunner = false;

    // Index of the one-sided stage for a progress 0..1: the first of the first `count` stages
    // whose limit is at least it; none when no limit there reaches it.
    std::optional<int> OneSidedStageFor(float progress, std::size_t count) const;

    static void Describe(engine::AssetFields<RunnerSpecs>& f);
};

}  // namespace stackfort
