/*
 * Finds a member's index by exact name, taking the first match if names repeat.
 */
#include "engine/nrbf/ClassInfo.h"

namespace engine::nrbf {

std::optional<std::size_t> ClassInfo::FindMember(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
