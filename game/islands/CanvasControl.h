#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The world-space label over a pay point: a main text (a price), an info line ("Buy",
// "Repair", a pile count) and a progress image that fills while the character waits there.
// The label object also carries the pay point's trigger (tag "Interactable").
//
// Child layout it relies on: 0 the world-space canvas, whose children are 0 the main text,
// 1 the progress bar (its first child the progress image) and 2 the info line.
class CanvasControl : public engine::ComponentOf<CanvasControl> {
public:
    static constexpr const char* kTypeName = "CanvasControl";
    static void Describe(engine::TypeBuilder<CanvasControl>& t);

    void ChangeText(const std::string& text);
    // Shows or hides the info line; when shown and `text` is not null, also sets it (null keeps
    // the previous text, an empty string clears it).
    void InfoTextStatus(bool status, const std::string* text);
    // The progress image keeps the amount within 0..1.
    void ChangeFillAmount(float amount);

    engine::Text* MainText() const { return myText_; }
    engine::Text* InfoText() const { return t_info_; }
    engine::Image* FillImage() const { return img_fill_; }
    // The whole progress bar, which a tower slot at its top level hides.
    engine::SceneObject* ProgressBar() const { return progressBar_; }

    // Finds the parts and empties the progress image, whatever was authored.
    void OnCreate() override;

private:
    engine::Text* myText_ = nullptr;
    engine::Text* t_info_ = nullptr;
    engine::Image* img_fill_ = nullptr;
    engine::SceneObject* progressBar_ = nullptr;
};

}  // namespace stackfort
