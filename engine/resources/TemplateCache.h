#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// Object templates by resource path, each built once from its file into a detached prototype
// tree that World::Instantiate copies. Not locked itself: Resources serialises access.
//
// A template file holds one node (see NodeBuilder), the template's root. Object references in it
// are paths from that root ("Money/Model"). A template that places itself, directly or through
// others (as a node or through a template field), is an error naming the chain.
class TemplateCache {
public:
    // The prototype at `path`, built on first use. Throws ResourceError.
    const SceneObject& Get(std::string_view path);
    bool Contains(std::string_view path) const { return prototypes_.find(path) != prototypes_.end(); }
    // Forgets every prototype. They stay allocated (retired), since components may still hold
    // TemplateRefs to them; a later Get builds the file anew.
    void Clear();

private:
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> prototypes_;
    std::vector<std::unique_ptr<SceneObject>> retired_;
    std::vector<std::string> loading_;
};

}  // namespace engine
