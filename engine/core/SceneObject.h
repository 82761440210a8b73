#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of the scene: a transform, components and children (which it owns).
//
// An object is either live (it belongs to a World, and the lifecycle runs for its components)
// or detached (a template prototype or an object still being built; no lifecycle runs).
// Activation follows "active in hierarchy": an object is active in the hierarchy when it and
// every ancestor are active. See World.h for the lifecycle rules.
class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // A change is told to the transform's watcher (the physics keeps the layer of colliders).
    void SetLayer(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    World* GetWorld() const { return world_; }
    bool IsLive() const { return world_ != nullptr; }
    // True once Destroy has been called on this object or an ancestor.
    bool IsDestroyed() const { return destroyed_; }
    bool SurvivesSceneLoads() const { return survivesLoads_; }

    // "Root/Child/Name" from the top of the hierarchy.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // Depth first in child order, this object first. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            for (T* c : o.GetComponents<T>()) {
                found.push_back(c);
            }
            return true;
        });
        return found;
    }
    // This object, then its parent, and so on up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->ParentObject()) {
            if (includeInactive || o->ActiveInHierarchy() || !o->IsLive()) {
                if (T* c = o->GetComponent<T>()) {
                    return c;
                }
            }
        }
        return nullptr;
    }
    Component* GetComponentByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    SceneObject* ParentObject() const;
    // Appends a detached tree as the last child (how loaders build trees); in a live parent the
    // tree's lifecycle starts at once.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_.at(index); }

    // Changes whenever a name, a child list or the child order changes anywhere in this object's
    // subtree, so that a path resolved below it can be kept until then.
    std::uint64_t TreeVersion() const { return treeVersion_; }

    // A shared token that expires when the object is deleted; see WeakRef.
    std::weak_ptr<void> LifeToken() const { return lifeToken_; }

    // Calls visit(object) depth first in child order; visit returns false to stop.
    template <class Visit>
    bool VisitDepthFirst(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && IsLive() && !activeInHierarchy_) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const auto& child : children_) {
            if (!child->VisitDepthFirst(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

private:
    friend class Transform;
    friend class World;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    void InsertChild(std::unique_ptr<SceneObject> child, std::size_t index);
    void SetWorldRecursive(World* world);
    std::unique_ptr<Component> RemoveComponent(Component& component);
    // Bumps the tree version of this object and every ancestor.
    void TouchTree();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool survivesLoads_ = false;
    World* world_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
    std::uint64_t treeVersion_ = 0;
};

// Component helpers that need the object type complete.
template <class T>
T* Component::GetComponent() const {
    return Object().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return Object().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return Object().GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
