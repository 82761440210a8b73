/*
 * Builds the bot's picture of the game from the live scene. When the environment instance changes,
 * Refresh has Scan search the whole world for pay points, spawners and enemy paths and build the
 * walk grid; later calls only reread what changes, with enemies and drops on a slower beat.
 * payPoints_ and payObjects_ run in parallel, so one index means the same place in both and they
 * must grow together. The questions about defence, islands and the station panel combine these
 * lists with the game's current records.
 */
#include "app/autopilot/PlayView.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/PathCoverage.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/defence/Enemy.h"
#include "game/defence/EnemySpawner.h"
#include "game/defence/Turret.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneyTransfer.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradeArea.h"
#include "game/upgrades/UpgradePanel.h"

namespace stackfort {

namespace {

constexpr const char* kPayTag = "Interactable";
// The station's panel buttons, in the order of its upgrades.
constexpr const char* kStationButtons[] = {"Canvas/UpgradePanel/Sheet/Buttons/Sword",
                                           "Canvas/UpgradePanel/Sheet/Buttons/Speed",
                                           "Canvas/UpgradePanel/Sheet/Buttons/Stack"};
// Half an island's length along the chain, with the shore.
constexpr float kIslandReach = 13.5f;
constexpr double kFoePeriod = 0.2;

// Looks at the object itself first, then up through its parents, and gives the nearest area. Scan
// turns a null result into island 0.
const AreaController* IslandOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* at = &object; at != nullptr; at = at->ParentObject()) {
        if (const auto* area = at->GetComponent<AreaController>()) {
            return area;
        }
    }
    return nullptr;
}

// Counts every true entry, the one for island 0 included; a missing list counts as 0.
int OpenedBridges() {
    const SharedList<bool>& bridges = DataController::gameData.bridgeUnlocked;
    return bridges ? static_cast<int>(std::count(bridges->begin(), bridges->end(), true)) : 0;
}

// The affordable flag matters only while the remote config has the unlock dependency active;
// without a config manager a bridge may take money.
bool BridgeMayTakeMoney() {
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    return remote == nullptr || !remote->islandUnlockDependencyActive ||
           DataController::gameData.bridgeAffordable;
}

// What a search of the scene counts: active objects, and objects not yet in a world.
bool Shown(const engine::SceneObject& object) {
    return !object.IsLive() || object.ActiveInHierarchy();
}
}  // namespace

