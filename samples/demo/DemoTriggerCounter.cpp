/*
 * Adds up a trigger's enter, stay and exit callbacks in separate totals, and registers those
 * totals and the last visitor's name with the type builder.
 */
#include "samples/demo/DemoTriggerCounter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace samples {

void DemoTriggerCounter::Describe(engine::TypeBuilder<DemoTriggerCounter>& t) {
    t.Field("enters", &DemoTriggerCounter::enters);
    t.Field("stays", &DemoTriggerCounter::stays);
    t.Field("exits", &DemoTriggerCounter::exits);
    t.Field("lastVisitor", &DemoTriggerCounter::lastVisitor);
}

void DemoTriggerCounter::OnTriggerEnter(engine::Collider& other) {
    ++enters;
    // Only entering sets the name, so it remains after the visitor has left.
    lastVisitor = other.Object().Name();
}

void DemoTriggerCounter::OnTriggerStay(engine::Collider&) {
    ++stays;
}

void DemoTriggerCounter::OnTriggerExit(engine::Collider&) {
    ++exits;
}

}  // namespace samples
