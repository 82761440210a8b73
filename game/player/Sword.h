#pragma once
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Collider;
}

namespace stackfort {

// One sword model's blade: a trigger collider on the same object that the swing switches on
// and off through the hub's SwordSetter while the model is shown; an enemy it touches while on
// takes a sword hit.
class Sword : public engine::ComponentOf<Sword> {
public:
    static constexpr const char* kTypeName = "Sword";

    void CollStat(bool status);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::WeakRef<engine::Collider> blade_;
};

}  // namespace stackfort
