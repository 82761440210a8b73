#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// Slides its object sideways with the drag input's Move events, within a boundary, and back to
// the centre on MoveReset. Listens only while enabled.
class MovementEventAdder : public engine::ComponentOf<MovementEventAdder> {
public:
    static constexpr const char* kTypeName = "MovementEventAdder";
    static void Describe(engine::TypeBuilder<MovementEventAdder>& t);

    void MovementFunc(float xForce);
    void DelayedResetter(float delay);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The object's world X stays within -boundary to +boundary.
    float boundary_ = 1.75f;
    // Smoothing time of the sideways movement, in seconds.
    float speed_ = 0.05f;
    engine::Vec3 velocity_{0.0f};
};

}  // namespace stackfort
