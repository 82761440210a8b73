#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/publisher/AnalyticsParams.h"

namespace stackfort {

// The game's front to the publisher's analytics: level started, completed and failed with a
// level number, and named custom events with one integer. Each call goes straight on to the
// analytics client, which queues it and returns at once; nothing is kept here. The callers
// read the level (GameManager::Level) at the moment of the event.
//
// Names the game sends: "bridge_unlocked" (the island's index), "turret_upgraded_to" (the
// tower's new level), "upgrade_made_to " followed by the upgrade's index digit (its new level).
class OrvaneEvents : public engine::ComponentOf<OrvaneEvents> {
public:
    static constexpr const char* kTypeName = "OrvaneEvents";
    static OrvaneEvents* instance;

    void LevelStartedEvent(int level);
    void LevelCompletedEvent(int level);
    void LevelFailedEvent(int level);
    void CustomEvent(const std::string& custom, int value);
    void CustomEvent(const std::string& custom, int value, const engine::AnalyticsParams& param);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
