#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stackfort {

// The scene's event hub: static events through which parts of the game that do not know each
// other exchange signals. Publishers call the Listener methods on the live hub; subscribers add
// their handler (keyed by themselves) when enabled and remove it when disabled, so a reloaded
// scene's subscribers replace the old ones. A raise without subscribers does nothing.
class EventManager : public engine::ComponentOf<EventManager> {
public:
    static constexpr const char* kTypeName = "EventManager";
    static EventManager* instance;

    // A horizontal drag amount was produced.
    static engine::Event<float> Move;
    // Movers should return to the centre over the given seconds.
    static engine::Event<float> MoveReset;
    // The sword's hit detection is switched on (true) or off.
    static engine::Event<bool> SwordSetter;
    // Spawning may have become allowed; every enabled island re-applies its spawner settings.
    static engine::Event<> CheckForSpawn;
    // Declared for completeness; nothing publishes or listens to it.
    static engine::Event<bool> SampleEvent;

    // Raises Move with x; z is not passed on.
    void MoveListener(float x, float z);
    void MoveResetListener(float value);
    void SwordSetterListener(bool status);
    void ChechForSpawnListener();

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
