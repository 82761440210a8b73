#pragma once
#include "engine/core/Math.h"

namespace stackfort {

class AreaController;

// What an island needs of its money generator (implemented by MoneySpawner): the island sets it
// up from the save record at scene load and hands it its production on every spawn check.
class IslandGenerator {
public:
    // Sets `_myArea`, the island that owns the generator.
    virtual void SetArea(AreaController* area) = 0;
    virtual void SetStart() = 0;
    virtual void SetProduction(float moneySpawnRate, bool canISpawn, int maxStack) = 0;
    // World position of the generator object; the character starts next to it.
    virtual engine::Vec3 GeneratorPosition() const = 0;

protected:
    ~IslandGenerator() = default;
};

}  // namespace stackfort
