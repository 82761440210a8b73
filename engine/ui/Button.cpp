/*
 * Turns pointer events into a pressed state and clicks, and runs the handlers of a click: first
 * the authored calls, looked up by name on each click, then the code listeners. Pointer down,
 * pointer up and OnDisable write pressed_, which CurrentTint maps to a colour. Click can also be
 * called directly and needs no press before it.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("onClick", &Button::onClick);
    t.Operation("Click", &Button::Click);
}

// Members left out of this list take their defaults, so a copy of a held button starts unpressed.
// A new authored field must be added here too, or copies lose it.
Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      interactable(other.interactable),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      onClick(other.onClick) {}

void Button::AddListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so empty ones are dropped here and Click can call
    // each entry unchecked.
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    // Copies: a handler may add listeners or change the list.
    const std::vector<ButtonCall> calls = onClick;
    for (const ButtonCall& call : calls) {
        Invoke(call);
    }
    // Copied only after the authored calls have run: a listener added by one of those still runs
    // in this click, one added by another listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener();
    }
}

void Button::Invoke(const ButtonCall& call) {
    const std::string where =
        "Button '" + Object().Path() + "': click handler " + call.component + "." + call.method;
    SceneObject* target = call.FindTarget(Object());
    if (target == nullptr) {
        Log::Warning(where + ": no object '" + call.target + "'");
        return;
    }
    // The instance comes from the target object and the operation from the registry, both by name.
    // If either is missing, a warning is logged and Click goes on to its next call.
    Component* component = target->GetComponentByType(call.component);
    const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
    const OperationInfo* operation = type != nullptr ? type->FindOperation(call.method) : nullptr;
    if (component == nullptr || operation == nullptr) {
        Log::Warning(where + ": '" + target->Path() + "' has no " +
                     (component == nullptr ? "component " + call.component : "such operation"));
        return;
    }
    operation->invoke(*component, OperationArgument{});
}

Color Button::CurrentTint() const {
    // Tested first, so the disabled colour wins even while the button is held.
    if (!interactable) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::OnDisable() {
    // Without this, a button disabled while held would still show as pressed when enabled again,
    // if no pointer up reached it.
    pressed_ = false;
}

}  // namespace engine
