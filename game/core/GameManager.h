#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace stackfort {

// The boot component: lives in the first scene, survives scene loads, and when created writes
// the default of every missing setting and loads the save file, so that the save record is
// ready before any game-scene component is created.
//
// The ten settings are read from and written to the settings store on every access (no
// cache). Level, Vibration, FirstTimeLoad, FieldCount and TutorialCounter fall back to their
// own default while the key is absent; the others fall back to the store's 0.
class GameManager : public engine::ComponentOf<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";
    static GameManager* instance;

    static std::int32_t Level();
    static void SetLevel(std::int32_t value);
    static std::int32_t Vibration();
    static void SetVibration(std::int32_t value);
    static std::int32_t Sound();
    static void SetSound(std::int32_t value);
    static std::int32_t UpgradeOneLevel();
    static void SetUpgradeOneLevel(std::int32_t value);
    static std::int32_t UpgradeTwoLevel();
    static void SetUpgradeTwoLevel(std::int32_t value);
    static std::int32_t UpgradeThreeLevel();
    static void SetUpgradeThreeLevel(std::int32_t value);
    static std::int32_t Coin();
    static void SetCoin(std::int32_t value);
    static std::int32_t FirstTimeLoad();
    static void SetFirstTimeLoad(std::int32_t value);
    static std::int32_t FieldCount();
    static void SetFieldCount(std::int32_t value);
    static std::int32_t TutorialCounter();
    static void SetTutorialCounter(std::int32_t value);

    // Writes every missing key with its boot default, in the fixed key order; never overwrites.
    static void WriteMissingDefaults();

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
