/*
 * Gives the UI's enumerators their text names and then registers its component types, all from one
 * static function that keeps no state of its own. The results live in EnumNames, one table per
 * enumeration, and in the single TypeRegistry instance.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void UiTypes::Register() {
    // The strings are written by hand and nothing here ties them to the enumerators, so a new or
    // renamed enumerator needs its pair changed in these lists too.
    EnumNames<RenderMode>::Set({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                {"WorldSpace", RenderMode::WorldSpace}});
    EnumNames<ScaleMode>::Set({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    // FontStyle, TextAnchor and TextEffect are the types of the fontStyle, alignment and effect
    // fields that Text::Describe lists.
    EnumNames<FontStyle>::Set({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    EnumNames<TextEffect>::Set(
        {{"None", TextEffect::None}, {"Outline", TextEffect::Outline}, {"Shadow", TextEffect::Shadow}});
    EnumNames<ImageType>::Set({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::Set({{"Horizontal", FillMethod::Horizontal},
                                {"Vertical", FillMethod::Vertical},
                                {"Radial360", FillMethod::Radial360}});
    TypeRegistry& registry = TypeRegistry::Instance();
    // Only the types are listed here. Their fields are described by the classes themselves, as in
    // Text::Describe, so a new field needs no change in this function, but a new component type
    // needs a line.
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<Text>();
    registry.Register<Image>();
    registry.Register<Button>();
}

}  // namespace engine
