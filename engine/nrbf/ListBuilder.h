#pragma once

#include "engine/nrbf/Document.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::nrbf {

// Capacity and change counter of a generic list, which the stream records.
struct ListShape {
    std::int32_t capacity = 0;
    std::int32_t version = 0;

    // What a list made empty and given count items one by one holds: capacity 0, then 4,
    // doubling as it fills; one change per item.
    static ListShape AfterAdds(std::size_t count);
};

// Makes generic list objects in a document the way the run time lays them out, so that a
// document built here serializes exactly as the platform's serializer would write the list.
// Lists of one element type share one ClassInfo, and empty lists share one empty array, as
// the run time's lists share their static empty array.
class ListBuilder {
public:
    explicit ListBuilder(Document& document) : document_(document) {}

    // The member type that a member holding a list of that element type has.
    static MemberType ListType(PrimitiveType element);
    static MemberType ListType(const ClassInfo& element);

    ObjectRef Int32List(std::span<const std::int32_t> items);
    ObjectRef Int32List(std::span<const std::int32_t> items, ListShape shape);
    ObjectRef BooleanList(const std::vector<bool>& items);
    ObjectRef BooleanList(const std::vector<bool>& items, ListShape shape);
    // Any primitive element type; items must all be of that type. Unused capacity holds zeros.
    ObjectRef PrimitiveList(PrimitiveType element, std::vector<Value> items, ListShape shape);
    // Items are objects of class element (value types unless elementsAreValues is false).
    // Unused capacity holds zeroed value objects, or nulls for reference elements.
    ObjectRef ClassList(const std::shared_ptr<const ClassInfo>& element, std::span<const ObjectRef> items,
                        ListShape shape, bool elementsAreValues = true);
    ObjectRef ClassList(const std::shared_ptr<const ClassInfo>& element, std::span<const ObjectRef> items);

    // A zero-valued object of the class: zeros for primitives, nulls for everything else.
    ObjectRef ZeroObject(const std::shared_ptr<const ClassInfo>& info, bool valueType);

private:
    // What lists of one element type share: their class description and their empty array.
    struct Kind {
        std::shared_ptr<const ClassInfo> info;
        std::optional<ObjectRef> emptyItems;
    };

    Kind& PrimitiveKind(PrimitiveType element);
    Kind& ClassKind(const std::shared_ptr<const ClassInfo>& element);
    ObjectRef MakeList(const Kind& kind, ObjectRef items, std::int32_t size, std::int32_t version);

    Document& document_;
    std::array<Kind, 17> primitiveKinds_;
    std::map<const ClassInfo*, Kind> classKinds_;
};

}  // namespace engine::nrbf
