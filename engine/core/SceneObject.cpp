/*
 * Implements the scene tree: each object owns its components and children, while the link to the
 * parent goes through the transform. Structural changes update the link, the owning list and the
 * world pointer, then raise the tree version up to the root. Lifecycle work is left to the World,
 * which is called only when the object belongs to one, so detached trees can be built without side
 * effects from it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    // Detached objects are never active in a hierarchy; adoption into a world decides it.
    activeInHierarchy_ = false;
}

SceneObject::~SceneObject() {
    // Children first, then components, so a component never outlives the objects below it.
    children_.clear();
    components_.clear();
}

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    TouchTree();
}

void SceneObject::TouchTree() {
    // Only ancestors are touched: a version covers the subtree below its object, so siblings and
    // descendants are unaffected.
    for (SceneObject* o = this; o != nullptr; o = o->ParentObject()) {
        ++o->treeVersion_;
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31; kept " +
                   std::to_string(layer_));
        return;
    }
    if (layer != layer_) {
        layer_ = layer;
        transform_.TellWatch();
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // A detached object just stores the flag; AddChild has the world evaluate it when the tree
    // joins a live parent.
    if (world_ != nullptr) {
        world_->RefreshActivation(*this);
    }
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* p = ParentObject(); p != nullptr; p = p->ParentObject()) {
        // Built from the leaf upwards: "C" becomes "B/C", then "A/B/C".
        path = p->name_ + "/" + path;
    }
    return path;
}

SceneObject* SceneObject::ParentObject() const {
    Transform* parent = transform_.Parent();
    return parent != nullptr ? &parent->Object() : nullptr;
}

Component* SceneObject::GetComponentByType(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before OnEnterWorld, so the component can already reach its object there.
    ref.object_ = this;
    components_.push_back(std::move(component));
    if (world_ != nullptr) {
        ref.OnEnterWorld();
        world_->OnComponentAttached(ref);
    }
    return ref;
}

// Hands ownership to the caller without calling the world or the component; a component of another
// object gives null.
std::unique_ptr<Component> SceneObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    // Ownership is moved out before the erase, which would otherwise delete the child. Its world
    // pointer is left unchanged, so InsertChild can move it within the same world without entering
    // again.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->transform_.LinkParent(nullptr);
    TouchTree();
    return owned;
}

void SceneObject::InsertChild(std::unique_ptr<SceneObject> child, std::size_t index) {
    child->transform_.LinkParent(&transform_);
    if (child->world_ != world_) {
        child->SetWorldRecursive(world_);
    }
    // An index past the end appends.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    TouchTree();
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    // Read before InsertChild, which gives the child this object's world. Only a tree that was
    // detached needs its activation started here.
    const bool wasLive = child->world_ != nullptr;
    InsertChild(std::move(child), children_.size());
    if (world_ != nullptr && !wasLive) {
        world_->RefreshActivation(ref);
    }
    return ref;
}

void SceneObject::SetWorldRecursive(World* world) {
    // OnEnterWorld runs only when going from no world to one, for an object's own components
    // before those of its children.
    const bool entering = world_ == nullptr && world != nullptr;
    world_ = world;
    if (entering) {
        for (const auto& component : components_) {
            component->OnEnterWorld();
        }
    }
    for (auto& child : children_) {
        child->SetWorldRecursive(world);
    }
}

}  // namespace engine
