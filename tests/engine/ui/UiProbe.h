/*
 * Supplies two components that tests place in UI scenes to see where pointer events end up.
 * PointerProbe's handlers all pass through Add into one static log, which tests read through Log
 * or Events and may clear between steps; PressOnlyProbe keeps its own count and stays out of that
 * log.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

// Records every pointer event it receives (in one list shared by all probes), and counts calls
// of its operation "Poke" (the target of authored click handlers).
class PointerProbe : public engine::ComponentOf<PointerProbe>,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "PointerProbe";
    static void Describe(engine::TypeBuilder<PointerProbe>& t);

    struct Record {
        std::string object;
        std::string event;
        engine::Vec2 position{0.0f};
        engine::Vec2 delta{0.0f};
        engine::Vec2 pressPosition{0.0f};
        bool dragging = false;
    };
    // Returns the list itself, not a copy: clearing it affects the probes of every world, and a
    // later event may move the records in memory.
    static std::vector<Record>& Log();
    // Gives "object:event" strings in order of arrival, such as "Front:down", so one comparison
    // checks a whole sequence.
    static std::vector<std::string> Events();

    int pokes = 0;
    // The count belongs to this instance, unlike the log.
    void Poke() { ++pokes; }

    void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Add("begin", e); }
    void OnDrag(engine::PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* event, const engine::PointerEventData& e);
};

// Takes only presses, so releases and drags bubble past it.
class PressOnlyProbe : public engine::ComponentOf<PressOnlyProbe>, public engine::IPointerDownHandler {
public:
    static constexpr const char* kTypeName = "PressOnlyProbe";
    int presses = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++presses; }
};
