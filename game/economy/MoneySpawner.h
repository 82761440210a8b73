#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/InteractableArea.h"
#include "game/economy/MoneyPileGrid.h"
#include "game/islands/IslandGenerator.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace stackfort {

class AreaController;
class CanvasControl;
class HealthCanvasControl;

// An island's money generator, which is also the island's base. While it may produce, it grows
// a bill at its spawn point for moneySpawnRate seconds and flies it into a pile beside it, a
// grid filled layer by layer up to maxStack bills. Each interaction tick at its label hands the
// newest bill of the pile to the carried stack.
//
// Enemies take its hit points (GetDamage). At zero it breaks: the intact model gives way to
// loose pieces that fly apart, smoke rises, production stops and the label asks for the repair
// price, which the player pays bill by bill, "$" then the remaining price. The last bill flies
// the pieces back together and production resumes. The broken flag and the remaining price are
// saved; hit points are not.
//
// Child layout it relies on: 0 the label (CanvasControl and the trigger; the label's second
// child is the pile anchor), 1 the hit-point bar (HealthCanvasControl), 2 the parent of the
// pieces, authored hidden and assembled, 3 free for the model, 4 the smoke effect, 5 the spawn
// point. The object's own mesh renderer is the intact model. Pieces, pile anchor and spawn
// point are scaled uniformly: the flights and the growth keep a bill's or a piece's scale
// uniform. The pieces fly to offsets from the generator's world position, so the generator
// stands unrotated.
class MoneySpawner : public engine::ComponentOf<MoneySpawner>,
                     public InteractableArea,
                     public IslandGenerator {
public:
    static constexpr const char* kTypeName = "MoneySpawner";
    static void Describe(engine::TypeBuilder<MoneySpawner>& t);

    static constexpr int kBaseHp = 5;
    static constexpr float kPieceFlightSeconds = 2.0f;
    // Share of its remaining way and turn a flying piece covers each frame.
    static constexpr float kPieceStep = 0.02f;
    static constexpr float kMaxStartTimer = 2.0f;

    // Seconds per bill, and the growing time of each bill.
    float moneySpawnRate = 2.0f;
    // Pile capacity in bills.
    int maxStack = 0;
    // The island lets it produce; off while broken.
    bool canISpawn = false;
    AreaController* _myArea = nullptr;
    int currentHp = kBaseHp;
    // The full repair price in bills, from the save record at set-up.
    int repairCost = 30;

    // IslandGenerator
    void SetArea(AreaController* area) override { _myArea = area; }
    // Loads the saved state, shows the pile count, restores a broken base, pre-fills the pile
    // of the first island while the tutorial has not begun.
    void SetStart() override;
    void SetProduction(float spawnRate, bool mayProduce, int capacity) override;
    engine::Vec3 GeneratorPosition() const override;

    // InteractableArea: one interaction tick.
    void HandleTriggerStay() override { StartCollecting(); }

    // Hands the newest bill to the carried stack; a broken base gives its pile away first and
    // then takes one bill towards the repair.
    void StartCollecting();
    // Steps the grid cursor back one slot.
    void FinishCollecting() { grid_.StepBack(); }
    // Places the growing bill into the pile.
    void SpawnMoney();
    // The cursor's slot under the pile anchor; the cursor moves on.
    engine::Vec3 GetMoneyPos() { return grid_.TakeSlot(); }
    void GetData();
    // Saves the broken flag and the remaining repair price.
    void SetData();

    // One hit point less; breaks the base at zero. Ignored while broken.
    void GetDamage();
    void BrokenState();
    // The broken look at once, for a base saved as broken.
    void StartBreakBaseVisual();
    // The pieces fly apart.
    void BreakBaseVisual();
    // Books one paid bill towards the repair.
    void FinishPayment();
    void GetRepaired();
    // The pieces fly back; the intact model returns when they land.
    void GetBackTogetherVisual();

    void OnCreate() override;
    void OnUpdate() override;

    bool IsBroken() const { return isBroken_; }
    int RepairCounter() const { return repairCounter_; }
    std::size_t PileCount() const { return stackedMoney_.size(); }
    // The pile's bill at `index` in placement order (the last is the newest).
    engine::SceneObject* PileBill(std::size_t index) const { return stackedMoney_.at(index).Get(); }
    engine::SceneObject* GrowingBill() const { return money_.Get(); }
    float SpawnTimer() const { return spawnTimer_; }
    const MoneyPileGrid& Grid() const { return grid_; }
    CanvasControl* Label() const { return canvas_; }
    engine::SceneObject* PileAnchor() const { return moneyPoser_; }
    engine::SceneObject* SpawnPoint() const { return moneyScalePoser_; }
    engine::SceneObject* Pieces() const { return brokenPart_; }
    engine::SceneObject* Smoke() const { return smokeParticle_; }
    engine::Component* IntactModel() const { return solidPart_; }

private:
    void Produce(float deltaTime);
    void ShowPileCount();
    // Takes the newest bill off the pile and puts it on the carried stack.
    void HandOverNewestBill();
    void ShowBrokenLook();
    // The island's index into the save record's lists, which it makes long enough; -1 (after
    // a logged error) without an island.
    int RecordIndex() const;
    // The broken offsets and turns of the pieces, one per piece; entries missing from the save
    // record come from the default record.
    void CompleteBrokenPieceLists() const;
    // Piece k flies to a world pose over kPieceFlightSeconds; the last piece flying back shows the
    // intact model when it lands.
    void FlyPiece(std::size_t k, engine::Vec3 position, engine::Quat rotation, bool lastBack);
    void ShowIntactModel();

    CanvasControl* canvas_ = nullptr;
    engine::SceneObject* label_ = nullptr;
    HealthCanvasControl* healthCanvas_ = nullptr;
    std::vector<engine::WeakRef<engine::SceneObject>> stackedMoney_;
    engine::SceneObject* moneyPoser_ = nullptr;
    MoneyPileGrid grid_;
    float spawnTimer_ = 1.5f;
    engine::SceneObject* moneyScalePoser_ = nullptr;
    engine::WeakRef<engine::SceneObject> money_;
    engine::TweenHandle growTween_;

    bool isBroken_ = false;
    int repairCounter_ = 0;
    engine::SceneObject* brokenPart_ = nullptr;
    engine::Component* solidPart_ = nullptr;
    std::vector<engine::Vec3> solidPositions_;
    std::vector<engine::Quat> solidRotations_;
    std::vector<engine::TweenHandle> pieceFlights_;
    engine::SceneObject* smokeParticle_ = nullptr;
};

}  // namespace stackfort
