/*
 * Puts the game's static state back to its start-up values in one pass, so that a later world
 * finds nothing left from an earlier one. It works in three steps: the published pointers become
 * null, the save record and game state are replaced with fresh values, and the events and shared
 * sound data are emptied. Code that reaches an object through such a pointer, as the console
 * commands do, tests it for null and then sees the same thing as in a new process.
 */
#include "game/GameStatics.h"

#include "game/console/DevConsole.h"
#include "game/core/CharacterControl.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InteractionPitch.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneTransition.h"
#include "game/economy/MoneyTransfer.h"
#include "game/islands/CarriedBills.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandUpgradeOffer.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/InputPanel.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerCollideControl.h"
#include "game/player/PlayerEvolutionControl.h"
#include "game/player/PlayerFight.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerParticle.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraSubject.h"
#include "game/presentation/GameAudioSource.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/CompletePanel.h"
#include "game/ui/SceneLoadLayer.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UpperPanel.h"
#include "game/upgrades/PreStart.h"
#include "game/upgrades/UpgradePanel.h"

namespace stackfort {

// A class such as DevConsole sets its pointer in OnCreate, so a call made after a scene is created
// would hide that scene's objects until they are created again.
void GameStatics::Clear() {
    GameManager::instance = nullptr;
    LevelManager::instance = nullptr;
    EventManager::instance = nullptr;
    RemoteConfigManager::instance = nullptr;
    EnvironmentController::instance = nullptr;
    MoneyTransfer::instance = nullptr;
    Player::instance = nullptr;
    FloatingJoystick::instance = nullptr;
    InputPanel::instance = nullptr;
    // A flag rather than a pointer; left true, it would carry over into the next world.
    InputPanel::pointerMoving = false;
    PlayerMovement::instance = nullptr;
    PlayerAnimationController::instance = nullptr;
    PlayerCollideControl::instance = nullptr;
    PlayerEvolutionControl::instance = nullptr;
    PlayerCanvas::instance = nullptr;
    PlayerFight::instance = nullptr;
    PlayerParticle::instance = nullptr;
    CameraController::instance = nullptr;
    GameAudioSource::instance = nullptr;
    OrvaneEvents::instance = nullptr;
    SceneLoadLayer::instance = nullptr;
    UIScaler::instance = nullptr;
    UpperPanel::instance = nullptr;
    SettingsPanel::instance = nullptr;
    CompletePanel::instance = nullptr;
    PreStart::instance = nullptr;
    DevConsole::instance = nullptr;
    CameraSubject::current = nullptr;
    SceneTransition::current = nullptr;
    CharacterControl::instance = nullptr;
    InteractionPitch::current = nullptr;
    IslandUpgradeOffer::live = nullptr;
    TestingManager::instance = nullptr;
    CarriedBills::current = nullptr;
    UpgradePanel::instance = nullptr;

    // Only the record in memory is replaced; nothing here calls DataController::Save.
    DataController::gameData = SaveGameData{};
    LevelManager::gameState = GameState::BeforeStart;

    // The events are static, so whatever is still registered with them would outlive its world.
    EventManager::Move.Clear();
    EventManager::MoveReset.Clear();
    EventManager::SwordSetter.Clear();
    EventManager::CheckForSpawn.Clear();
    EventManager::SampleEvent.Clear();

    // The source returns to a default-constructed value and the clips are dropped with it.
    AudioManager::audioSource = {};
    AudioManager::audioClips.clear();
}

}  // namespace stackfort
