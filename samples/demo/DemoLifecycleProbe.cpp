/*
 * Publishes the probe's counters as described fields; the callbacks in the header raise them, one
 * counter for each lifecycle call.
 */
#include "samples/demo/DemoLifecycleProbe.h"

#include "engine/core/TypeRegistry.h"

namespace samples {

void DemoLifecycleProbe::Describe(engine::TypeBuilder<DemoLifecycleProbe>& t) {
    t.Field("creates", &DemoLifecycleProbe::creates);
    t.Field("starts", &DemoLifecycleProbe::starts);
    t.Field("fixedUpdates", &DemoLifecycleProbe::fixedUpdates);
    t.Field("updates", &DemoLifecycleProbe::updates);
    t.Field("lateUpdates", &DemoLifecycleProbe::lateUpdates);
}

}  // namespace samples
