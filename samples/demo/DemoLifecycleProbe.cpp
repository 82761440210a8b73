#include "samples/demo/DemoLifecycleProbe.h"

namespace engine {

void DemoLifecycleProbe::Describe(TypeBuilder<DemoLifecycleProbe>& t) {
    t.Field("creates", &DemoLifecycleProbe::creates);
    t.Field("starts", &DemoLifecycleProbe::starts);
    t.Field("fixedUpdates", &DemoLifecycleProbe::fixedUpdates);
    t.Field("updates", &DemoLifecycleProbe::updates);
    t.Field("lateUpdates", &DemoLifecycleProbe::lateUpdates);
}

}  // namespace engine
