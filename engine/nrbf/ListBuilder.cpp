/*
 * Builds list objects inside a document: first the array of items padded to capacity, then the
 * list object that refers to it. The public overloads turn their items into values and a
 * ListShape, and end in PrimitiveList or ClassList, which both finish in MakeList. A Kind per
 * element type, filled on first use, holds the class description and the empty array that later
 * lists reuse. The builder adds to the document it was given and keeps these caches for its own
 * lifetime.
 */
#include "engine/nrbf/ListBuilder.h"

#include "engine/nrbf/GenericList.h"

#include <algorithm>

namespace engine::nrbf {

// Five items give capacity 0, 4, then 8, with version 5; no items give 0 and 0. The first step
// must be 4, since doubling 0 would never reach count.
ListShape ListShape::AfterAdds(std::size_t count) {
    std::int32_t capacity = 0;
    while (static_cast<std::size_t>(capacity) < count) {
        capacity = capacity == 0 ? 4 : capacity * 2;
    }
    return ListShape{capacity, static_cast<std::int32_t>(count)};
}

MemberType ListBuilder::ListType(PrimitiveType element) {
    return MemberType::SystemClass(GenericList::ClassName(element));
}

MemberType ListBuilder::ListType(const ClassInfo& element) {
    return MemberType::SystemClass(GenericList::ClassName(element.name, element.libraryName));
}

ObjectRef ListBuilder::Int32List(std::span<const std::int32_t> items) {
    return Int32List(items, ListShape::AfterAdds(items.size()));
}

ObjectRef ListBuilder::Int32List(std::span<const std::int32_t> items, ListShape shape) {
    std::vector<Value> values(items.begin(), items.end());
    return PrimitiveList(PrimitiveType::Int32, std::move(values), shape);
}

ObjectRef ListBuilder::BooleanList(const std::vector<bool>& items) {
    return BooleanList(items, ListShape::AfterAdds(items.size()));
}

ObjectRef ListBuilder::BooleanList(const std::vector<bool>& items, ListShape shape) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (bool item : items) {
        values.emplace_back(item);
    }
    return PrimitiveList(PrimitiveType::Boolean, std::move(values), shape);
}

namespace {

std::shared_ptr<const ClassInfo> MakeListInfo(std::string listName, MemberType itemsType) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(listName);
    // MakeList fills its values in this same order, so the two must change together.
    info->members = {{"_items", std::move(itemsType)},
                     {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                     {"_version", MemberType::Primitive(PrimitiveType::Int32)}};
    return info;
}

// Types a single element of the array, without the "[]" that ClassKind adds for the _items member.
MemberType ElementType(const ClassInfo& element) {
    return element.IsSystem() ? MemberType::SystemClass(element.name)
                              : MemberType::Class(element.name, element.libraryName);
}

}  // namespace

ListBuilder::Kind& ListBuilder::PrimitiveKind(PrimitiveType element) {
    // The wire value is the index, and the 17 slots reach up to UInt64 (16), so Null and String
    // must not be passed.
    Kind& kind = primitiveKinds_[static_cast<std::size_t>(element)];
    if (!kind.info) {
        kind.info = MakeListInfo(GenericList::ClassName(element), MemberType::PrimitiveArray(element));
    }
    return kind;
}

ListBuilder::Kind& ListBuilder::ClassKind(const std::shared_ptr<const ClassInfo>& element) {
    // The key is the address of the ClassInfo, not its name: two descriptions of the same class
    // get separate kinds and share no empty array.
    Kind& kind = classKinds_[element.get()];
    if (!kind.info) {
        const MemberType items = element->IsSystem()
                                     ? MemberType::SystemClass(element->name + "[]")
                                     : MemberType::Class(element->name + "[]", element->libraryName);
        kind.info = MakeListInfo(GenericList::ClassName(element->name, element->libraryName), items);
    }
    return kind;
}

ObjectRef ListBuilder::PrimitiveList(PrimitiveType element, std::vector<Value> items, ListShape shape) {
    Kind& kind = PrimitiveKind(element);
    // Taken before the resize below, after which items.size() is the capacity and no longer the
    // count.
    const std::size_t size = items.size();
    // A negative capacity counts as 0, and one too small is raised to the item count: 3 items with
    // capacity 2 get an array of 3.
    const std::size_t capacity = std::max(size, static_cast<std::size_t>(std::max(shape.capacity, 0)));
    ObjectRef array;
    // Sharing depends on capacity, not on count. An empty list with capacity 4 still gets its own
    // array of four zeros.
    if (capacity == 0 && kind.emptyItems) {
        array = *kind.emptyItems;
    } else {
        items.resize(capacity, Value::Zero(element));
        array = document_.Add(ArrayObject::Single(MemberType::Primitive(element), std::move(items)));
        // The first list without capacity creates the shared array, and later ones take the branch
        // above.
        if (capacity == 0) {
            kind.emptyItems = array;
        }
    }
    return MakeList(kind, array, static_cast<std::int32_t>(size), shape.version);
}

ObjectRef ListBuilder::ClassList(const std::shared_ptr<const ClassInfo>& element,
                                 std::span<const ObjectRef> items) {
    return ClassList(element, items, ListShape::AfterAdds(items.size()));
}

ObjectRef ListBuilder::ClassList(const std::shared_ptr<const ClassInfo>& element,
                                 std::span<const ObjectRef> items, ListShape shape, bool elementsAreValues) {
    Kind& kind = ClassKind(element);
    const std::size_t capacity =
        std::max(items.size(), static_cast<std::size_t>(std::max(shape.capacity, 0)));
    ObjectRef array;
    if (capacity == 0 && kind.emptyItems) {
        array = *kind.emptyItems;
    } else {
        std::vector<Value> values(items.begin(), items.end());
        // Each unused slot of a value type gets its own zeroed object in the document. The flag
        // affects this padding only; the given items go in as they are.
        while (values.size() < capacity) {
            values.push_back(elementsAreValues ? Value(ZeroObject(element, true)) : Value());
        }
        array = document_.Add(ArrayObject::Single(ElementType(*element), std::move(values)));
        if (capacity == 0) {
            kind.emptyItems = array;
        }
    }
    return MakeList(kind, array, static_cast<std::int32_t>(items.size()), shape.version);
}

ObjectRef ListBuilder::ZeroObject(const std::shared_ptr<const ClassInfo>& info, bool valueType) {
    ClassObject object;
    object.info = info;
    object.valueType = valueType;
    object.values.reserve(info->members.size());
    // One value is pushed per member, in member order, so that values lines up with info->members.
    for (const MemberInfo& member : info->members) {
        object.values.push_back(
            member.type.binaryType == BinaryType::Primitive ? Value::Zero(member.type.primitive) : Value());
    }
    return document_.Add(std::move(object));
}

ObjectRef ListBuilder::MakeList(const Kind& kind, ObjectRef items, std::int32_t size, std::int32_t version) {
    ClassObject list;
    list.info = kind.info;
    list.values = {Value(items), Value(size), Value(version)};
    return document_.Add(std::move(list));
}

}  // namespace engine::nrbf
