#pragma once
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A clickable element: a click (press and release over it) runs its handlers. It tints the
// Graphic on the same object: normalColor, pressedColor while held, disabledColor when not
// interactable. A non-interactable button ignores presses and clicks but still takes them,
// so they do not reach its parents.
class Button : public ComponentOf<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& t);

    Button() = default;
    Button(const Button& other);

    bool interactable = true;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ButtonCall> onClick;

    // Code handlers run after the authored ones. They are not copied with the button.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // Runs every handler, when interactable.
    void Click();
    bool IsPressed() const { return pressed_; }
    // The tint for the graphic now.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Invoke(const ButtonCall& call);

    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace engine
