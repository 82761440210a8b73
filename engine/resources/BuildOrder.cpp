/*
 * Turns a build order resource into a list of scene paths, checking the document's shape first and
 * then each path's spelling. Exceptions thrown on the way are caught in one place and come back as
 * the error text.
 */
#include "engine/resources/BuildOrder.h"

#include "engine/resources/JsonShape.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace engine {

Expected<std::vector<std::string>> BuildOrder::Read(std::string_view resourcePath) {
    try {
        const Json document = Resources::ReadJson(resourcePath);
        const JsonShape shape(Resources::FileFor(resourcePath, ".json").string());
        const Json::json_pointer root;
        shape.ExpectObject(document, root, "a build order");
        shape.AllowKeys(document, root, {"scenes"});
        auto scenes = shape.Require<std::vector<std::string>>(document, "scenes", root);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Only the path's form is tested, not whether the scene exists. A bad second entry is
            // reported at "/scenes/1".
            if (auto problem = ResourcePath::Problem(scenes[i])) {
                shape.Fail(root / "scenes" / i, *problem);
            }
        }
        return scenes;
    } catch (const std::exception& e) {
        return Unexpected(e.what());
    }
}

}  // namespace engine
