#pragma once

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// An object of a class: its shared description and one value per member, in member order.
struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;
    // A value type (struct): the stream writes it inline where it is used, without identity.
    bool valueType = false;

    // The value of the member of that name, or null when the class has no such member.
    const Value* Find(std::string_view memberName) const;
    Value* Find(std::string_view memberName);
};

}  // namespace engine::nrbf
