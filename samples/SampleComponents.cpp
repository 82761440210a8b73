/*
 * Enters the demo component classes into the engine's one type registry by their C++ types. A
 * further demo component needs its include and its own line in Register to be entered with them.
 */
#include "samples/SampleComponents.h"

#include "engine/core/TypeRegistry.h"
#include "samples/demo/DemoBlinker.h"
#include "samples/demo/DemoChime.h"
#include "samples/demo/DemoLifecycleProbe.h"
#include "samples/demo/DemoPatrol.h"
#include "samples/demo/DemoStressField.h"
#include "samples/demo/DemoTriggerCounter.h"

namespace samples {

void SampleComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<DemoBlinker>();
    registry.Register<DemoChime>();
    registry.Register<DemoLifecycleProbe>();
    registry.Register<DemoPatrol>();
    registry.Register<DemoStressField>();
    registry.Register<DemoTriggerCounter>();
}

}  // namespace samples
