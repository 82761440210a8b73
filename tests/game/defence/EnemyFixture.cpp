/*
 * Builds a small island with enemy paths for the defence tests and gives them ways to release
 * enemies and run time. MakeIsland has to come first, because the other helpers work on the area,
 * spawner and paths it stores. Those are plain pointers into the world, so ClearIsland resets them
 * together with destroying the objects. GuideRecorder stands in as the player character and camera
 * subject that game code finds through globals.
 */
#include "tests/game/defence/EnemyFixture.h"

#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "tests/game/defence/TestEnemyTemplates.h"

namespace stackfort::test {

void GuideRecorder::OnCreate() {
    CharacterControl::instance = this;
    CameraSubject::current = this;
}

void GuideRecorder::OnDestroy() {
    // Clears the global only if it still points here, so that a recorder created later is not
    // wiped out.
    if (CharacterControl::instance == this) {
        CharacterControl::instance = nullptr;
    }
    if (CameraSubject::current == this) {
        CameraSubject::current = nullptr;
    }
}

EnemyFixture::EnemyFixture() {
    TestEnemyTemplates::Write(assets);
}

void EnemyFixture::SetUp() {
    GeneratorFixture::SetUp();
    guide = &world.CreateObject("Guide").AddComponent<GuideRecorder>();
}

void EnemyFixture::TearDown() {
    // The scene is unloaded while the base fixture is still set up.
    world.UnloadScene();
    GeneratorFixture::TearDown();
}

void EnemyFixture::MakeIsland(int islandIndex, const std::vector<std::vector<engine::Vec3>>& paths) {
    const engine::SceneObject* generatorTemplate = engine::Resources::LoadTemplate("Prefabs/Generator");
    if (generatorTemplate == nullptr) {
        throw std::runtime_error("Prefabs/Generator does not load");
    }
    ClearIsland();
    islands = &world.CreateObject("Islands");
    // The root stays inactive while the island is put together, so that it goes live with its
    // waypoints, spawner and index already in place.
    islands->SetActive(false);
    islands->AddComponent<EnvironmentController>();
    island = &world.CreateObject("Island", &islands->GetTransform());
    island->GetTransform().SetPosition(kIslandPlace);
    spawner = world.Instantiate(*generatorTemplate, &island->GetTransform()).GetComponent<MoneySpawner>();
    for (std::size_t p = 0; p < paths.size(); ++p) {
        engine::SceneObject& path = world.CreateObject("Path " + std::to_string(p), &island->GetTransform());
        // A path object stands on its first waypoint, or at the island's own place if it has none.
        path.GetTransform().SetPosition(kIslandPlace +
                                        (paths[p].empty() ? engine::Vec3(0.0f) : paths[p].front()));
        auto& enemies = path.AddComponent<EnemySpawner>();
        enemies.moneySpawner = spawner;
        for (std::size_t i = 0; i < paths[p].size(); ++i) {
            engine::SceneObject& point =
                world.CreateObject("Point " + std::to_string(i), &path.GetTransform());
            // Waypoints are given relative to the island, so (1, 0, 0) lies one unit along x from
            // kIslandPlace.
            point.GetTransform().SetPosition(kIslandPlace + paths[p][i]);
            enemies.waypoints.push_back(&point.GetTransform());
        }
        paths_.push_back(&enemies);
    }
    area = &island->AddComponent<AreaController>();
    area->index = islandIndex;
    islands->SetActive(true);
    world.Step(kFrame);
    // The enemy templates are assigned only after the island's first frame, so that frame runs
    // without them.
    area->standartEnemy = engine::Resources::LoadTemplateRef(TestEnemyTemplates::kOrdinary);
    area->strongerEnemy = engine::Resources::LoadTemplateRef(TestEnemyTemplates::kStronger);
}

void EnemyFixture::ClearIsland() {
    if (islands == nullptr) {
        return;
    }
    world.Destroy(*islands);
    world.Step(kFrame);
    islands = nullptr;
    island = nullptr;
    area = nullptr;
    spawner = nullptr;
    paths_.clear();
}

// Sets the flag for this island in the live record and then has the area read it again. It needs
// an island whose index lies within the record's list.
void EnemyFixture::SpawnCheck(bool enabled) {
    (*DataController::gameData.spawnersEnabled)[static_cast<std::size_t>(area->index)] = enabled;
    area->CheckSpawn();
}

Enemy& EnemyFixture::Release(std::size_t path) {
    EnemySpawner& enemies = Path(path);
    if (enemies.StockCount() == 0) {
        enemies.EnemyCreate(1);
    }
    // The enemy is looked up before the release, because SpawnEnemy takes it out of the stock and
    // only this pointer still leads to it.
    engine::SceneObject* next = enemies.StockAt(0);
    if (next == nullptr) {
        throw std::runtime_error("the stock's first enemy is gone");
    }
    Enemy* enemy = next->GetComponent<Enemy>();
    if (enemy == nullptr) {
        throw std::runtime_error("the stock's first enemy has no Enemy");
    }
    enemies.SpawnEnemy();
    world.Step(kFrame);
    return *enemy;
}

// Returns the simulated time at which the condition was first seen to hold, or -1 if it never did.
// The check comes before each step, so a condition that already holds gives 0, and once more after
// the last step.
double EnemyFixture::AdvanceUntil(double seconds, const std::function<bool()>& done) {
    double t = 0.0;
    while (t < seconds) {
        if (done()) {
            return t;
        }
        world.Step(kFrame);
        t += kFrame;
    }
    return done() ? t : -1.0;
}

std::vector<Enemy*> EnemyFixture::Walking(std::size_t path) const {
    std::vector<Enemy*> walking;
    const engine::SceneObject& pathObject = Path(path).Object();
    for (std::size_t i = 0; i < pathObject.ChildCount(); ++i) {
        engine::SceneObject& child = pathObject.Child(i);
        Enemy* enemy = child.GetComponent<Enemy>();
        // Released enemies are active children of the path; those that are dead or marked for
        // destruction can still be among them and are left out.
        if (enemy != nullptr && child.ActiveSelf() && !enemy->isDead && !child.IsDestroyed()) {
            walking.push_back(enemy);
        }
    }
    return walking;
}

}  // namespace stackfort::test