// Returns false while the environment, the player or the money transfer is absent. The other
// fields then keep their old values, so check the result before reading them. Clearing scene_
// forces a new Scan once all three are back, even if the environment is the same one.
bool PlayView::Refresh(engine::World& world) {
    newScene_ = false;
    if (EnvironmentController::instance == nullptr || Player::instance == nullptr ||
        MoneyTransfer::instance == nullptr) {
        scene_ = nullptr;
        return false;
    }
    if (EnvironmentController::instance != scene_) {
        scene_ = EnvironmentController::instance;
        newScene_ = true;
        Scan(world);
    }
    player_ = Player::instance->GetTransform().Position();
    const MoneyTransfer& stack = *MoneyTransfer::instance;
    carried_ = stack.moneyHolder != nullptr ? static_cast<int>(stack.moneyHolder->Object().ChildCount()) : 0;
    // Read before the pay points, because ReadPayPoint compares station prices with capacity_.
    capacity_ = stack.MaxStack();
    for (std::size_t i = 0; i < payPoints_.size(); ++i) {
        // A point whose object is gone is marked as not alive instead of being removed, so indices
        // into payPoints_ stay good until the next Scan.
        ReadPayPoint(payPoints_[i], payObjects_[i].Get());
    }
    // Enemies and drops move slowly next to a frame: read a few times a second (a dying enemy
    // stays dead long enough to be counted).
    sinceFoes_ += world.GetClock().DeltaTime();
    // A new scene is read at once, so no enemies or drops of the last one linger. Otherwise,
    // counting from 0 at 0.0625 s a frame, three frames reach 0.1875 and return here, and the
    // fourth reaches 0.25 and reads.
    if (sinceFoes_ < kFoePeriod && !newScene_) {
        return true;
    }
    sinceFoes_ = 0.0;
    foes_.clear();
    std::vector<const Enemy*> dead;
    for (const auto& spawner : spawners_) {
        const engine::SceneObject* object = spawner.Get();
        if (object == nullptr || !Shown(*object)) {
            continue;
        }
        // A spawner makes its enemies as its own children: their models need not be searched.
        for (std::size_t i = 0; i < object->ChildCount(); ++i) {
            const engine::SceneObject& child = object->Child(i);
            const Enemy* enemy = Shown(child) ? child.GetComponent<Enemy>() : nullptr;
            if (enemy == nullptr) {
                continue;
            }
            if (enemy->isDead) {
                // A dying enemy stays dead for a few frames while it sinks: count it once.
                dead.push_back(enemy);
                // seenDead_ holds the dead of the read before, so an enemy found dead at several
                // reads in a row adds one kill, at the first of them.
                if (std::find(seenDead_.begin(), seenDead_.end(), enemy) == seenDead_.end()) {
                    kills_ += 1;
                }
            } else if (enemy->Object().ActiveInHierarchy()) {
                const engine::Vec3 at = enemy->GetTransform().Position();
                // The island is -1 for an enemy outside every island's square, for example between
                // two of them.
                foes_.push_back({at, IslandAt(at)});
            }
        }
    }
    // Replaced, not added to: an enemy seen alive at a read drops out and can count again at its
    // next death. The pointers are only compared, never followed, so they may outlive the enemies.
    seenDead_ = std::move(dead);
    drops_.clear();
    // Without a level manager or its holder the list stays empty, as after a read that finds no
    // active bill.
    if (const LevelManager* levels = LevelManager::instance; levels != nullptr && levels->DropMoneyHolder()) {
        const engine::SceneObject& holder = levels->DropMoneyHolder()->Object();
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            const engine::SceneObject& bill = holder.Child(i);
            if (bill.ActiveInHierarchy()) {
                drops_.push_back(bill.GetTransform().Position());
            }
        }
    }
    return true;
}

