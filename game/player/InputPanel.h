#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/PointerHandlers.h"

namespace stackfort {

// A screen-covering panel that turns each drag step of a touch into a horizontal drag amount,
// as a fraction of the screen width, and publishes it through the event hub's Move event
// during play. Listeners read the drag sensitivity through `instance`.
class InputPanel : public engine::ComponentOf<InputPanel>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "InputPanel";
    static void Describe(engine::TypeBuilder<InputPanel>& t);

    static InputPanel* instance;
    // From drag start until drag end or release.
    static bool pointerMoving;

    // Copied from the remote settings before the first frame.
    float mouseSensivity = 2.0f;

    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    float currentX_ = 0.0f;
    float currentY_ = 0.0f;
    engine::Vec2 lastPosition_{0.0f};
};

}  // namespace stackfort
