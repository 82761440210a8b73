/*
 * Runs a generator as a cycle of producing, breaking and being repaired. Each frame may grow one
 * bill, which then moves into the pile; each interaction tick moves one bill, either from the pile
 * to the carried stack or from the stack into the repair. The broken flag decides between these,
 * and the flag and the remaining price are saved whenever they change. The island and the capacity
 * have to be set before the set-up, which reads the record through the island's index and prints
 * the capacity. Pile and grid cursor must change together, one slot per bill.
 */
#include "game/economy/MoneySpawner.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/HealthCanvasControl.h"
#include "game/economy/MoneyTransfer.h"
#include "game/islands/AreaController.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/IslandRecord.h"
#include "game/presentation/HapticsManager.h"
#include "game/util/ChildLookup.h"
#include "game/util/Interpolation.h"

namespace stackfort {

namespace {

const std::string kRepairInfo = "Repair";

std::string RepairPriceText(int remaining) {
    return "$" + std::to_string(remaining);
}

// Makes `list` hold `count` entries, the missing ones from the default record's list of the same
// member, with an error naming the member; false when some are still missing.
template <class T>
bool CompletePieceList(SharedList<T>& list, const SharedList<T> SaveGameData::*member, const char* name,
                       std::size_t count, const std::string& generator) {
    // A list that does not exist yet counts as holding nothing and is created below.
    const std::size_t held = list ? list->size() : 0;
    if (held >= count) {
        return true;
    }
    engine::Log::Error("the save record's " + std::string(name) + " holds " + std::to_string(held) +
                       " entries for the " + std::to_string(count) + " pieces of generator '" + generator +
                       "'; the missing ones come from the default record");
    if (!list) {
        list = MakeList<T>();
    }
    const SaveGameData* defaults = DataController::DefaultRecord();
    const SharedList<T>* fallback = defaults != nullptr ? &(defaults->*member) : nullptr;
    // Entries already held stay, and a missing one is copied from the same position: with 2 held
    // and 5 needed, entries 2, 3 and 4 are added. A default list that is too short ends the loop
    // early, so callers still have to limit their index.
    while (list->size() < count && fallback != nullptr && *fallback && (*fallback)->size() > list->size()) {
        list->push_back((**fallback)[list->size()]);
    }
    return list->size() >= count;
}

}  // namespace

void MoneySpawner::Describe(engine::TypeBuilder<MoneySpawner>& t) {
    t.Field("moneySpawnRate", &MoneySpawner::moneySpawnRate);
    t.Field("maxStack", &MoneySpawner::maxStack);
    t.Field("canISpawn", &MoneySpawner::canISpawn);
    t.Field("currentHp", &MoneySpawner::currentHp);
    t.Field("repairCost", &MoneySpawner::repairCost);
    t.ReadOnly<int>("stackedMoneyCount",
                    [](const MoneySpawner& m) { return static_cast<int>(m.PileCount()); });
    t.ReadOnly<bool>("isBroken", [](const MoneySpawner& m) { return m.IsBroken(); });
    t.ReadOnly<int>("repairCounter", [](const MoneySpawner& m) { return m.RepairCounter(); });
    t.Operation("GetDamage", &MoneySpawner::GetDamage);
}

void MoneySpawner::OnCreate() {
    const engine::SceneObject& generator = Object();
    label_ = ChildLookup::At(generator, {0}, "label");
    canvas_ = ChildLookup::ComponentAt<CanvasControl>(generator, {0}, "label");
    moneyPoser_ = ChildLookup::At(generator, {0, 1}, "pile anchor");
    healthCanvas_ = ChildLookup::ComponentAt<HealthCanvasControl>(generator, {1}, "hit-point bar");
    moneyScalePoser_ = ChildLookup::At(generator, {5}, "spawn point");
    // The random head start shortens the wait for the first bill: at 1.5 with a rate of 2 seconds
    // it is placed after 0.5 s, before it is fully grown.
    spawnTimer_ = engine::Random::Range(0.0f, kMaxStartTimer);

    brokenPart_ = ChildLookup::At(generator, {2}, "broken pieces");
    // Only switched on and off, so found by its class name: the economy builds on no renderer.
    solidPart_ = generator.GetComponentByType("MeshRenderer");
    if (solidPart_ == nullptr) {
        engine::Log::Error(generator.Path() + ": no MeshRenderer for the intact model");
    }
    smokeParticle_ = ChildLookup::At(generator, {4}, "smoke effect");
    if (smokeParticle_ != nullptr) {
        smokeParticle_->SetActive(false);
    }
    if (brokenPart_ != nullptr) {
        // The assembled world poses are taken here, before a break or a restored broken state
        // moves the pieces. A repair flies them back to these poses, and the length of the list
        // serves as the number of pieces from here on.
        for (std::size_t k = 0; k < brokenPart_->ChildCount(); ++k) {
            const engine::Transform& piece = brokenPart_->Child(k).GetTransform();
            solidPositions_.push_back(piece.Position());
            solidRotations_.push_back(piece.Rotation());
        }
        pieceFlights_.resize(brokenPart_->ChildCount());
    }
}

engine::Vec3 MoneySpawner::GeneratorPosition() const {
    return Object().GetTransform().Position();
}

void MoneySpawner::SetProduction(float spawnRate, bool mayProduce, int capacity) {
    // This may switch production on while the base is broken; Produce tests the broken flag as
    // well, so nothing grows before the repair.
    moneySpawnRate = spawnRate;
    canISpawn = mayProduce;
    maxStack = capacity;
}

int MoneySpawner::RecordIndex() const {
    if (_myArea == nullptr || _myArea->index < 0) {
        engine::Log::Error(Object().Path() +
                           ": generator without an island with an index; its state is not " +
                           "read from or written to the save record");
        return -1;
    }
    // The lists are indexed by island, so island 2 needs at least 3 entries before its own can be
    // read or written.
    IslandRecord::CompleteIslandMembers(DataController::gameData, _myArea->index + 1);
    return _myArea->index;
}

void MoneySpawner::GetData() {
    const int i = RecordIndex();
    if (i < 0) {
        return;
    }
    const SaveGameData& record = DataController::gameData;
    const auto at = static_cast<std::size_t>(i);
    isBroken_ = (*record.baseBroken)[at];
    repairCost = (*record.baseRepairCosts)[at];
    repairCounter_ = (*record.baseRepairCounter)[at];
}

void MoneySpawner::SetData() {
    const int i = RecordIndex();
    if (i < 0) {
        return;
    }
    SaveGameData& record = DataController::gameData;
    const auto at = static_cast<std::size_t>(i);
    (*record.baseBroken)[at] = isBroken_;
    (*record.baseRepairCounter)[at] = repairCounter_;
    // The full price is not written back: only the flag and the remaining price change during
    // play.
    DataController::Save();
}

void MoneySpawner::SetStart() {
    // The saved state comes first because the rest depends on it. The pile count is shown before
    // the broken state, which replaces it with the repair line.
    GetData();
    ShowPileCount();
    if (isBroken_) {
        StartBreakBaseVisual();
        BrokenState();
    }
    const SharedList<std::int32_t>& firstTowerPrice = DataController::gameData.turretCosts0;
    if (GameManager::TutorialCounter() != 0 || _myArea == nullptr || _myArea->index != 0 ||
        !firstTowerPrice || firstTowerPrice->empty() || LevelManager::instance == nullptr ||
        moneyScalePoser_ == nullptr) {
        return;
    }
    // Enough for the first tower at once, placed without growing and beyond the capacity.
    for (int i = 0; i < firstTowerPrice->front(); ++i) {
        // The bill goes through the member for the growing bill because SpawnMoney takes it from
        // there and clears it again. A first price of 20 puts 20 bills on the pile.
        engine::SceneObject* bill = LevelManager::instance->GetMoney();
        money_ = bill;
        bill->SetActive(true);
        bill->GetTransform().SetPosition(moneyScalePoser_->GetTransform().Position());
        SpawnMoney();
    }
}

void MoneySpawner::OnUpdate() {
    Produce(engine::Clock::Current().DeltaTime());
}

void MoneySpawner::Produce(float deltaTime) {
    // A break during growth leaves the bill and the timer as they are, and after the repair the
    // timer goes on from the same value. A full pile holds production back until a bill is taken.
    if (!canISpawn || isBroken_ || static_cast<int>(stackedMoney_.size()) >= maxStack ||
        moneyScalePoser_ == nullptr || LevelManager::instance == nullptr) {
        return;
    }
    if (money_.Get() == nullptr) {
        engine::SceneObject* bill = LevelManager::instance->GetMoney();
        money_ = bill;
        engine::Transform& transform = bill->GetTransform();
        transform.SetPosition(moneyScalePoser_->GetTransform().Position());
        // The scale is zero before the bill is switched on, so it never appears at full size at
        // the spawn point.
        transform.SetLocalScale(engine::Vec3(0.0f));
        transform.SetParent(&moneyScalePoser_->GetTransform(), true);
        bill->SetActive(true);
        growTween_ = engine::TweenManager::For(*Object().GetWorld())
                         .Scale(transform, 1.0f, moneySpawnRate)
                         .SetEase(engine::Ease::Linear);
    }
    spawnTimer_ += deltaTime;
    if (spawnTimer_ >= moneySpawnRate) {
        // The overshoot is dropped: at a rate of 2 a timer of 2.01 restarts from 0, so a frame
        // places at most one bill.
        spawnTimer_ = 0.0f;
        SpawnMoney();
    }
}

void MoneySpawner::SpawnMoney() {
    engine::SceneObject* bill = money_.Get();
    if (bill == nullptr || moneyPoser_ == nullptr) {
        return;
    }
    // A bill placed before it has grown stops growing: under the pile anchor its local scale
    // means another size.
    growTween_.Kill();
    engine::Transform& transform = bill->GetTransform();
    transform.SetLocalScale(engine::Vec3(1.0f));
    bill->SetActive(true);
    engine::Transform& anchor = moneyPoser_->GetTransform();
    transform.SetParent(&anchor, true);
    // The slot is local to the pile anchor, so the bill is already its child here. The call also
    // advances the cursor and must run exactly once for each bill added to the pile.
    const engine::Vec3 slot = GetMoneyPos();
    if (MoneyTransfer::instance != nullptr) {
        MoneyTransfer::instance->BaseMoneyTransfer(*bill, slot, anchor.Rotation());
    } else {
        // Without a carried stack there is nothing to run the flight, and the bill is put into its
        // slot directly.
        transform.SetLocalPosition(slot);
        transform.SetRotation(anchor.Rotation());
    }
    stackedMoney_.emplace_back(bill);
    ShowPileCount();
    // The empty reference lets Produce fetch the next bill.
    money_ = nullptr;
}

void MoneySpawner::ShowPileCount() {
    if (canvas_ != nullptr) {
        // The count includes bills still flying to their slot, and a pre-filled pile can exceed
        // the capacity, as in "20/10".
        const std::string count = std::to_string(stackedMoney_.size()) + "/" + std::to_string(maxStack);
        canvas_->InfoTextStatus(true, &count);
    }
}

void MoneySpawner::HandOverNewestBill() {
    // The caller has made sure that the pile is not empty and that a carried stack exists.
    engine::SceneObject* bill = stackedMoney_.back().Get();
    stackedMoney_.pop_back();
    // The cursor steps back even if the bill itself is gone, so it keeps matching the pile: with
    // 13 bills it stands on (0, 1, 1), and after one is taken on (0, 1, 0).
    grid_.StepBack();
    if (bill != nullptr) {
        MoneyTransfer::instance->Stack(*bill);
    }
}

void MoneySpawner::StartCollecting() {
    MoneyTransfer* carried = MoneyTransfer::instance;
    if (carried == nullptr) {
        return;
    }
    // A full carried stack makes this false, so a broken base can take a payment while bills still
    // lie on its pile.
    const bool pileToGive = !stackedMoney_.empty() && carried->CanStack();
    if (!isBroken_) {
        if (pileToGive) {
            HandOverNewestBill();
            ShowPileCount();
        }
        return;
    }
    // A broken base gives its pile away before it takes money; the info line keeps "Repair".
    if (pileToGive) {
        HandOverNewestBill();
    } else if (carried->CanDestack()) {
        // The bill leaves the stack before it is booked, and flies to the label or, without one,
        // to the generator.
        carried->Destack(label_ != nullptr ? label_->GetTransform().Position() : GeneratorPosition());
        FinishPayment();
    }
}

void MoneySpawner::GetDamage() {
    if (isBroken_) {
        return;
    }
    currentHp = std::clamp(currentHp - 1, 0, kBaseHp);
    if (healthCanvas_ != nullptr) {
        healthCanvas_->HealthVisualSetter(static_cast<float>(kBaseHp), static_cast<float>(currentHp));
    }
    if (currentHp <= 0) {
        // The price is reset before BrokenState prints it, and the save comes last so that it
        // records both the flag and the full price. From 5 hit points the fifth hit gets here.
        repairCounter_ = repairCost;
        BrokenState();
        BreakBaseVisual();
        SetData();
    }
}

void MoneySpawner::BrokenState() {
    // Both a fresh break and a restored one pass through here; the caller has already set the
    // remaining price that the label shows.
    canISpawn = false;
    isBroken_ = true;
    if (canvas_ != nullptr) {
        canvas_->ChangeText(RepairPriceText(repairCounter_));
        canvas_->InfoTextStatus(true, &kRepairInfo);
    }
}

void MoneySpawner::ShowBrokenLook() {
    if (solidPart_ != nullptr) {
        solidPart_->SetEnabled(false);
    }
    if (brokenPart_ != nullptr) {
        brokenPart_->SetActive(true);
    }
    if (smokeParticle_ != nullptr) {
        smokeParticle_->SetActive(true);
    }
}

void MoneySpawner::CompleteBrokenPieceLists() const {
    // The two lists are indexed by piece alone, not by island, so generators share the same
    // offsets and turns.
    const std::size_t pieces = solidPositions_.size();
    SaveGameData& record = DataController::gameData;
    CompletePieceList(record.brokenPartPositions, &SaveGameData::brokenPartPositions, "brokenPartPositions",
                      pieces, Object().Path());
    CompletePieceList(record.brokenPartRotations, &SaveGameData::brokenPartRotations, "brokenPartRotations",
                      pieces, Object().Path());
}

void MoneySpawner::StartBreakBaseVisual() {
    ShowBrokenLook();
    // Hit points are not in the record, so a restored broken base has to be set to zero here.
    currentHp = 0;
    if (healthCanvas_ != nullptr) {
        healthCanvas_->HealthVisualSetter(static_cast<float>(kBaseHp), 0.0f);
    }
    CompleteBrokenPieceLists();
    const SaveGameData& record = DataController::gameData;
    const engine::Vec3 origin = GeneratorPosition();
    // The shortest list sets the limit, and a piece without an entry keeps its assembled pose.
    // Without a parent for the pieces the limit is 0, so the loop never touches the missing
    // parent.
    const std::size_t placed = std::min(
        {solidPositions_.size(), record.brokenPartPositions->size(), record.brokenPartRotations->size()});
    for (std::size_t k = 0; k < placed; ++k) {
        engine::Transform& piece = brokenPart_->Child(k).GetTransform();
        // The stored position is an offset in world axes: a generator at (10, 0, 5) and an offset
        // of (1, 0, 2) put the piece at (11, 0, 7).
        piece.SetPositionAndRotation(origin + (*record.brokenPartPositions)[k].ToVector(),
                                     (*record.brokenPartRotations)[k].ToQuaternion());
    }
}

void MoneySpawner::BreakBaseVisual() {
    ShowBrokenLook();
    CompleteBrokenPieceLists();
    const SaveGameData& record = DataController::gameData;
    const engine::Vec3 origin = GeneratorPosition();
    const std::size_t flying = std::min(
        {solidPositions_.size(), record.brokenPartPositions->size(), record.brokenPartRotations->size()});
    for (std::size_t k = 0; k < flying; ++k) {
        FlyPiece(k, origin + (*record.brokenPartPositions)[k].ToVector(),
                 (*record.brokenPartRotations)[k].ToQuaternion(), false);
    }
}

void MoneySpawner::FinishPayment() {
    --repairCounter_;
    // With 2 bills left, the first payment leaves 1 and the label reads "$1"; the second reaches 0
    // and repairs the base.
    if (repairCounter_ <= 0) {
        GetRepaired();
    } else if (canvas_ != nullptr) {
        canvas_->ChangeText(RepairPriceText(repairCounter_));
    }
    // Saving after each bill keeps a partly paid repair when the game is closed.
    SetData();
}

void MoneySpawner::GetRepaired() {
    canISpawn = true;
    isBroken_ = false;
    if (canvas_ != nullptr) {
        canvas_->ChangeText("");
    }
    currentHp = kBaseHp;
    // The counter is refilled before the save, so the record of an intact base holds the full
    // price again.
    repairCounter_ = repairCost;
    if (healthCanvas_ != nullptr) {
        healthCanvas_->HealthVisualSetter(static_cast<float>(kBaseHp), static_cast<float>(kBaseHp));
    }
    // The count replaces the "Repair" line.
    ShowPileCount();
    HapticsManager::Haptic(engine::HapticPattern::HeavyImpact);
    SetData();
    // The base already produces and takes damage while the pieces are still flying. If it breaks
    // again in that time, the new flights replace these.
    GetBackTogetherVisual();
}

void MoneySpawner::GetBackTogetherVisual() {
    // With no pieces there is no last landing to bring the intact model back, so it is shown at
    // once.
    if (solidPositions_.empty()) {
        ShowIntactModel();
        return;
    }
    for (std::size_t k = 0; k < solidPositions_.size(); ++k) {
        FlyPiece(k, solidPositions_[k], solidRotations_[k], k + 1 == solidPositions_.size());
    }
}

void MoneySpawner::FlyPiece(std::size_t k, engine::Vec3 position, engine::Quat rotation, bool lastBack) {
    engine::Transform& piece = brokenPart_->Child(k).GetTransform();
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    // A newer flight replaces the one still on its way, so an old landing never shows the intact
    // model over a base that broke again.
    tweens.Kill(pieceFlights_[k]);
    // The tween only times the flight: a uniformly scaled piece keeps its scale.
    pieceFlights_[k] =
        tweens.Scale(piece, piece.LocalScale().x, kPieceFlightSeconds)
            .OnUpdate([&piece, position, rotation] {
                // Each frame covers a share of what is left, so the piece slows down as it nears
                // its target and does not reach it by these steps alone.
                piece.SetPosition(Interpolation::Slerp(piece.Position(), position, kPieceStep));
                piece.SetRotation(glm::slerp(piece.Rotation(), rotation, kPieceStep));
            })
            .OnComplete([this, &piece, position, rotation, lastBack] {
                // Setting the exact pose closes the rest of the way: at 60 frames a second, 120
                // steps of 0.02 leave about 9 percent of it.
                piece.SetPositionAndRotation(position, rotation);
                // Every piece lands in the same frame, the last one last.
                if (lastBack) {
                    ShowIntactModel();
                }
            });
}

void MoneySpawner::ShowIntactModel() {
    if (solidPart_ != nullptr) {
        solidPart_->SetEnabled(true);
    }
    if (brokenPart_ != nullptr) {
        // The pieces are only hidden and keep the pose they landed in, which is where the next
        // break starts from.
        brokenPart_->SetActive(false);
    }
    if (smokeParticle_ != nullptr) {
        smokeParticle_->SetActive(false);
    }
}

}  // namespace stackfort
