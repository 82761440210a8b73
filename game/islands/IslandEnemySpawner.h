#pragma once
#include "engine/core/TemplateRef.h"

namespace stackfort {

class AreaController;

// What an island needs of one of its enemy paths (implemented by EnemySpawner): on every spawn
// check the island hands it the island's two enemy templates, whether it may spawn, and itself,
// then starts it.
class IslandEnemySpawner {
public:
    virtual void SetSpawning(const engine::TemplateRef& standartEnemy,
                             const engine::TemplateRef& strongerEnemy, bool canISpawn,
                             AreaController* area) = 0;
    virtual void SetStart() = 0;

protected:
    ~IslandEnemySpawner() = default;
};

}  // namespace stackfort