// Empties the lists before filling them, since indices from the last scene mean nothing in the new
// one; kills_ is left as it is. Tower coverage needs a second pass, because a tower may come up in
// the world's order before the spawners whose paths it reaches.
void PlayView::Scan(engine::World& world) {
    payPoints_.clear();
    payObjects_.clear();
    spawners_.clear();
    paths_.clear();
    islandZ_.clear();
    seenDead_.clear();
    for (const AreaController* area : scene_->_areas) {
        // A null area still takes a place, so later islands keep their index. IslandAt answers
        // with the position in this list while pay points carry area->index, so the two agree only
        // if the areas are listed in index order.
        islandZ_.push_back(area != nullptr ? area->GetTransform().Position().z : 0.0f);
    }
    for (engine::SceneObject* object : world.AllObjects(true)) {
        if (const auto* spawner = object->GetComponent<EnemySpawner>()) {
            spawners_.emplace_back(object);
            EnemyPath path;
            const AreaController* area = IslandOf(*object);
            path.island = area != nullptr ? area->index : 0;
            path.name = object->Path();
            for (const engine::Transform* point : spawner->waypoints) {
                // A null waypoint is left out, which joins its neighbours by a straight stretch.
                if (point != nullptr) {
                    path.points.push_back(point->Position());
                }
            }
            paths_.push_back(std::move(path));
        }
        const engine::SceneObject* owner = object->ParentObject();
        const auto* trigger = object->GetComponent<engine::Collider>();
        // Tested before the tag and left with continue, so a station zone that also has the pay
        // tag is not added a second time.
        if (object->GetComponent<UpgradeArea>() != nullptr && trigger != nullptr) {
            // One pay point for each upgrade the station's panel sells.
            for (int k = 0; k < UpgradePanel::kUpgradeCount; ++k) {
                PayPoint point;
                point.kind = Kind::Station;
                point.slot = k;
                point.path = object->Path();
                // kStationButtons needs an entry for every k below kUpgradeCount, so a new upgrade
                // has to be added there too.
                point.button = kStationButtons[k];
                point.trigger = WalkGrid::ColliderBox(*trigger);
                const AreaController* area = IslandOf(*object);
                point.island = area != nullptr ? area->index : 0;
                payPoints_.push_back(point);
                payObjects_.emplace_back(object);
            }
            continue;
        }
        // The tagged trigger is a child, and the parent holds the component that tells what is
        // being paid for, so an object without a parent cannot be a pay point.
        if (!object->CompareTag(kPayTag) || owner == nullptr || trigger == nullptr || !trigger->IsTrigger()) {
            continue;
        }
        PayPoint point;
        point.path = object->Path();
        point.trigger = WalkGrid::ColliderBox(*trigger);
        const AreaController* area = IslandOf(*object);
        point.island = area != nullptr ? area->index : 0;
        if (const auto* turret = owner->GetComponent<Turret>()) {
            point.kind = Kind::Tower;
            point.slot = turret->myIndex;
        } else if (owner->GetComponent<MoneySpawner>() != nullptr) {
            point.kind = Kind::Generator;
        } else if (owner->GetComponent<Bridge>() != nullptr) {
            point.kind = Kind::Bridge;
        }
        // A tagged trigger whose parent is no tower, generator or bridge is added as well, with
        // the kind a PayPoint starts with.
        payPoints_.push_back(point);
        payObjects_.emplace_back(object);
    }
    // Which paths each tower reaches, from its trigger's radius.
    for (std::size_t i = 0; i < payPoints_.size(); ++i) {
        PayPoint& point = payPoints_[i];
        const engine::SceneObject* object = payObjects_[i].Get();
        const engine::SceneObject* owner = object != nullptr ? object->ParentObject() : nullptr;
        const auto* reach = owner != nullptr ? owner->GetComponent<engine::SphereCollider>() : nullptr;
        if (point.kind != Kind::Tower || reach == nullptr) {
            continue;
        }
        // The circle comes from the collider's box: one from x = 2 to x = 10 gives a radius of 4
        // about x = 6.
        const WalkGrid::Box box = WalkGrid::ColliderBox(*reach);
        const engine::Vec3 centre = (box.min + box.max) * 0.5f;
        const float radius = (box.max.x - box.min.x) * 0.5f;
        for (std::size_t p = 0; p < paths_.size(); ++p) {
            // Only paths of the tower's own island count, even if its circle reaches over to
            // another island. A stretch of exactly kCovering is enough.
            if (paths_[p].island == point.island &&
                PathCoverage::LengthInside(paths_[p].points, centre, radius) >= PathCoverage::kCovering) {
                point.covers.push_back(static_cast<int>(p));
            }
        }
    }
    grid_.Build(world);
}

// Adds up, for each entry of paths_, the levels of the living towers that reach it, as last read
// by Refresh. Towers of level 2 and 3 that both cover path 0, the second also covering path 1,
// give 5 and 3. Other kinds of pay point have an empty `covers` and add nothing.
std::vector<int> PlayView::PathDefence() const {
    std::vector<int> defence(paths_.size(), 0);
    for (const PayPoint& point : payPoints_) {
        for (int path : point.covers) {
            defence[static_cast<std::size_t>(path)] += point.alive ? point.level : 0;
        }
    }
    return defence;
}

