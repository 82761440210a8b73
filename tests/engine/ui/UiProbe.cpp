/*
 * Registers the probe's field and operation under the names authored scenes use, and keeps the
 * event log that the handlers fill through Add.
 */
#include "tests/engine/ui/UiProbe.h"

#include "engine/core/SceneObject.h"

void PointerProbe::Describe(engine::TypeBuilder<PointerProbe>& t) {
    t.Field("pokes", &PointerProbe::pokes);
    t.Operation("Poke", &PointerProbe::Poke);
}

std::vector<PointerProbe::Record>& PointerProbe::Log() {
    static std::vector<Record> log;
    return log;
}

std::vector<std::string> PointerProbe::Events() {
    std::vector<std::string> events;
    for (const Record& r : Log()) {
        events.push_back(r.object + ":" + r.event);
    }
    return events;
}

void PointerProbe::Add(const char* event, const engine::PointerEventData& e) {
    // The values are copied, so a record outlives its object.
    Log().push_back(Record{Object().Name(), event, e.position, e.delta, e.pressPosition, e.dragging});
}
