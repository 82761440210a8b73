/*
 * Turns collider boxes into a flat grid of open and closed cells and finds walking routes over it.
 * Build sizes the grid from the ground boxes, opens the cells they cover, then closes those that
 * obstacles block. Lookups by position go through Open, which treats whatever lies outside the
 * grid as closed. Height only decides whether a box is ground, an obstacle or neither. Path
 * searches cell by cell with A* and then uses LineOpen to drop needless turns. The grid is a
 * snapshot, so scene changes show only after another Build.
 */
#include "app/autopilot/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace stackfort {

namespace {

// A ground top sits at the character's feet; a solid shape is in the way when it overlaps the
// height of the character's body above them.
constexpr float kGroundTopLow = -0.3f;
constexpr float kGroundTopHigh = 0.3f;
constexpr float kBodyLow = 0.2f;
constexpr float kBodyHigh = 1.6f;

bool IsGround(const WalkGrid::Box& box) {
    return box.max.y >= kGroundTopLow && box.max.y <= kGroundTopHigh;
}

// Ground is ruled out first because the two ranges overlap: a slab with its top at 0.25 reaches
// above kBodyLow, yet must stay walkable. A beam whose underside is at 1.6 or higher can be walked
// under.
bool InTheWay(const WalkGrid::Box& box) {
    return !IsGround(box) && box.min.y < kBodyHigh && box.max.y > kBodyLow;
}

}  // namespace

bool WalkGrid::Touches(const Box& box, engine::Vec3 point) {
    return point.x >= box.min.x - kClearance && point.x <= box.max.x + kClearance &&
           point.z >= box.min.z - kClearance && point.z <= box.max.z + kClearance;
}

WalkGrid::Box WalkGrid::ColliderBox(const engine::Collider& collider) {
    const engine::Transform& transform = collider.Object().GetTransform();
    const engine::Vec3 scale = transform.LossyScale();
    const engine::ColliderShape shape = collider.WorldShape(glm::abs(scale));
    engine::Vec3 half{shape.radius};
    if (shape.kind == engine::ColliderShape::Kind::Box) {
        half = shape.halfExtents;
    } else if (shape.kind == engine::ColliderShape::Kind::Capsule && shape.axis >= 0 && shape.axis <= 2) {
        half[shape.axis] = std::max(shape.radius, shape.height * 0.5f);
    }
    const engine::Quat rotation = transform.Rotation();
    // The centre takes the signed scale, so that mirroring an object moves it to the other side;
    // the sizes above take the absolute scale.
    const engine::Vec3 centre = transform.Position() + rotation * (collider.Center() * scale);
    const glm::mat3 turn = glm::mat3_cast(rotation);
    engine::Vec3 extent{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // Each turned axis adds its absolute share to the world axes. Half sizes of 2 in x and 1
        // in z, turned 45 degrees about y, give (2 + 1) * 0.707 = 2.12 in both.
        extent += glm::abs(turn[axis]) * half[axis];
    }
    return {centre - extent, centre + extent};
}

void WalkGrid::Build(const engine::World& world) {
    // The colliders the physics world holds are the enabled ones on active objects, without a
    // walk through every object. The grid does not depend on their order.
    std::vector<Box> solids;
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(&world)) {
        for (const engine::Collider* collider : physics->Colliders()) {
            // Triggers don't block the way, and a collider with a rigidbody may move, so neither
            // belongs in a fixed grid.
            if (!collider->IsTrigger() && collider->AttachedRigidbody() == nullptr) {
                solids.push_back(ColliderBox(*collider));
            }
        }
    }
    Build(solids);
}

