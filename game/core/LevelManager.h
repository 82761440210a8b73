#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/core/GameState.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

struct LevelAssetCreate;
struct RunnerSpecs;

// The game scene's run state: the process-wide game state, the design data the islands and the
// evolution stages read, and the two pools of money bills, so bills are reused instead of
// created and destroyed during play.
//
// Pools are lists used oldest first: a take removes the first entry, a return appends. An empty
// pool makes a new bill, so a take never fails. Every minute the oldest fifth (rounded down) of
// the dropped bills still lying in the world goes back to its pool.
class LevelManager : public engine::ComponentOf<LevelManager> {
public:
    static constexpr const char* kTypeName = "LevelManager";
    static void Describe(engine::TypeBuilder<LevelManager>& t);
    static LevelManager* instance;
    // Starts as BeforeStart at launch and keeps its value across scene reloads.
    static GameState gameState;

    static constexpr int kMoneyPoolSize = 150;
    static constexpr int kDropMoneyPoolSize = 250;
    static constexpr float kCleanUpInterval = 60.0f;
    static constexpr const char* kMoneyTemplatePath = "Prefabs/Money";
    static constexpr const char* kDropMoneyTemplatePath = "Prefabs/Money_Collider";

    // Never null once created: an asset that cannot be read is logged and replaced by the
    // defaults of a new asset.
    std::shared_ptr<const LevelAssetCreate> levelAsset;
    std::shared_ptr<const RunnerSpecs> runnerSpecs;
    // What the result panel shows as earned in the level; authored, no code changes it.
    std::int32_t levelMoney = 0;
    // Dropped bills lying in the world, oldest first: the enemy drop appends, this class
    // reorders and removes. Entries read as null once their object is gone.
    std::vector<engine::WeakRef<engine::SceneObject>> active_collider_money;

    // A free ordinary bill, inactive and never null; the caller places, activates and uses it.
    engine::SceneObject* GetMoney();
    // Back to the money pool: world pose reset to the origin, tweens of its transform killed,
    // deactivated; its parent stays. A bill already in the pool is left as it is.
    void AddMoneyToPool(engine::SceneObject& money);
    // A free dropped bill, inactive and never null, with zero velocity and physics driving it.
    engine::SceneObject* ColliderMoneyGet();
    // Back to the dropped-bill pool: deactivated and taken off active_collider_money.
    void ColliderMoneyGetBack(engine::SceneObject& money);
    // Moves a lying dropped bill to the end (newest) of active_collider_money.
    void ChangeMoneyIndexToLast(engine::SceneObject& money);

    void CreateMoneyPool();
    void CreateDropMoney();
    // The clean-up: every 60 s, the oldest fifth of the lying dropped bills go back.
    engine::Routine Looper();

    // Free bills of each pool, oldest first (for checks and dumps).
    std::size_t MoneyPoolCount() const { return moneyList_.size(); }
    std::size_t DropMoneyPoolCount() const { return list_collider_money_.size(); }
    engine::SceneObject* MoneyPoolAt(std::size_t index) const { return moneyList_.at(index).Get(); }
    engine::SceneObject* DropMoneyPoolAt(std::size_t index) const {
        return list_collider_money_.at(index).Get();
    }
    engine::Transform* MoneyParent() const { return moneyParent_; }
    engine::Transform* DropMoneyHolder() const { return holder_collider_money_; }

    // Before every other start, so that the pools are full when the scene's parts set up.
    int ExecutionOrder() const override { return -100; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    using Pool = std::deque<engine::WeakRef<engine::SceneObject>>;

    // A new inactive bill under `holder`; an empty stand-in when the template did not load.
    engine::SceneObject& MakeBill(const engine::SceneObject* prototype, engine::Transform* holder,
                                  const char* fallbackName);
    // The first live entry of `pool`, removed; null when none is left.
    static engine::SceneObject* TakeFirst(Pool& pool);
    static bool Holds(const Pool& pool, const engine::SceneObject& bill);
    void RemoveLying(const engine::SceneObject& bill);

    engine::Transform* moneyParent_ = nullptr;
    const engine::SceneObject* moneyTemplate_ = nullptr;
    Pool moneyList_;
    const engine::SceneObject* collider_money_ = nullptr;
    Pool list_collider_money_;
    engine::Transform* holder_collider_money_ = nullptr;
};

}  // namespace stackfort
