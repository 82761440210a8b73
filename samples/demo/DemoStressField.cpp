/*
 * Fills a field with copies of prototypes to put load on the engine, then keeps a volley of
 * projectiles running. OnStart cleans up the counts and calls the builders in a fixed order, all
 * of which place copies through Spawn and share its limit. On the way they collect label spots,
 * shooters and walkers; BuildLabels and BuildVolley use these lists and must therefore come after
 * the builders that fill them. OnUpdate only advances the volley.
 */
#include "samples/demo/DemoStressField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "samples/demo/DemoPatrol.h"

namespace samples {

namespace {
// A bill's height in its stack; the prototype is expected about this thin.
constexpr float kBillStep = 0.13f;
// Limits each single count as well as the sum of copies that Spawn makes.
constexpr int kMaxCopies = 20000;

// The holder's children in turn.
const engine::SceneObject& KindOf(const engine::SceneObject& holder, int index) {
    // The holder must have a child, or the remainder would divide by zero; OnStart checks this
    // before it calls the builders.
    return holder.Child(static_cast<std::size_t>(index) % holder.ChildCount());
}

float LaneX(int lane, int lanes, float halfWidth) {
    // The middle of a lane: three lanes on a half width of 6 give -4, 0 and 4.
    return -halfWidth + (2.0f * halfWidth) * (static_cast<float>(lane) + 0.5f) / static_cast<float>(lanes);
}
}  // namespace

void DemoStressField::Describe(engine::TypeBuilder<DemoStressField>& t) {
    t.Field("bill", &DemoStressField::bill);
    t.Field("enemyKinds", &DemoStressField::enemyKinds);
    t.Field("towerKinds", &DemoStressField::towerKinds);
    t.Field("projectileKinds", &DemoStressField::projectileKinds);
    t.Field("projectiles", &DemoStressField::projectiles);
    t.Field("shotInterval", &DemoStressField::shotInterval);
    t.Field("projectileSpeed", &DemoStressField::projectileSpeed);
    t.Field("muzzleHeight", &DemoStressField::muzzleHeight);
    t.Field("label", &DemoStressField::label);
    t.Field("labels", &DemoStressField::labels);
    t.Field("billStacks", &DemoStressField::billStacks);
    t.Field("billsPerStack", &DemoStressField::billsPerStack);
    t.Field("billPiles", &DemoStressField::billPiles);
    t.Field("billsPerPile", &DemoStressField::billsPerPile);
    t.Field("towers", &DemoStressField::towers);
    t.Field("enemies", &DemoStressField::enemies);
    t.Field("lanes", &DemoStressField::lanes);
    t.Field("enemySpeed", &DemoStressField::enemySpeed);
    t.Field("fieldHalfWidth", &DemoStressField::fieldHalfWidth);
    t.Field("fieldLength", &DemoStressField::fieldLength);
}

// Places one active copy under this object, in local coordinates, and gives nullptr once the limit
// is reached. Builders that run later are the first to go short.
engine::SceneObject* DemoStressField::Spawn(const engine::SceneObject& prototype, engine::Vec3 position,
                                            float yawDegrees) {
    if (spawned_ >= kMaxCopies) {
        return nullptr;
    }
    engine::SceneObject& copy = Object().GetWorld()->Instantiate(prototype, &GetTransform());
    copy.GetTransform().SetLocalPosition(position);
    // The yaw is multiplied from the left, so it turns the copy about the parent's y axis after
    // the prototype's own rotation. With a yaw of 0 that rotation stays as it is.
    copy.GetTransform().SetLocalRotation(engine::EulerToQuat(engine::Vec3(0.0f, yawDegrees, 0.0f)) *
                                         prototype.GetTransform().LocalRotation());
    // Makes the copy active even if its prototype is kept inactive.
    copy.SetActive(true);
    ++spawned_;
    return &copy;
}

void DemoStressField::OnStart() {
    const std::string where = "DemoStressField on '" + Object().Path() + "': ";
    // Writes the limited values back to the fields: a negative count becomes 0, and the limit
    // keeps the sums in the builders small.
    for (int* count :
         {&billStacks, &billsPerStack, &billPiles, &billsPerPile, &towers, &enemies, &labels, &projectiles}) {
        *count = std::clamp(*count, 0, kMaxCopies);
    }
    // Lane positions divide by this number, so it must be at least 1.
    lanes = std::max(lanes, 1);
    const bool anyTowerKind = towerKinds != nullptr && towerKinds->ChildCount() > 0;
    const bool anyEnemyKind = enemyKinds != nullptr && enemyKinds->ChildCount() > 0;
    const bool anyProjectileKind = projectileKinds != nullptr && projectileKinds->ChildCount() > 0;
    if (bill == nullptr || !anyTowerKind || !anyEnemyKind || !anyProjectileKind) {
        engine::Log::Error(
            where +
            "needs the bill prototype and towerKinds, enemyKinds and projectileKinds with at least "
            "one child each; building only what it has");
    }
    // Bills come first, so the spots of the piles stand before those of the towers in labelSpots_.
    if (bill != nullptr) {
        BuildBills();
    }
    if (anyTowerKind) {
        BuildTowers();
    }
    if (anyEnemyKind) {
        BuildEnemies();
    }
    if (label != nullptr) {
        BuildLabels();
    }
    // Last, because the volley is set up with the shooters from BuildTowers and the walkers from
    // BuildEnemies.
    if (anyProjectileKind) {
        BuildVolley();
    }
    engine::Log::Info(where + "built " + std::to_string(spawned_) + " objects");
}

void DemoStressField::OnUpdate() {
    volley_.Update(engine::Clock::Current().DeltaTime());
}

void DemoStressField::BuildBills() {
    // Stacks in two rows along the near edge, like columns carried on a back.
    const int perRow = std::max(1, (billStacks + 1) / 2);
    for (int s = 0; s < billStacks; ++s) {
        // Five stacks give three per row: stacks 0 to 2 stand in row 0 and stacks 3 and 4 in row
        // 1, which lies 1.2 further out.
        const int row = s / perRow;
        const int column = s % perRow;
        const float x = -fieldHalfWidth + (2.0f * fieldHalfWidth) * (static_cast<float>(column) + 0.5f) /
                                              static_cast<float>(perRow);
        const float z = -1.5f - 1.2f * static_cast<float>(row);
        for (int b = 0; b < billsPerStack; ++b) {
            // Half a step up for the first bill and a full step for each one after it: 0.065,
            // 0.195 and so on. The small random turn keeps the stack from looking like one block.
            Spawn(*bill, engine::Vec3(x, kBillStep * (static_cast<float>(b) + 0.5f), z),
                  engine::Random::Range(-6.0f, 6.0f));
        }
    }
    // Loose piles around the field: bills dropped in layers within a small circle.
    for (int p = 0; p < billPiles; ++p) {
        const engine::Vec3 centre(engine::Random::Range(-fieldHalfWidth * 0.8f, fieldHalfWidth * 0.8f), 0.0f,
                                  engine::Random::Range(1.0f, fieldLength * 0.9f));
        // Noted even when the limit leaves the pile without bills.
        labelSpots_.push_back(centre + engine::Vec3(0.0f, 1.6f, 0.0f));
        for (int b = 0; b < billsPerPile; ++b) {
            const float angle = engine::Random::Range(0.0f, 6.2831853f);
            // The square root spreads the bills evenly over the circle's area; a plain random
            // radius would crowd them at the centre. A draw of 0.25 gives 0.45.
            const float radius = 0.9f * std::sqrt(engine::Random::Value());
            // Whole-number division puts six bills in a layer: bill 7 is in layer 1, at a height
            // of 0.195.
            const float layer = static_cast<float>(b / 6);
            Spawn(*bill,
                  centre + engine::Vec3(radius * std::cos(angle), kBillStep * (layer + 0.5f),
                                        radius * std::sin(angle)),
                  engine::Random::Range(0.0f, 180.0f));
        }
    }
}

void DemoStressField::BuildTowers() {
    // Columns between and beside the lanes, rows along the field.
    const int columns = lanes + 1;
    // Rounded up so that a partly filled row counts: 10 towers in 4 columns need 3 rows.
    const int rows = std::max(1, (towers + columns - 1) / columns);
    for (int t = 0; t < towers; ++t) {
        const int column = t % columns;
        const int row = t / columns;
        // Columns run from edge to edge: three lanes on a half width of 6 give -6, -2, 2 and 6,
        // which lie between the lane middles.
        const float x = -fieldHalfWidth +
                        (2.0f * fieldHalfWidth) * static_cast<float>(column) / static_cast<float>(lanes);
        const float z = fieldLength * (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
        // Turned to face the near edge, where the camera is.
        if (Spawn(KindOf(*towerKinds, t), engine::Vec3(x, 0.0f, z), 180.0f) != nullptr) {
            // The same remainder as in KindOf, so the number matches the prototype that was
            // copied. BuildVolley later turns it into a pool number.
            const auto kind = static_cast<std::size_t>(t) % towerKinds->ChildCount();
            // Adds only this object's position to the local spot, so the muzzle sits over its
            // tower as long as the field is neither turned nor scaled.
            shooters_.push_back({GetTransform().Position() + engine::Vec3(x, muzzleHeight, z), kind});
        }
        labelSpots_.push_back(engine::Vec3(x, 3.6f, z));
    }
}

void DemoStressField::BuildEnemies() {
    for (int e = 0; e < enemies; ++e) {
        const int lane = e % lanes;
        // Enemies are dealt to the lanes in turn; the random shift keeps them from walking in one
        // exact line.
        const float x = LaneX(lane, lanes, fieldHalfWidth) + engine::Random::Range(-0.7f, 0.7f);
        const float z = engine::Random::Range(0.5f, fieldLength);
        engine::SceneObject* walker = Spawn(KindOf(*enemyKinds, e), engine::Vec3(x, 0.0f, z), 180.0f);
        if (walker == nullptr) {
            // The limit does not free up again, so further tries would fail as well.
            return;
        }
        walkers_.push_back(walker);
        auto& patrol = walker->AddComponent<DemoPatrol>();
        // The path points are the local spots moved by the field's position, which matches the
        // walker's place while the field is unturned and unscaled.
        const engine::Vec3 origin = GetTransform().Position();
        // The path starts where the walker stands, so that the lanes stay evenly filled.
        patrol.points = {origin + engine::Vec3(x, 0.0f, z), origin + engine::Vec3(x, 0.0f, fieldLength),
                         origin + engine::Vec3(x, 0.0f, 0.5f)};
        // Up to a fifth slower or faster, so that walkers in a lane spread out over time.
        patrol.speed = enemySpeed * engine::Random::Range(0.8f, 1.2f);
    }
}

void DemoStressField::BuildVolley() {
    const std::size_t kinds = projectileKinds->ChildCount();
    // Rounded up, so the total can exceed the wish: 10 projectiles of 3 kinds give 4 each, 12 in
    // all.
    const int perKind = (projectiles + static_cast<int>(kinds) - 1) / static_cast<int>(kinds);
    std::vector<std::vector<engine::SceneObject*>> pools(kinds);
    for (std::size_t k = 0; k < kinds; ++k) {
        for (int p = 0; p < perKind; ++p) {
            engine::SceneObject* shot = Spawn(projectileKinds->Child(k), engine::Vec3(0.0f), 0.0f);
            if (shot == nullptr) {
                // Leaves only this kind's loop; the pools of later kinds then stay empty, since
                // Spawn has reached its limit.
                break;
            }
            // Spawn switches copies on, but a shot starts out inactive in its pool.
            shot->SetActive(false);
            pools[k].push_back(shot);
        }
    }
    // A tower's kind picks its projectiles' pool.
    for (StressVolley::Shooter& shooter : shooters_) {
        // There may be more tower kinds than projectile kinds: with 3 pools, tower kind 4 uses
        // pool 1.
        shooter.pool %= kinds;
    }
    StressVolley::Settings settings;
    settings.shotInterval = shotInterval;
    settings.projectileSpeed = projectileSpeed;
    // The pools are moved from here and must not be used afterwards.
    volley_.Setup(shooters_, walkers_, std::move(pools), settings);
}

void DemoStressField::BuildLabels() {
    // Towers first, then piles: the spots were noted as they were built. The label keeps the
    // prototype's rotation, which faces the scene's camera.
    for (int i = 0; i < labels && !labelSpots_.empty(); ++i) {
        // Starts over at the first spot when there are more labels than spots.
        const engine::Vec3 spot = labelSpots_[static_cast<std::size_t>(i) % labelSpots_.size()];
        // Each further round sits 1.2 higher, so labels on one spot do not overlap: with 5 spots,
        // label 7 goes to spot 2, raised by 1.2.
        const float lift = static_cast<float>(static_cast<std::size_t>(i) / labelSpots_.size()) * 1.2f;
        Spawn(*label, spot + engine::Vec3(0.0f, lift, 0.0f), 0.0f);
    }
}

}  // namespace samples