void WalkGrid::Build(const std::vector<Box>& solids) {
    float minX = std::numeric_limits<float>::max();
    float minZ = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxZ = maxX;
    for (const Box& box : solids) {
        if (IsGround(box)) {
            minX = std::min(minX, box.min.x);
            minZ = std::min(minZ, box.min.z);
            maxX = std::max(maxX, box.max.x);
            maxZ = std::max(maxZ, box.max.z);
        }
    }
    // The limits start out reversed and stay so when no box is ground. A size of 0 then makes Open
    // false everywhere.
    if (minX > maxX) {
        width_ = depth_ = 0;
        open_.clear();
        return;
    }
    originX_ = minX;
    originZ_ = minZ;
    width_ = static_cast<int>(std::ceil((maxX - minX) / kCell));
    depth_ = static_cast<int>(std::ceil((maxZ - minZ) / kCell));
    open_.assign(static_cast<std::size_t>(width_) * depth_, 0);
    // Ground first, then everything in the way taken out again.
    const auto paint = [&](const Box& box, float grow, std::uint8_t value) {
        // The half-cell shift picks the cells whose centre the box covers. With a cell size of 0.5
        // and the origin at 0, a box from 0.3 to 1.4 gives cells 1 and 2, centred at 0.75 and
        // 1.25. The clamps cut off what hangs over the grid's edge.
        const int x0 = std::max(0, CellX(box.min.x - grow + kCell * 0.5f));
        const int x1 = std::min(width_ - 1, CellX(box.max.x + grow - kCell * 0.5f));
        const int z0 = std::max(0, CellZ(box.min.z - grow + kCell * 0.5f));
        const int z1 = std::min(depth_ - 1, CellZ(box.max.z + grow - kCell * 0.5f));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                open_[static_cast<std::size_t>(z) * width_ + x] = value;
            }
        }
    };
    for (const Box& box : solids) {
        if (IsGround(box)) {
            // Not inset: where two grounds meet (an island and a bridge's deck) they must join.
            paint(box, 0.0f, 1);
        }
    }
    // Obstacles are grown by the clearance to leave room for the character's body. Painted before
    // the ground, they would be opened again by it.
    for (const Box& box : solids) {
        if (InTheWay(box)) {
            paint(box, kClearance, 0);
        }
    }
}

// Floor matters left of the origin: -0.2 cells must give -1, where a plain cast would give 0, a
// cell inside the grid.
int WalkGrid::CellX(float x) const {
    return static_cast<int>(std::floor((x - originX_) / kCell));
}

int WalkGrid::CellZ(float z) const {
    return static_cast<int>(std::floor((z - originZ_) / kCell));
}

engine::Vec3 WalkGrid::CellCentre(int x, int z) const {
    return {originX_ + (static_cast<float>(x) + 0.5f) * kCell, 0.0f,
            originZ_ + (static_cast<float>(z) + 0.5f) * kCell};
}

bool WalkGrid::Open(int x, int z) const {
    return x >= 0 && z >= 0 && x < width_ && z < depth_ &&
           open_[static_cast<std::size_t>(z) * width_ + x] != 0;
}

// Packs the cell as z * width_ + x, which Path takes apart with % and /: at a width of 10, x 3 and
// z 2 give 23.
std::optional<int> WalkGrid::CellOf(engine::Vec3 point) const {
    const int x = CellX(point.x);
    const int z = CellZ(point.z);
    if (!Open(x, z)) {
        return std::nullopt;
    }
    return z * width_ + x;
}

bool WalkGrid::Walkable(engine::Vec3 point) const {
    return CellOf(point).has_value();
}

std::size_t WalkGrid::WalkableCount() const {
    return static_cast<std::size_t>(std::count(open_.begin(), open_.end(), std::uint8_t{1}));
}

