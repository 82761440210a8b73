#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/autopilot/WalkGrid.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace stackfort {

class AreaController;
class Bridge;
class Enemy;
class EnemySpawner;
class EnvironmentController;
class MoneySpawner;
class Turret;

// What the autopilot sees of the running game, read and never written: the islands with their
// pay points (tower slots, generators, bridges, other stations), the enemies, the character and
// its column of bills. Pay points are found once per scene, by the "Interactable" tag of their
// triggers; their prices and states are read fresh on every Refresh.
class PlayView {
public:
    enum class Kind { Tower, Generator, Bridge, Station };

    struct PayPoint {
        Kind kind = Kind::Station;
        int island = 0;
        // Index among its island's slots, for towers.
        int slot = 0;
        std::string path;
        // For a station: the panel's button that buys it.
        std::string button;
        // The trigger to stand in, on the ground.
        WalkGrid::Box trigger;
        // Read on Refresh: what is left to pay (0: nothing to pay now), whether paying it
        // does anything useful, and for generators what they hold.
        int price = 0;
        bool useful = false;
        int level = 0;
        bool broken = false;
        int pile = 0;
        // For generators: seconds per bill while it works.
        float secondsPerBill = 0.0f;
        int hitPoints = 0;
        bool alive = false;
        // Whether the price is paid at once (a station's) rather than bill by bill.
        bool paidWhole = false;
        // For towers: the enemy paths (indices into Paths()) its trigger reaches.
        std::vector<int> covers;
    };

    // An island's enemy path, from its spawner's waypoints.
    struct EnemyPath {
        int island = 0;
        std::string name;
        std::vector<engine::Vec3> points;
    };

    struct Foe {
        engine::Vec3 position;
        int island = 0;
    };

    // Whether a game scene with a character is up; rescans when the scene changed.
    bool Refresh(engine::World& world);
    bool NewScene() const { return newScene_; }

    engine::Vec3 Player() const { return player_; }
    int Carried() const { return carried_; }
    int Capacity() const { return capacity_; }
    const std::vector<PayPoint>& PayPoints() const { return payPoints_; }
    const std::vector<Foe>& Foes() const { return foes_; }
    const std::vector<EnemyPath>& Paths() const { return paths_; }
    // The summed levels of the built towers that reach each path (by index into Paths()).
    std::vector<int> PathDefence() const;
    // Bills lying on the ground, picked up by walking into them.
    const std::vector<engine::Vec3>& Drops() const { return drops_; }
    // Enemies seen to die since the scene came up.
    int Kills() const { return kills_; }
    int IslandCount() const { return static_cast<int>(islandZ_.size()); }
    // The island whose ground holds a position, or -1 (on a bridge, or off the islands).
    int IslandAt(engine::Vec3 position) const;
    bool IslandOpen(int island) const;
    // Whether the station's panel is up, so that its buttons take taps.
    bool StationPanelOpen() const;
    const WalkGrid& Grid() const { return grid_; }
    // Builds the walk grid again (a bridge opened, a barrier fell).
    void RebuildGrid(engine::World& world) { grid_.Build(world); }

private:
    void Scan(engine::World& world);
    void ReadPayPoint(PayPoint& point, engine::SceneObject* object) const;

    const EnvironmentController* scene_ = nullptr;
    bool newScene_ = false;
    std::vector<PayPoint> payPoints_;
    std::vector<EnemyPath> paths_;
    std::vector<engine::WeakRef<engine::SceneObject>> payObjects_;
    std::vector<engine::WeakRef<engine::SceneObject>> spawners_;
    std::vector<float> islandZ_;
    std::vector<Foe> foes_;
    std::vector<const Enemy*> seenDead_;
    std::vector<engine::Vec3> drops_;
    int kills_ = 0;
    double sinceFoes_ = 0.0;
    WalkGrid grid_;
    engine::Vec3 player_{0.0f};
    int carried_ = 0;
    int capacity_ = 0;
};

}  // namespace stackfort
