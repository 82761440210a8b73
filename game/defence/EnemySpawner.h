#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/islands/IslandEnemySpawner.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

class AreaController;
class MoneySpawner;

// One enemy path of an island. Each set-up makes a batch of enemies ahead, inactive, at the
// path's start; while its island lets it spawn, it sends the oldest of them walking every
// spawnRate seconds. Every fourth enemy it makes is a stronger one; odd islands make faster
// enemies, even islands stronger ones that grow with the island index.
//
// A finished enemy (dead or arrived) is switched off and destroyed, so a long session keeps a
// bounded number of objects; whatever held it sees its reference turn null.
class EnemySpawner : public engine::ComponentOf<EnemySpawner>, public IslandEnemySpawner {
public:
    static constexpr const char* kTypeName = "EnemySpawner";
    static void Describe(engine::TypeBuilder<EnemySpawner>& t);

    static constexpr int kBatchSize = 25;
    static constexpr int kBossRate = 4;
    static constexpr float kMaxStartTimer = 2.0f;
    static constexpr float kDefaultSpawnRate = 4.0f;
    static constexpr float kOddIslandSpeedBonus = 1.5f;
    static constexpr const char* kSpawnEffectPath = "Prefabs/Spawn";
    // The tutorial shows the first enemy from this far towards -z of island 0's first path.
    static constexpr float kTutorialLookBack = 6.0f;
    static constexpr float kTutorialTextSeconds = 2.5f;

    // The base the enemies of this path damage.
    MoneySpawner* moneySpawner = nullptr;
    // The path points in walking order; enemies appear at the first.
    std::vector<engine::Transform*> waypoints;
    engine::TemplateRef standartEnemy;
    engine::TemplateRef strongerEnemy;
    // The spawn timer runs only while true.
    bool canISpawn = false;
    AreaController* _myarea = nullptr;
    // Seconds between releases.
    float spawnRate = kDefaultSpawnRate;
    engine::SceneObject* spawnParticle = nullptr;

    // IslandEnemySpawner
    void SetSpawning(const engine::TemplateRef& standart, const engine::TemplateRef& stronger, bool spawn,
                     AreaController* area) override;
    // Rebuilds the path and makes a batch of enemies.
    void SetStart() override;
    // The world positions of the path points at height 0.
    void CreatePath();
    // Makes `count` enemies into the stock.
    void EnemyCreate(int count);
    void CreateEnemyPool() { EnemyCreate(kBatchSize); }
    // Sends the oldest enemy of the stock walking (making one when the stock is empty).
    void SpawnEnemy();
    // A finished enemy: switched off at the path's start and destroyed.
    void EnemyTurnBack(engine::SceneObject& enemy);

    const std::vector<engine::Vec3>& WaypointPoses() const { return waypointPoses_; }
    std::size_t StockCount() const { return enemyList_.size(); }
    engine::SceneObject* StockAt(std::size_t index) const { return enemyList_.at(index).Get(); }
    int EnemyCounter() const { return enemyCounter_; }
    float SpawnTimer() const { return spawnTimer_; }
    // The island's index; 0 without an island.
    int IslandIndex() const;

    void OnCreate() override;
    void OnUpdate() override;

private:
    // Where enemies appear: the first path point, or the spawner itself without a path.
    engine::Vec3 StartPoint() const;
    void ShowKillEnemyTutorial() const;

    std::vector<engine::Vec3> waypointPoses_;
    std::vector<engine::WeakRef<engine::SceneObject>> enemyList_;
    int bossRate_ = kBossRate;
    float spawnTimer_ = 0.0f;
    int enemyCounter_ = 0;
    bool reportedMissingTemplate_ = false;
};

}  // namespace stackfort
