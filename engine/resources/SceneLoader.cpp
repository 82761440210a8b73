/*
 * Turns a scene's JSON document into detached object trees. Build checks the shape and throws on a
 * problem; Load reads the file, calls Build and turns every exception into an error value, so a
 * caller on any thread gets a result to inspect.
 */
#include "engine/resources/SceneLoader.h"

#include "engine/resources/FileLoadContext.h"
#include "engine/resources/JsonShape.h"
#include "engine/resources/NodeBuilder.h"
#include "engine/resources/Resources.h"

namespace engine {

Expected<SceneData> SceneLoader::Load(std::string_view scenePath) {
    try {
        const Json document = Resources::ReadJson(scenePath);
        return Build(document, Resources::FileFor(scenePath, ".json").string(), std::string(scenePath));
    } catch (const std::exception& e) {
        return Unexpected(e.what());
    } catch (...) {
        return Unexpected("unknown error while building the scene");
    }
}

SceneData SceneLoader::Build(const Json& document, const std::string& file, std::string scenePath) {
    const JsonShape shape(file);
    const Json::json_pointer root;
    shape.ExpectObject(document, root, "a scene");
    shape.AllowKeys(document, root, {"name", "objects"});
    SceneData scene;
    scene.path = std::move(scenePath);
    if (!shape.Read(document, "name", root, scene.name)) {
        // "Scenes/Game" gives "Game"; a path without a slash is used whole.
        const std::size_t slash = scene.path.rfind('/');
        scene.name = slash == std::string::npos ? scene.path : scene.path.substr(slash + 1);
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) {
        shape.Fail(root, "missing \"objects\"");
    }
    shape.ExpectArray(*objects, root / "objects", "a list of object nodes");
    FileLoadContext context(file);
    NodeBuilder builder(context);
    std::vector<SceneObject*> roots;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        scene.roots.push_back(builder.Build((*objects)[i], root / "objects" / i));
        roots.push_back(scene.roots.back().get());
    }
    // Resolved only after all roots exist, since an object may refer to one in a later root. The
    // raw pointers stay valid while scene.roots grows, because only the unique_ptrs move.
    context.ResolveAll(roots);
    return scene;
}

}  // namespace engine
