#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace samples {

// Sample-scene beacon: a timed routine switches the first child on and off every `interval`
// seconds and pulses the scale with a punch tween on every switch-on.
class DemoBlinker : public engine::ComponentOf<DemoBlinker> {
public:
    static constexpr const char* kTypeName = "DemoBlinker";
    float interval = 0.5f;
    int blinks = 0;

    static void Describe(engine::TypeBuilder<DemoBlinker>& t);
    void OnStart() override;

private:
    engine::Routine Blink();
};

}  // namespace samples