std::optional<engine::Vec3> WalkGrid::NearestWalkable(engine::Vec3 point, float reach,
                                                      const Box* within) const {
    const int radius = static_cast<int>(std::ceil(reach / kCell));
    const int cx = CellX(point.x);
    const int cz = CellZ(point.z);
    std::optional<engine::Vec3> best;
    float bestScore = std::numeric_limits<float>::max();
    for (int z = cz - radius; z <= cz + radius; ++z) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (!Open(x, z)) {
                continue;
            }
            const engine::Vec3 centre = CellCentre(x, z);
            const float distance = std::hypot(centre.x - point.x, centre.z - point.z);
            if (distance > reach) {
                continue;
            }
            const bool inside = within != nullptr && centre.x > within->min.x && centre.x < within->max.x &&
                                centre.z > within->min.z && centre.z < within->max.z;
            // A cell inside the wanted box beats every cell outside it.
            const float score = distance - (inside ? 1000.0f : 0.0f);
            // An inside cell 3 away scores -997 and beats an outside one at 0.5, which holds as
            // long as reach stays below 1000. On equal scores the first cell found is kept.
            if (score < bestScore) {
                bestScore = score;
                best = centre;
            }
        }
    }
    return best;
}

bool WalkGrid::LineOpen(engine::Vec3 a, engine::Vec3 b) const {
    // Every cell the segment passes through, corners included (a grid walk, not samples, so a
    // straightened path never clips the corner of a closed cell).
    int x = CellX(a.x);
    int z = CellZ(a.z);
    const int endX = CellX(b.x);
    const int endZ = CellZ(b.z);
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const int stepX = dx > 0 ? 1 : -1;
    const int stepZ = dz > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // The delta and next values are fractions of the segment, 0 at a and 1 at b. With a cell size
    // of 0.5 and a dx of 2, an x border comes every 0.25. An axis without movement gets infinity,
    // so the other one is stepped.
    const float deltaX = dx != 0.0f ? kCell / std::abs(dx) : inf;
    const float deltaZ = dz != 0.0f ? kCell / std::abs(dz) : inf;
    const float edgeX = originX_ + static_cast<float>(x + (stepX > 0 ? 1 : 0)) * kCell;
    const float edgeZ = originZ_ + static_cast<float>(z + (stepZ > 0 ? 1 : 0)) * kCell;
    float nextX = dx != 0.0f ? (edgeX - a.x) / dx : inf;
    float nextZ = dz != 0.0f ? (edgeZ - a.z) / dz : inf;
    // Each step crosses a border towards the end cell, so the cell distance bounds their number;
    // the extra 2 leaves room for rounding.
    const int limit = std::abs(endX - x) + std::abs(endZ - z) + 2;
    for (int step = 0; step <= limit; ++step) {
        if (!Open(x, z)) {
            return false;
        }
        if (x == endX && z == endZ) {
            return true;
        }
        if (std::abs(nextX - nextZ) < 1e-6f) {
            // Through a corner: both cells beside it must be open too.
            if (!Open(x + stepX, z) || !Open(x, z + stepZ)) {
                return false;
            }
            x += stepX;
            z += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
        } else if (nextX < nextZ) {
            x += stepX;
            nextX += deltaX;
        } else {
            z += stepZ;
            nextZ += deltaZ;
        }
    }
    return Open(x, z);
}

std::vector<engine::Vec3> WalkGrid::Path(engine::Vec3 from, engine::Vec3 to,
                                         const std::vector<Box>& avoid) const {
    WalkGrid around = *this;
    bool closed = false;
    for (const Box& box : avoid) {
        // A box that holds either end is left open, since closing it would leave the search
        // without a start or a goal.
        if (Touches(box, from) || Touches(box, to)) {
            continue;
        }
        // The character touches a box once its body does: grown by its radius.
        const int lowX = std::max(CellX(box.min.x - kClearance), 0);
        const int highX = std::min(CellX(box.max.x + kClearance), width_ - 1);
        const int lowZ = std::max(CellZ(box.min.z - kClearance), 0);
        const int highZ = std::min(CellZ(box.max.z + kClearance), depth_ - 1);
        for (int z = lowZ; z <= highZ; ++z) {
            for (int x = lowX; x <= highX; ++x) {
                std::uint8_t& cell = around.open_[static_cast<std::size_t>(z) * width_ + x];
                closed = closed || cell != 0;
                cell = 0;
            }
        }
    }
    // Avoiding is a preference: with no way around, the route may cross the boxes. If no open cell
    // was closed, the copy equals the grid and searching it would be wasted work.
    if (closed) {
        if (std::vector<engine::Vec3> path = around.Path(from, to); !path.empty()) {
            return path;
        }
    }
    return Path(from, to);
}

