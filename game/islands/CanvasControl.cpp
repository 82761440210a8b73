/*
 * Finds the parts of a pay point label by child position once, at creation, and lets callers
 * change its texts and progress through the stored pointers. A part that was not found leaves its
 * pointer null, and the setter for it then does nothing.
 */
#include "game/islands/CanvasControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

void CanvasControl::Describe(engine::TypeBuilder<CanvasControl>& t) {
    t.Operation("ChangeFillAmount", &CanvasControl::ChangeFillAmount);
}

void CanvasControl::OnCreate() {
    const engine::SceneObject& label = Object();
    myText_ = ChildLookup::ComponentAt<engine::Text>(label, {0, 0}, "label text");
    progressBar_ = ChildLookup::At(label, {0, 1}, "label progress bar");
    // The image is looked up below the bar, so without a bar it stays null too.
    if (progressBar_ != nullptr) {
        img_fill_ = ChildLookup::ComponentAt<engine::Image>(*progressBar_, {0}, "label progress image");
    }
    t_info_ = ChildLookup::ComponentAt<engine::Text>(label, {0, 2}, "label info line");
    // Has to follow the lookups, because ChangeFillAmount skips a null image.
    ChangeFillAmount(0.0f);
}

void CanvasControl::ChangeText(const std::string& text) {
    if (myText_ != nullptr) {
        myText_->SetText(text);
    }
}

void CanvasControl::InfoTextStatus(bool status, const std::string* text) {
    if (t_info_ == nullptr) {
        return;
    }
    t_info_->Object().SetActive(status);
    if (status && text != nullptr) {
        t_info_->SetText(*text);
    }
}

void CanvasControl::ChangeFillAmount(float amount) {
    if (img_fill_ != nullptr) {
        img_fill_->SetFillAmount(amount);
    }
}

}  // namespace stackfort
