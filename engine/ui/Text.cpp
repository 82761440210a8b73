/*
 * Describes the fields of a text for the type registry and prepares a newly created text, which
 * gets a RectTransform if its object has none.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("effect", &Text::effect);
    t.Field("effectColor", &Text::effectColor);
    t.Field("effectDistance", &Text::effectDistance);
}

void Text::OnCreate() {
    if (GetComponent<RectTransform>() == nullptr) {
        Object().AddComponent<RectTransform>();
    }
    // NaN and infinity fail the first test and negative sizes the second; a size of zero passes
    // and is kept.
    if (!std::isfinite(fontSize) || fontSize < 0.0f) {
        Log::Warning("Text '" + Object().Path() + "': fontSize " + NumberText(fontSize) +
                     " is not a size; using 36");
        fontSize = 36.0f;
    }
}

}  // namespace engine
