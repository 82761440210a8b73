#include "game/presentation/OrvaneEvents.h"

#include "engine/publisher/Analytics.h"

namespace stackfort {

OrvaneEvents* OrvaneEvents::instance = nullptr;

void OrvaneEvents::LevelStartedEvent(int level) {
    engine::Analytics::Shared().LevelStarted(level);
}

void OrvaneEvents::LevelCompletedEvent(int level) {
    engine::Analytics::Shared().LevelCompleted(level);
}

void OrvaneEvents::LevelFailedEvent(int level) {
    engine::Analytics::Shared().LevelFailed(level);
}

void OrvaneEvents::CustomEvent(const std::string& custom, int value) {
    engine::Analytics::Shared().Custom(custom, value);
}

void OrvaneEvents::CustomEvent(const std::string& custom, int value, const engine::AnalyticsParams& param) {
    engine::Analytics::Shared().Custom(custom, value, param);
}

void OrvaneEvents::OnCreate() {
    instance = this;
}

void OrvaneEvents::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
