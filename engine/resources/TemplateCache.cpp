/*
 * Turns a template file into a detached object tree on the first request and returns that same
 * tree for later ones. Get looks in prototypes_, then checks the path, then builds. loading_ lists
 * the paths whose builds are still running, so a request for one of them made during a build is
 * reported as a cycle. Clear moves finished trees into retired_, which keeps references to them
 * valid.
 */
#include "engine/resources/TemplateCache.h"

#include <algorithm>

#include "engine/resources/FileLoadContext.h"
#include "engine/resources/NodeBuilder.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Pops the template being built however its build ends.
class LoadingScope {
public:
    LoadingScope(std::vector<std::string>& loading, std::string path) : loading_(loading) {
        loading_.push_back(std::move(path));
    }
    ~LoadingScope() { loading_.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::vector<std::string>& loading_;
};
}  // namespace

const SceneObject& TemplateCache::Get(std::string_view path) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) {
        return *it->second;
    }
    ResourcePath::Check(path);
    // With A and B being built and A requested again, the chain reads "A -> B -> A". Paths before
    // the first match are left out, since they lead to the cycle without being part of it.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        std::string chain;
        auto first = std::find(loading_.begin(), loading_.end(), path);
        for (auto it = first; it != loading_.end(); ++it) {
            chain += *it + " -> ";
        }
        throw ResourceError("template '" + std::string(path) + "' places itself: " + chain +
                            std::string(path));
    }
    LoadingScope scope(loading_, std::string(path));
    const Json document = Resources::ReadJson(path);
    FileLoadContext context(Resources::FileFor(path, ".json").string());
    NodeBuilder builder(context);
    std::unique_ptr<SceneObject> root = builder.Build(document, Json::json_pointer{});
    context.ResolveAll({root.get()});
    // Taken before root is moved from. The move passes on ownership while the object stays where
    // it is, so the reference holds.
    const SceneObject& prototype = *root;
    prototypes_.emplace(std::string(path), std::move(root));
    return prototype;
}

void TemplateCache::Clear() {
    for (auto& [path, prototype] : prototypes_) {
        retired_.push_back(std::move(prototype));
    }
    prototypes_.clear();
}

}  // namespace engine
