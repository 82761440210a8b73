/*
 * Releases enemies along one path at a timed interval. SetSpawning supplies the templates, the
 * island and the on/off switch, and has to come before SetStart, which reads the waypoints and
 * makes the first batch. OnUpdate runs the timer and calls SpawnEnemy, which takes the oldest
 * stocked enemy, or makes one when the stock is empty, and sends it off with Enemy::Move. A
 * finished enemy comes back through EnemyTurnBack and is destroyed, not restocked. enemyCounter_
 * runs on across batches, so it both names the enemies and decides which are stronger.
 */
#include "game/defence/EnemySpawner.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/core/CharacterControl.h"
#include "game/core/GameManager.h"
#include "game/defence/Enemy.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/ui/UpperPanel.h"

namespace stackfort {

namespace {
const std::string kKillEnemy = "Kill Enemy";
constexpr int kKillEnemyStep = 3;
}  // namespace

void EnemySpawner::Describe(engine::TypeBuilder<EnemySpawner>& t) {
    t.Field("moneySpawner", &EnemySpawner::moneySpawner);
    t.Field("waypoints", &EnemySpawner::waypoints);
    t.Field("spawnRate", &EnemySpawner::spawnRate);
    t.ReadOnly<bool>("canISpawn", [](const EnemySpawner& s) { return s.canISpawn; });
    t.ReadOnly<int>("enemyCounter", [](const EnemySpawner& s) { return s.enemyCounter_; });
    t.ReadOnly<int>("stock", [](const EnemySpawner& s) { return static_cast<int>(s.enemyList_.size()); });
    t.ReadOnly<float>("spawnTimer", [](const EnemySpawner& s) { return s.spawnTimer_; });
    t.Operation("SpawnEnemy", &EnemySpawner::SpawnEnemy);
}

void EnemySpawner::OnCreate() {
    // Written as a negated comparison so that NaN fails too. A rate of 0 would release on every
    // frame, and an infinite one never.
    if (!(spawnRate > 0.0f) || !std::isfinite(spawnRate)) {
        engine::Log::Error("enemy path '" + Object().Path() + "': spawnRate " + std::to_string(spawnRate) +
                           " is not a positive number of seconds; it releases every " +
                           std::to_string(static_cast<int>(kDefaultSpawnRate)) + " s");
        spawnRate = kDefaultSpawnRate;
    }
    // A random head start keeps paths with the same rate from releasing in step.
    spawnTimer_ = engine::Random::Range(0.0f, kMaxStartTimer);
    if (const engine::SceneObject* effect = engine::Resources::LoadTemplate(kSpawnEffectPath)) {
        spawnParticle = &Object().GetWorld()->Instantiate(*effect, &GetTransform());
        // Reads the waypoint object itself, because waypointPoses_ stays empty until SetStart.
        const bool hasPoint = !waypoints.empty() && waypoints.front() != nullptr;
        spawnParticle->GetTransform().SetPosition(hasPoint ? waypoints.front()->Position()
                                                           : GetTransform().Position());
    }
}

void EnemySpawner::SetSpawning(const engine::TemplateRef& standart, const engine::TemplateRef& stronger,
                               bool spawn, AreaController* area) {
    standartEnemy = standart;
    strongerEnemy = stronger;
    canISpawn = spawn;
    _myarea = area;
}

int EnemySpawner::IslandIndex() const {
    return _myarea != nullptr ? _myarea->index : 0;
}

void EnemySpawner::SetStart() {
    // The path comes first because EnemyCreate places each enemy at StartPoint, the first path
    // point.
    CreatePath();
    EnemyCreate(kBatchSize);
}

void EnemySpawner::CreatePath() {
    waypointPoses_.clear();
    waypointPoses_.reserve(waypoints.size());
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (waypoints[i] == nullptr) {
            engine::Log::Error("enemy path '" + Object().Path() + "': waypoint " + std::to_string(i) +
                               " names no object; the path ends before it");
            // The points before the gap are kept; a gap at the very first waypoint leaves the path
            // empty, and SpawnEnemy then releases nothing.
            break;
        }
        engine::Vec3 at = waypoints[i]->Position();
        // Flattens the path to height 0, whatever height the waypoints have.
        at.y = 0.0f;
        waypointPoses_.push_back(at);
    }
}

engine::Vec3 EnemySpawner::StartPoint() const {
    return waypointPoses_.empty() ? GetTransform().Position() : waypointPoses_.front();
}

