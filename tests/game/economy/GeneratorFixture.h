#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/save/SaveGameData.h"
#include "tests/game/economy/CarryFixture.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {

// The shipped generator on an island of its own, next to a carried stack (CarryFixture), with
// a live record copied from the default record and saves going to a folder of the test's.
// The tutorial is over unless a test says otherwise.
class GeneratorFixture : public CarryFixture {
protected:
    // Away from the origin, so that world and local positions differ.
    static constexpr engine::Vec3 kIslandPlace{6.0f, 0.0f, -4.0f};

    GeneratorFixture();
    void SetUp() override;
    void TearDown() override;

    // The island with its generator, set up from the live record as the island list does.
    MoneySpawner& MakeGenerator(int islandIndex = 0);
    // The island's spawn check: production from the record.
    void StartProduction() { area->CheckSpawn(); }
    // Interaction ticks at the dispatcher's cadence.
    void Ticks(int count);
    std::string Price() const;
    std::string Info() const;
    std::string HitPoints() const;
    // The save file as it is on disk after every save so far.
    SaveGameData Saved() const;
    // World position of piece k where the record scatters it.
    engine::Vec3 BrokenPlace(std::size_t k) const;

    static constexpr double kTick = 0.05;
    engine::TempDirectory dataDir;
    engine::SceneObject* island = nullptr;
    AreaController* area = nullptr;
    MoneySpawner* spawner = nullptr;
};

}  // namespace stackfort::test
