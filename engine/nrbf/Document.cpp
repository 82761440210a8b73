/*
 * Stores the graph's objects in one list and hands out their indexes as references. Every typed
 * lookup ends in Get, which checks the range and then the kind, so callers test for null instead
 * of catching errors.
 */
#include "engine/nrbf/Document.h"

namespace engine::nrbf {

// The new object's index is its reference and stays valid as the list grows. Pointers from
// GetClass, GetArray and GetString do not: growing the list may move the objects.
ObjectRef Document::Add(Object object) {
    objects_.push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(objects_.size() - 1)};
}

ObjectRef Document::AddString(std::string text) {
    return Add(StringObject{std::move(text)});
}

template <class T>
const T* Document::Get(ObjectRef ref) const {
    if (ref.index >= objects_.size()) {
        return nullptr;
    }
    return std::get_if<T>(&objects_[ref.index]);
}

const ClassObject* Document::GetClass(ObjectRef ref) const {
    return Get<ClassObject>(ref);
}
const ArrayObject* Document::GetArray(ObjectRef ref) const {
    return Get<ArrayObject>(ref);
}
const StringObject* Document::GetString(ObjectRef ref) const {
    return Get<StringObject>(ref);
}

ClassObject* Document::GetClass(ObjectRef ref) {
    // Casting const away is allowed because this overload runs only on a non-const Document.
    return const_cast<ClassObject*>(Get<ClassObject>(ref));
}
ArrayObject* Document::GetArray(ObjectRef ref) {
    return const_cast<ArrayObject*>(Get<ArrayObject>(ref));
}
StringObject* Document::GetString(ObjectRef ref) {
    return const_cast<StringObject*>(Get<StringObject>(ref));
}

const ClassObject* Document::GetClass(const Value& value) const {
    // A value that holds no reference gives null here, before any lookup.
    const ObjectRef* ref = value.AsRef();
    return ref ? GetClass(*ref) : nullptr;
}

const ArrayObject* Document::GetArray(const Value& value) const {
    const ObjectRef* ref = value.AsRef();
    return ref ? GetArray(*ref) : nullptr;
}

const StringObject* Document::GetString(const Value& value) const {
    const ObjectRef* ref = value.AsRef();
    return ref ? GetString(*ref) : nullptr;
}

// Compares kinds only; class names are not checked.
bool Document::Fits(const MemberType& type, const Object& object) {
    const auto* array = std::get_if<ArrayObject>(&object);
    switch (type.binaryType) {
        case BinaryType::Primitive:
            // Primitives are held as values, never as objects in the list.
            return false;
        case BinaryType::Object:
            return true;
        case BinaryType::String:
            return std::holds_alternative<StringObject>(object);
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // Arrays pass too, since a member declared with a class type can hold one; only
            // strings are ruled out.
            return !std::holds_alternative<StringObject>(object);
        case BinaryType::ObjectArray:
            return array && array->elementType.binaryType == BinaryType::Object;
        case BinaryType::StringArray:
            return array && array->elementType.binaryType == BinaryType::String;
        case BinaryType::PrimitiveArray:
            // The element type must match exactly: an Int32 array does not fit a member declared
            // as an array of Byte.
            return array && array->elementType.binaryType == BinaryType::Primitive &&
                   array->elementType.primitive == type.primitive;
    }
    return false;
}

const ClassObject* Document::RootClass() const {
    // Null when no root was set, and also when the root is an array or a string.
    return root_ ? GetClass(*root_) : nullptr;
}

}  // namespace engine::nrbf