void EnemySpawner::EnemyCreate(int count) {
    const int island = IslandIndex();
    const bool oddIsland = island % 2 != 0;
    for (int i = 0; i < count; ++i) {
        // The counter still stands at the previous enemy, hence the +1: with a bossRate_ of 5, a
        // count of 4 makes the fifth enemy the stronger one.
        const bool stronger = (enemyCounter_ + 1) % bossRate_ == 0;
        const engine::TemplateRef& kind = stronger ? strongerEnemy : standartEnemy;
        if (!kind) {
            if (!reportedMissingTemplate_) {
                engine::Log::Error("enemy path '" + Object().Path() + "' has no " +
                                   (stronger ? "stronger" : "ordinary") + " enemy template ('" + kind.path +
                                   "'); it makes no enemies");
                reportedMissingTemplate_ = true;
            }
            // Leaves the counter alone, so the next call asks for the same kind again; the flag
            // limits the log to one entry.
            return;
        }
        enemyCounter_ += 1;
        engine::SceneObject& made = Object().GetWorld()->Instantiate(*kind.prototype, &GetTransform());
        if (Enemy* enemy = made.GetComponent<Enemy>()) {
            // A stronger enemy gets 2 hit points on island 0, 4 on island 2, and 2 on odd islands,
            // which add speed instead. This must be set before Move, which takes hp as the full
            // bar.
            enemy->hp = stronger ? (oddIsland ? 2 : island + 2) : 1;
            enemy->isBoss = stronger;
            if (oddIsland) {
                enemy->movementSpeed += kOddIslandSpeedBonus;
            }
            enemy->_spawner = this;
        } else {
            engine::Log::Error("enemy template '" + kind.path + "' has no Enemy on its root");
        }
        made.GetTransform().SetPosition(StartPoint());
        made.SetActive(false);
        enemyList_.emplace_back(&made);
        made.SetName("Enemy: " + std::to_string(enemyCounter_));
    }
}

void EnemySpawner::OnUpdate() {
    if (!canISpawn) {
        return;
    }
    spawnTimer_ += engine::Clock::Current().DeltaTime();
    if (spawnTimer_ >= spawnRate) {
        // Restarting from 0 drops any overshoot, so a long frame releases one enemy, not several.
        spawnTimer_ = 0.0f;
        SpawnEnemy();
    }
}

void EnemySpawner::SpawnEnemy() {
    if (waypointPoses_.empty()) {
        return;
    }
    if (GameManager::TutorialCounter() == kKillEnemyStep && IslandIndex() == 0) {
        ShowKillEnemyTutorial();
    }
    // Stock entries read null once something destroyed them; those are skipped.
    engine::SceneObject* next = nullptr;
    while (next == nullptr) {
        if (enemyList_.empty()) {
            EnemyCreate(1);
            // EnemyCreate adds nothing when a template is missing; without this second test the
            // loop would read the front of an empty list.
            if (enemyList_.empty()) {
                return;
            }
        }
        next = enemyList_.front().Get();
        enemyList_.erase(enemyList_.begin());
    }
    if (spawnParticle != nullptr) {
        if (auto* effect = spawnParticle->GetComponent<engine::ParticleSystem>()) {
            effect->PlayWithChildren();
        }
    }
    next->SetActive(true);
    if (Enemy* enemy = next->GetComponent<Enemy>()) {
        enemy->Move(waypointPoses_);
    }
}

void EnemySpawner::ShowKillEnemyTutorial() const {
    // Moves on from step 3 first, so the next release does not show the tutorial again.
    GameManager::SetTutorialCounter(GameManager::TutorialCounter() + 1);
    // The tutorial points at the first path of the first island, which need not be this one.
    const EnemySpawner* first = nullptr;
    const EnvironmentController* islands = EnvironmentController::instance;
    if (islands != nullptr && !islands->_areas.empty() && islands->_areas.front() != nullptr &&
        !islands->_areas.front()->enemySpawners.empty()) {
        first = dynamic_cast<const EnemySpawner*>(islands->_areas.front()->enemySpawners.front());
    }
    if (first == nullptr) {
        engine::Log::Warning("enemy path '" + Object().Path() +
                             "': the first island has no enemy path for the tutorial to show");
    } else if (CharacterControl::instance != nullptr) {
        CharacterControl::instance->Tutorial(first->GetTransform().Position() +
                                             engine::Vec3(0.0f, 0.0f, -kTutorialLookBack));
    }
    if (UpperPanel::instance != nullptr) {
        UpperPanel::instance->TutTexter(true, kKillEnemy, kTutorialTextSeconds);
    }
}

// Enemy::GoBackToPool calls this as its last step; replacements come from EnemyCreate when the
// stock runs dry.
void EnemySpawner::EnemyTurnBack(engine::SceneObject& enemy) {
    enemy.SetActive(false);
    enemy.GetTransform().SetPosition(StartPoint());
    // Finished enemies are never walked again; destroying them keeps long sessions bounded.
    if (!enemy.IsDestroyed()) {
        Object().GetWorld()->Destroy(enemy);
    }
}

}  // namespace stackfort
