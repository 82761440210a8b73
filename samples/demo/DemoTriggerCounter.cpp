#include "samples/demo/DemoTriggerCounter.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

void DemoTriggerCounter::Describe(TypeBuilder<DemoTriggerCounter>& t) {
    t.Field("enters", &DemoTriggerCounter::enters);
    t.Field("stays", &DemoTriggerCounter::stays);
    t.Field("exits", &DemoTriggerCounter::exits);
    t.Field("lastVisitor", &DemoTriggerCounter::lastVisitor);
}

void DemoTriggerCounter::OnTriggerEnter(Collider& other) {
    ++enters;
    lastVisitor = other.Object().Name();
}

void DemoTriggerCounter::OnTriggerStay(Collider&) {
    ++stays;
}

void DemoTriggerCounter::OnTriggerExit(Collider&) {
    ++exits;
}

}  // namespace engine
