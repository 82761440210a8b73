/*
 * Holds the process-wide table of component types and finds types, fields and operations by name,
 * giving null for an unknown one.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const auto& o : operations) {
        if (o.name == operationName) {
            return &o;
        }
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Creates an empty entry on first use. Map nodes do not move when others are added, so a
// TypeBuilder can keep the reference.
TypeInfo& TypeRegistry::Entry(std::string_view name) {
    auto it = types_.find(name);
    if (it == types_.end()) {
        it = types_.emplace(std::string(name), TypeInfo{}).first;
        it->second.name = std::string(name);
    }
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it != types_.end() ? &it->second : nullptr;
}

// In name order, as the map is sorted.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : types_) {
        all.push_back(&info);
    }
    return all;
}

}  // namespace engine
