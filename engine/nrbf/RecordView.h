#pragma once

#include "engine/nrbf/Document.h"
#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// Typed, checked access to the members of one class object, for code that maps a record of
// its own onto a document. Members are found by name; a missing member or a value of another
// type is an Error naming the member and the class.
class RecordView {
public:
    RecordView(const Document& document, const ClassObject& object)
        : document_(&document), object_(&object) {}

    static Result<RecordView> Root(const Document& document);
    static Result<RecordView> Of(const Document& document, const Value& value);

    const ClassObject& Object() const { return *object_; }
    const std::string& ClassName() const { return object_->info->name; }
    bool Has(std::string_view member) const { return object_->Find(member) != nullptr; }
    const Value* Find(std::string_view member) const { return object_->Find(member); }

    template <class T>
    Result<T> Primitive(std::string_view member) const;
    // A single-dimensional array of primitives; nullopt for a null member.
    template <class T>
    Result<std::optional<std::vector<T>>> PrimitiveArray(std::string_view member) const;
    // The first _size items of a generic list of primitives; nullopt for a null member.
    template <class T>
    Result<std::optional<std::vector<T>>> PrimitiveList(std::string_view member) const;
    // The first _size items of a generic list of class objects; nullopt for a null member.
    Result<std::optional<std::vector<RecordView>>> ClassList(std::string_view member) const;
    Result<std::optional<RecordView>> Class(std::string_view member) const;
    Result<std::optional<std::string>> String(std::string_view member) const;

private:
    Result<const Value*> Member(std::string_view member) const;
    Error Problem(std::string_view member, const std::string& what) const;
    std::string Held(const Value& value) const;

    const Document* document_;
    const ClassObject* object_;
};

template <class T>
Result<T> RecordView::Primitive(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    const T* held = (*value)->template As<T>();
    if (held == nullptr) {
        return Problem(
            member, "is " + Held(**value) + ", not " + std::string(PrimitiveTypeName(*PrimitiveTypeOf<T>())));
    }
    return *held;
}

template <class T>
Result<std::optional<std::vector<T>>> RecordView::PrimitiveArray(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    if ((*value)->IsNull()) {
        return std::optional<std::vector<T>>();
    }
    const ArrayObject* array = document_->GetArray(**value);
    constexpr PrimitiveType wanted = *PrimitiveTypeOf<T>();
    if (array == nullptr || array->elementType.binaryType != BinaryType::Primitive ||
        array->elementType.primitive != wanted || array->lengths.size() != 1) {
        return Problem(member,
                       "is " + Held(**value) + ", not an array of " + std::string(PrimitiveTypeName(wanted)));
    }
    std::vector<T> items;
    items.reserve(array->elements.size());
    for (const Value& element : array->elements) {
        const T* held = element.As<T>();
        if (held == nullptr) {
            return Problem(member, "holds an element that is " + Held(element));
        }
        items.push_back(*held);
    }
    return std::optional<std::vector<T>>(std::move(items));
}

template <class T>
Result<std::optional<std::vector<T>>> RecordView::PrimitiveList(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    auto items = GenericList::ReadPrimitives<T>(*document_, **value);
    if (!items) {
        return Problem(member, items.GetError().message);
    }
    return items;
}

}  // namespace engine::nrbf
