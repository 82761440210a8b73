#pragma once

#include "engine/nrbf/ArrayObject.h"
#include "engine/nrbf/ClassObject.h"
#include "engine/nrbf/StringObject.h"
#include "engine/nrbf/Value.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::nrbf {

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

// One serialized object graph. Objects live in one list and refer to each other by index,
// so objects shared in the stream stay shared here and cycles are harmless.
class Document {
public:
    ObjectRef Add(Object object);
    ObjectRef AddString(std::string text);

    const std::vector<Object>& Objects() const { return objects_; }
    std::size_t Size() const { return objects_.size(); }
    bool Contains(ObjectRef ref) const { return ref.index < objects_.size(); }

    // Null when the reference is out of range or names an object of another kind.
    const ClassObject* GetClass(ObjectRef ref) const;
    ClassObject* GetClass(ObjectRef ref);
    const ArrayObject* GetArray(ObjectRef ref) const;
    ArrayObject* GetArray(ObjectRef ref);
    const StringObject* GetString(ObjectRef ref) const;
    StringObject* GetString(ObjectRef ref);
    // The same for a value: null unless it refers to an object of that kind.
    const ClassObject* GetClass(const Value& value) const;
    const ArrayObject* GetArray(const Value& value) const;
    const StringObject* GetString(const Value& value) const;

    std::optional<ObjectRef> Root() const { return root_; }
    void SetRoot(ObjectRef root) { root_ = root; }
    const ClassObject* RootClass() const;

    void Reserve(std::size_t objects) { objects_.reserve(objects); }

    // Whether an object may stand where a value of that member type is expected.
    static bool Fits(const MemberType& type, const Object& object);

private:
    template <class T>
    const T* Get(ObjectRef ref) const;

    std::vector<Object> objects_;
    std::optional<ObjectRef> root_;
};

}  // namespace engine::nrbf
