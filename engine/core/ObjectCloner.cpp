/*
 * Copies an object tree in two passes. The first builds the new objects depth first and records
 * every old address with its new one; the second lets registered reference fields look up their
 * targets in that record. The passes can't be merged, because a field may point to an object that
 * is copied later.
 */
#include "engine/core/ObjectCloner.h"

#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
std::unique_ptr<SceneObject> CopyTree(const SceneObject& source, PointerRemap& remap,
                                      std::vector<Component*>& copiedComponents) {
    auto copy = std::make_unique<SceneObject>(source.Name());
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    remap.Add(&source, copy.get());
    remap.Add(&from, &to);
    for (const auto& component : source.Components()) {
        // The clone's reference fields may still hold source addresses here, so it is listed for
        // the second pass.
        Component& added = copy->AddComponent(component->Clone());
        remap.Add(component.get(), &added);
        copiedComponents.push_back(&added);
    }
    for (std::size_t i = 0; i < source.ChildCount(); ++i) {
        copy->AddChild(CopyTree(source.Child(i), remap, copiedComponents));
    }
    return copy;
}
}  // namespace

std::unique_ptr<SceneObject> ObjectCloner::Clone(const SceneObject& source) {
    PointerRemap remap;
    std::vector<Component*> copied;
    auto root = CopyTree(source, remap, copied);
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (Component* c : copied) {
        // A component whose type isn't registered is still copied, but its reference fields are
        // not remapped.
        if (const TypeInfo* info = registry.Find(c->TypeName())) {
            for (const FieldInfo& field : info->fields) {
                if (field.remap) {
                    field.remap(*c, remap);
                }
            }
        }
    }
    return root;
}

}  // namespace engine
