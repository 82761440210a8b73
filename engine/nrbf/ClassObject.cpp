/*
 * Looks up a member's value through the shared class description.
 */
#include "engine/nrbf/ClassObject.h"

namespace engine::nrbf {

const Value* ClassObject::Find(std::string_view memberName) const {
    if (!info) {
        return nullptr;
    }
    const auto index = info->FindMember(memberName);
    // values can be shorter than the member list, for instance while being filled.
    if (!index || *index >= values.size()) {
        return nullptr;
    }
    return &values[*index];
}

Value* ClassObject::Find(std::string_view memberName) {
    return const_cast<Value*>(static_cast<const ClassObject&>(*this).Find(memberName));
}

}  // namespace engine::nrbf
