/*
 * Supplies the level with bills from two pools, one for plain bills and one for dropped bills with
 * a physics body. OnCreate loads the assets and prepares the templates and holders that MakeBill
 * needs; OnStart then fills the pools and starts the clean-up loop. Dropped bills can also be
 * listed in active_collider_money, oldest first, from which the loop reclaims a share at each
 * interval. An empty pool is no failure, since a new bill is made instead.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ObjectCloner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelAssetCreate.h"
#include "game/core/RunnerSpecs.h"
#include "game/core/SceneTransition.h"

namespace stackfort {

LevelManager* LevelManager::instance = nullptr;
GameState LevelManager::gameState = GameState::BeforeStart;

namespace {

// Does not return null, so levelAsset and runnerSpecs can be read without a check; after a failed
// load they hold a default-constructed asset.
template <class T>
std::shared_ptr<const T> LoadOrDefault(const char* path) {
    std::shared_ptr<const T> asset = engine::Resources::LoadAsset<T>(path);
    if (asset == nullptr) {
        engine::Log::Error(std::string("LevelManager: \"") + path +
                           "\" did not load; using the defaults of a new asset");
        asset = std::make_shared<const T>();
    }
    return asset;
}

// A null result is passed on, because MakeBill tests for it and builds a bare object under the
// fallback name.
const engine::SceneObject* LoadBillTemplate(const char* path) {
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate(path);
    if (prototype == nullptr) {
        engine::Log::Error(std::string("LevelManager: template \"") + path +
                           "\" did not load; its bills are empty stand-ins");
    }
    return prototype;
}

}  // namespace

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
    t.Field("levelMoney", &LevelManager::levelMoney);
    t.Static("gameState", &LevelManager::gameState);
    t.ReadOnly<int>("moneyListCount",
                    [](const LevelManager& m) { return static_cast<int>(m.MoneyPoolCount()); });
    t.ReadOnly<int>("list_collider_moneyCount",
                    [](const LevelManager& m) { return static_cast<int>(m.DropMoneyPoolCount()); });
    t.ReadOnly<int>("active_collider_moneyCount",
                    [](const LevelManager& m) { return static_cast<int>(m.active_collider_money.size()); });
}

// With the holders and templates set at this stage, GetMoney can already make a bill before
// OnStart has filled the pools.
void LevelManager::OnCreate() {
    instance = this;
    levelAsset = LoadOrDefault<LevelAssetCreate>("Scriptables/LevelAsset");
    runnerSpecs = LoadOrDefault<RunnerSpecs>("Scriptables/RunnerSpecs");
    engine::World& world = *Object().GetWorld();
    moneyParent_ = &world.CreateObject("LevelManager Money Parent").GetTransform();
    moneyTemplate_ = LoadBillTemplate(kMoneyTemplatePath);
    holder_collider_money_ = &world.CreateObject("Collider Money Holder").GetTransform();
    collider_money_ = LoadBillTemplate(kDropMoneyTemplatePath);
}

void LevelManager::OnStart() {
    if (SceneTransition::current != nullptr) {
        SceneTransition::current->PlaySceneLoadAnimation(true);
    } else {
        engine::Log::Warning("LevelManager: no SceneLoadLayer in the scene; nothing to uncover");
    }
    CreateMoneyPool();
    CreateDropMoney();
    StartRoutine(Looper());
}

void LevelManager::OnDestroy() {
    // A newer LevelManager may already hold the pointer and must keep it.
    if (instance == this) {
        instance = nullptr;
    }
}

engine::SceneObject& LevelManager::MakeBill(const engine::SceneObject* prototype, engine::Transform* holder,
                                            const char* fallbackName) {
    // Made inactive before it enters the world, so its components set up on first use and the
    // physics never sees a pooled bill.
    std::unique_ptr<engine::SceneObject> bill = prototype != nullptr
                                                    ? engine::ObjectCloner::Clone(*prototype)
                                                    : std::make_unique<engine::SceneObject>(fallbackName);
    bill->SetActive(false);
    return Object().GetWorld()->Adopt(std::move(bill), holder);
}

// Takes from the front while returns go to the back, so the bill that has waited longest is used
// first. Entries whose bill was destroyed are dropped on the way: with one dead entry ahead of a
// live one, both leave the pool and the live bill is returned.
engine::SceneObject* LevelManager::TakeFirst(Pool& pool) {
    while (!pool.empty()) {
        engine::SceneObject* bill = pool.front().Get();
        pool.pop_front();
        if (bill != nullptr && !bill->IsDestroyed()) {
            return bill;
        }
    }
    return nullptr;
}

bool LevelManager::Holds(const Pool& pool, const engine::SceneObject& bill) {
    return std::any_of(pool.begin(), pool.end(), [&](const auto& entry) { return entry.Get() == &bill; });
}

void LevelManager::CreateMoneyPool() {
    for (int i = 0; i < kMoneyPoolSize; ++i) {
        moneyList_.emplace_back(&MakeBill(moneyTemplate_, moneyParent_, "Money"));
    }
}

void LevelManager::CreateDropMoney() {
    for (int i = 0; i < kDropMoneyPoolSize; ++i) {
        list_collider_money_.emplace_back(
            &MakeBill(collider_money_, holder_collider_money_, "Money_Collider"));
    }
}

// The bill is handed out without being activated, which is left to the caller. One made here for
// an empty pool joins it when returned, so the pool can grow past kMoneyPoolSize.
engine::SceneObject* LevelManager::GetMoney() {
    if (engine::SceneObject* bill = TakeFirst(moneyList_)) {
        return bill;
    }
    return &MakeBill(moneyTemplate_, moneyParent_, "Money");
}

// A second entry for the same bill would let TakeFirst give one object to two users, so a repeated
// return is refused.
void LevelManager::AddMoneyToPool(engine::SceneObject& money) {
    // Pooled bills are inactive, so only an inactive one needs the look through the pool.
    if (!money.ActiveSelf() && Holds(moneyList_, money)) {
        engine::Log::Warning("LevelManager: bill \"" + money.Path() +
                             "\" was returned to the money pool twice; ignored");
        return;
    }
    engine::Transform& transform = money.GetTransform();
    transform.SetPositionAndRotation(engine::Vec3(0.0f), engine::IdentityQuat());
    // A tween left running would go on moving the pooled bill and disturb its next use.
    engine::TweenManager::For(*Object().GetWorld()).KillAll(&transform);
    money.SetActive(false);
    moneyList_.emplace_back(&money);
}

// Clears the motion left from the last use and makes the body dynamic again. The bill is not yet
// listed as lying; ChangeMoneyIndexToLast does that, and Looper reclaims only listed bills.
engine::SceneObject* LevelManager::ColliderMoneyGet() {
    engine::SceneObject* bill = TakeFirst(list_collider_money_);
    if (bill == nullptr) {
        bill = &MakeBill(collider_money_, holder_collider_money_, "Money_Collider");
    }
    if (auto* body = bill->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
        body->SetKinematic(false);
    }
    return bill;
}

void LevelManager::ColliderMoneyGetBack(engine::SceneObject& money) {
    if (!money.ActiveSelf() && Holds(list_collider_money_, money)) {
        engine::Log::Warning("LevelManager: dropped bill \"" + money.Path() +
                             "\" was returned to its pool twice; ignored");
        return;
    }
    money.SetActive(false);
    RemoveLying(money);
    list_collider_money_.emplace_back(&money);
}

void LevelManager::RemoveLying(const engine::SceneObject& bill) {
    std::erase_if(active_collider_money, [&](const auto& entry) { return entry.Get() == &bill; });
}

// Removing before appending keeps one entry per bill and makes this one the newest, so Looper
// reaches it last.
void LevelManager::ChangeMoneyIndexToLast(engine::SceneObject& money) {
    RemoveLying(money);
    active_collider_money.emplace_back(&money);
}

engine::Routine LevelManager::Looper() {
    while (true) {
        co_await engine::WaitSeconds{kCleanUpInterval};
        // Dead entries go first, so that they do not count towards the share and the front entry
        // below can be dereferenced.
        std::erase_if(active_collider_money, [](const auto& entry) {
            const engine::SceneObject* bill = entry.Get();
            return bill == nullptr || bill->IsDestroyed();
        });
        // Integer division takes a fifth, rounded down: 12 lying bills give 2, while 4 or fewer
        // give 0 and are left lying.
        const std::size_t reclaim = active_collider_money.size() / 5;
        for (std::size_t i = 0; i < reclaim && !active_collider_money.empty(); ++i) {
            engine::SceneObject* oldest = active_collider_money.front().Get();
            // Erased before the return, because ColliderMoneyGetBack leaves early for a bill that
            // is already pooled and would keep the entry.
            active_collider_money.erase(active_collider_money.begin());
            ColliderMoneyGetBack(*oldest);
        }
    }
}

}  // namespace stackfort
