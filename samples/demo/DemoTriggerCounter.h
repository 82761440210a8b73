#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace samples {

// Sample-scene pad: counts what enters, stays in and leaves its trigger, and remembers the
// name of the last visitor.
class DemoTriggerCounter : public engine::ComponentOf<DemoTriggerCounter> {
public:
    static constexpr const char* kTypeName = "DemoTriggerCounter";
    int enters = 0;
    int stays = 0;
    int exits = 0;
    std::string lastVisitor;

    static void Describe(engine::TypeBuilder<DemoTriggerCounter>& t);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace samples
