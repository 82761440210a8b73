#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Key.h"
#include "engine/core/SceneObject.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradePanel.h"
#include "tests/game/player/FightFixture.h"

namespace stackfort::test {

// The shipped character on a ground and the shipped upgrade panel on a canvas, with the HUD,
// the analytics front and a data folder of their own, set up from the default record at the
// upgrade levels and opened bridges a test picks. Frames are one physics step each.
class UpgradeFixture : public FightFixture {
protected:
    struct Row {
        std::string level;
        std::string price;
        bool operator==(const Row&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Row& row) {
            return out << row.level << " / " << row.price;
        }
    };

    void TearDown() override;

    // Sets the record's upgrade levels and opens its first `bridges` bridges, then builds the
    // character and the panel from it and runs their set-up.
    void Start(std::array<int, 3> upgradeLevels, int bridges);
    // The same from a level list as the record holds it, of any length.
    void StartWithLevelList(std::vector<std::int32_t> list, int bridges);
    void OpenBridges(int bridges);
    // Removes the character and the panel, for the next case of a table.
    void EndRound();

    // The level and price texts of every button, sword first.
    std::vector<Row> Rows() const;
    // Whether each button shows its available tint (not the greyed one), sword first.
    std::vector<bool> Lit() const;
    engine::SceneObject& ButtonObject(int index) const;
    // Presses a button the way the pointer does (its authored click handler), on the open panel.
    void Press(int index) const;
    void PressKey(engine::Key key);
    std::array<int, 3> RecordLevels() const;
    // The upgrade levels in the save file on disk.
    std::array<int, 3> SavedLevels() const;
    // The analytics events written, without their time and sequence number.
    std::vector<nlohmann::json> Events() const;

    UpgradePanel* panel = nullptr;
    Player* walker = nullptr;

private:
    engine::SceneObject* canvas_ = nullptr;
    engine::SceneObject* events_ = nullptr;
};

}  // namespace stackfort::test
