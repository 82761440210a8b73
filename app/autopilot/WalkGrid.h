#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace stackfort {

// Walkable ground as a grid over the world's static colliders: a cell is walkable when a ground
// collider's top lies under it and no solid collider stands in the character's way there (grown
// by the character's radius). Paths are found with A* over the cells and straightened where the
// line between two points stays on walkable cells.
class WalkGrid {
public:
    struct Box {
        engine::Vec3 min;
        engine::Vec3 max;
    };

    static constexpr float kCell = 0.5f;
    // The character's capsule radius and a little room, so paths keep clear of walls.
    static constexpr float kClearance = 0.5f;

    // Reads every enabled, solid collider without a rigidbody (the world's fixed shapes) from the
    // world's physics; a world without physics has none.
    void Build(const engine::World& world);
    // The same from boxes, for tests.
    void Build(const std::vector<Box>& solids);

    bool Walkable(engine::Vec3 point) const;
    // The walkable cell centre nearest to `point` within `reach`, preferring ones inside `within`.
    std::optional<engine::Vec3> NearestWalkable(engine::Vec3 point, float reach,
                                                const Box* within = nullptr) const;
    // Waypoints from `from` to `to` (the last is `to`), or empty when no walkable way joins them.
    std::vector<engine::Vec3> Path(engine::Vec3 from, engine::Vec3 to) const;
    // The same, keeping the character's body out of the ground under the `avoid` boxes (pay
    // points it does not mean to pay into) where another way exists. A box that holds `from` or
    // `to` is not avoided; when only a way through the boxes joins the two, that way is taken.
    std::vector<engine::Vec3> Path(engine::Vec3 from, engine::Vec3 to, const std::vector<Box>& avoid) const;
    std::size_t WalkableCount() const;

    // Whether the character standing at `point` reaches into the box on the ground.
    static bool Touches(const Box& box, engine::Vec3 point);
    // A world box of a collider, its rotation and scale applied.
    static Box ColliderBox(const engine::Collider& collider);

private:
    int CellX(float x) const;
    int CellZ(float z) const;
    engine::Vec3 CellCentre(int x, int z) const;
    bool Open(int x, int z) const;
    bool LineOpen(engine::Vec3 a, engine::Vec3 b) const;
    std::optional<int> CellOf(engine::Vec3 point) const;

    float originX_ = 0.0f;
    float originZ_ = 0.0f;
    int width_ = 0;
    int depth_ = 0;
    std::vector<std::uint8_t> open_;
};

}  // namespace stackfort