// Price and usefulness are reset first, so a point that is gone, or whose component is missing,
// offers nothing to pay. Level, pile and hit points keep their last values in that case.
void PlayView::ReadPayPoint(PayPoint& point, engine::SceneObject* object) const {
    const engine::SceneObject* owner = object != nullptr ? object->ParentObject() : nullptr;
    point.alive = owner != nullptr && object->ActiveInHierarchy();
    point.price = 0;
    point.useful = false;
    if (!point.alive) {
        return;
    }
    switch (point.kind) {
        case Kind::Tower:
            if (const auto* turret = owner->GetComponent<Turret>()) {
                point.level = turret->level;
                // Price 0 stands for nothing to pay: at its maximum a tower has no next level to
                // buy.
                point.price = turret->IsMax() ? 0 : turret->cost;
                point.useful = !turret->IsMax() && IslandOpen(point.island);
            }
            break;
        case Kind::Generator:
            if (const auto* generator = owner->GetComponent<MoneySpawner>()) {
                point.broken = generator->IsBroken();
                point.pile = static_cast<int>(generator->PileCount());
                point.hitPoints = generator->currentHp;
                point.secondsPerBill = generator->moneySpawnRate;
                // Only a broken generator has a price, what is left of its repair counter; a
                // working one is just a place to collect.
                point.price = point.broken ? generator->RepairCounter() : 0;
                point.useful = point.broken;
            }
            break;
        case Kind::Bridge:
            if (const auto* bridge = owner->GetComponent<Bridge>()) {
                point.level = bridge->isUnlocked ? 1 : 0;
                point.price = bridge->isUnlocked ? 0 : bridge->cost;
                // A bridge belongs to the island it leads to, so the one numbered 3 is useful only
                // once island 2 is open. Island 0 needs no bridge, hence the test for more than 0.
                point.useful = !bridge->isUnlocked && BridgeMayTakeMoney() && point.island > 0 &&
                               IslandOpen(point.island - 1);
            }
            break;
        case Kind::Station:
            if (const UpgradePanel* panel = UpgradePanel::instance) {
                const auto k = static_cast<std::size_t>(point.slot);
                // Two caps apply to the level below. With a limit of 2 for each opened bridge and
                // 3 counted, level 5 may still be raised and level 6 may not; with none counted
                // the cap is 0 and nothing is useful.
                point.level = panel->Level(point.slot);
                point.price = panel->Price(point.slot);
                // Sold whole, from the bills carried; capped by its maximum and the bridges opened.
                point.useful = IslandOpen(point.island) && point.level < panel->upgradeMaxLevels.at(k) &&
                               point.level < panel->upgradeIslandLimits.at(k) * OpenedBridges() &&
                               point.price <= capacity_;
                point.paidWhole = true;
            }
            break;
    }
}

// Needs both the sheet showing and a station zone that reports its panel as opened. A zone is
// listed once for each upgrade, so it may be asked several times, with no effect on the answer.
bool PlayView::StationPanelOpen() const {
    const UpgradePanel* panel = UpgradePanel::instance;
    return panel != nullptr && panel->Sheet() != nullptr && panel->Sheet()->ActiveInHierarchy() &&
           std::any_of(payObjects_.begin(), payObjects_.end(), [](const auto& object) {
               const engine::SceneObject* zone = object.Get();
               const auto* area = zone != nullptr ? zone->GetComponent<UpgradeArea>() : nullptr;
               return area != nullptr && area->IsPanelOpened();
           });
}

// Each island is a square reaching 13.5 either way from x = 0 and from its own z. With islands at
// z = 0 and 40, a point on the centre line at z = 13 is on island 0, at 27 on island 1, and at 20
// on none, which gives -1. Where squares overlap, the lower index wins.
int PlayView::IslandAt(engine::Vec3 position) const {
    for (std::size_t i = 0; i < islandZ_.size(); ++i) {
        if (std::abs(position.z - islandZ_[i]) <= kIslandReach && std::abs(position.x) <= kIslandReach) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Island 0 is open even when the list is missing. For the others a missing list, a negative number
// or one past the end means closed, so callers may pass -1 from IslandAt.
bool PlayView::IslandOpen(int island) const {
    if (island == 0) {
        return true;
    }
    // The record counts bridges by the island they lead to; island 0's entry is always open.
    const SharedList<bool>& unlocked = DataController::gameData.bridgeUnlocked;
    return unlocked && island > 0 && static_cast<std::size_t>(island) < unlocked->size() &&
           (*unlocked)[static_cast<std::size_t>(island)];
}

}  // namespace stackfort
