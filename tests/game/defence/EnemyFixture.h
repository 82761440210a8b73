#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/core/CharacterControl.h"
#include "game/defence/Enemy.h"
#include "game/defence/EnemySpawner.h"
#include "game/islands/EnvironmentController.h"
#include "game/presentation/CameraSubject.h"
#include "tests/game/defence/TestEnemyTemplates.h"
#include "tests/game/economy/GeneratorFixture.h"

namespace stackfort::test {

// Stands in for the character where the enemies and the tutorial look for it: its place, and
// the guide moves it was sent on.
class GuideRecorder : public engine::ComponentOf<GuideRecorder>,
                      public CharacterControl,
                      public CameraSubject {
public:
    static constexpr const char* kTypeName = "GuideRecorder";
    std::vector<engine::Vec3> guidedTo;
    void SetMyPos(engine::Vec3 position) override { GetTransform().SetPosition(position); }
    void Tutorial(engine::SceneObject& target) override {
        guidedTo.push_back(target.GetTransform().Position());
    }
    void Tutorial(engine::Vec3 position) override { guidedTo.push_back(position); }
    engine::Vec3 SubjectPosition() const override { return GetTransform().Position(); }
    engine::Transform* CameraFollowPoint() const override { return nullptr; }
    void OnCreate() override;
    void OnDestroy() override;
};

// One island of the game's layout: the island list, the island with the shipped generator and
// its enemy paths, each a spawner whose children are its points, set up as a scene load does.
// The enemies are the small test templates of TestEnemyTemplates.
class EnemyFixture : public GeneratorFixture {
public:
protected:
    static constexpr float kOrdinarySpeed = TestEnemyTemplates::kOrdinarySpeed;
    static constexpr float kStrongerSpeed = TestEnemyTemplates::kStrongerSpeed;

    EnemyFixture();
    void SetUp() override;
    void TearDown() override;

    // Builds the island with one path per entry (points relative to the island), runs its first
    // frame and gives the island the test's enemy templates.
    void MakeIsland(int islandIndex, const std::vector<std::vector<engine::Vec3>>& paths);
    // Removes the island, when there is one.
    void ClearIsland();
    // The island's spawn check, with its spawning switched on or off in the record first.
    void SpawnCheck(bool enabled = true);
    EnemySpawner& Path(std::size_t index = 0) const { return *paths_.at(index); }
    // Sends the next enemy of a path walking and runs the frame that starts its walk.
    Enemy& Release(std::size_t path = 0);
    // Frames until `done` holds or `seconds` pass; the time it took, or -1.
    double AdvanceUntil(double seconds, const std::function<bool()>& done);
    // Enemies of a path that are walking.
    std::vector<Enemy*> Walking(std::size_t path = 0) const;
    std::size_t LyingBills() const { return levels->active_collider_money.size(); }

    engine::SceneObject* islands = nullptr;
    GuideRecorder* guide = nullptr;

private:
    std::vector<EnemySpawner*> paths_;
};

}  // namespace stackfort::test