// The result leaves out from and ends with to. It is empty when either end is off open ground or
// no route exists, so callers must test for that.
std::vector<engine::Vec3> WalkGrid::Path(engine::Vec3 from, engine::Vec3 to) const {
    const auto start = CellOf(from);
    const auto goal = CellOf(to);
    if (!start || !goal) {
        return {};
    }
    // Also settles the case of both ends in one cell, so the code below can count on at least one
    // step.
    if (LineOpen(from, to)) {
        return {to};
    }
    const std::size_t cells = open_.size();
    std::vector<float> cost(cells, std::numeric_limits<float>::max());
    std::vector<int> came(cells, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    const int gx = *goal % width_;
    const int gz = *goal / width_;
    // The cost if nothing were in the way: 3 cells by 5 gives 5 + 0.414 * 3 = 6.24. It does not
    // exceed the real cost, so once the goal is taken from the queue its route is a shortest one
    // on the grid.
    const auto estimate = [&](int x, int z) {
        const float dx = static_cast<float>(std::abs(x - gx));
        const float dz = static_cast<float>(std::abs(z - gz));
        return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
    };
    cost[*start] = 0.0f;
    frontier.push({estimate(*start % width_, *start / width_), *start});
    while (!frontier.empty()) {
        const auto [priority, cell] = frontier.top();
        frontier.pop();
        if (cell == *goal) {
            break;
        }
        const int x = cell % width_;
        const int z = cell / width_;
        // A cell reached again more cheaply is pushed a second time while its old entry stays
        // queued. The old one shows a higher cost and is skipped; the small margin absorbs
        // rounding.
        if (priority - estimate(x, z) > cost[cell] + 1e-4f) {
            continue;
        }
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                // No corner cutting: a diagonal step needs both side cells open.
                if ((dx == 0 && dz == 0) || !Open(x + dx, z + dz) ||
                    (dx != 0 && dz != 0 && (!Open(x + dx, z) || !Open(x, z + dz)))) {
                    continue;
                }
                const int next = (z + dz) * width_ + x + dx;
                const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.0f;
                if (cost[cell] + step < cost[next]) {
                    cost[next] = cost[cell] + step;
                    came[next] = cell;
                    frontier.push({cost[next] + estimate(x + dx, z + dz), next});
                }
            }
        }
    }
    if (came[*goal] < 0) {
        return {};
    }
    std::vector<engine::Vec3> cellsOnTheWay;
    for (int cell = *goal; cell != *start; cell = came[cell]) {
        cellsOnTheWay.push_back(CellCentre(cell % width_, cell / width_));
    }
    std::reverse(cellsOnTheWay.begin(), cellsOnTheWay.end());
    // The list ends at the goal cell's centre, which gives way to the exact target.
    cellsOnTheWay.back() = to;
    // Straighten: from each point, keep going while the next cell is still in plain sight.
    std::vector<engine::Vec3> path;
    engine::Vec3 at = from;
    for (std::size_t i = 0; i < cellsOnTheWay.size(); ++i) {
        const bool last = i + 1 == cellsOnTheWay.size();
        // A cell is kept only when the one after it can't be seen from the last kept point: if
        // cell 4 is in view and cell 5 is not, the route turns at 4.
        if (last || !LineOpen(at, cellsOnTheWay[i + 1])) {
            path.push_back(cellsOnTheWay[i]);
            at = cellsOnTheWay[i];
        }
    }
    return path;
}

}  // namespace stackfort
