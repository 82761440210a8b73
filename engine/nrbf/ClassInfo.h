#pragma once

#include "engine/nrbf/MemberType.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

struct MemberInfo {
    std::string name;
    MemberType type;
    bool operator==(const MemberInfo&) const = default;
};

// The description of a class as the stream records it. Objects of one class share one
// ClassInfo, which is what lets the writer describe a class once and refer to it after.
struct ClassInfo {
    std::string libraryName;  // empty for a system class (the core library's)
    std::string name;
    std::vector<MemberInfo> members;

    bool IsSystem() const { return libraryName.empty(); }
    std::optional<std::size_t> FindMember(std::string_view memberName) const;

    bool operator==(const ClassInfo&) const = default;
};

}  // namespace engine::nrbf
