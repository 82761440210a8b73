/*
 * Forwards game events unchanged to the analytics singleton; the event methods use no state of the
 * component.
 */
#include "game/presentation/OrvaneEvents.h"

#include "engine/publisher/Analytics.h"

namespace stackfort {

OrvaneEvents* OrvaneEvents::instance = nullptr;

void OrvaneEvents::LevelStartedEvent(int level) {
    engine::Analytics::Instance().LevelStarted(level);
}

void OrvaneEvents::LevelCompletedEvent(int level) {
    engine::Analytics::Instance().LevelCompleted(level);
}

void OrvaneEvents::LevelFailedEvent(int level) {
    engine::Analytics::Instance().LevelFailed(level);
}

void OrvaneEvents::CustomEvent(const std::string& custom, int value) {
    engine::Analytics::Instance().Custom(custom, value);
}

void OrvaneEvents::CustomEvent(const std::string& custom, int value, const engine::AnalyticsParams& param) {
    engine::Analytics::Instance().Custom(custom, value, param);
}

void OrvaneEvents::OnCreate() {
    // The component created last takes over the pointer, even if an earlier one still holds it.
    instance = this;
}

void OrvaneEvents::OnDestroy() {
    // If a newer component has already taken over, its pointer is left in place.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
