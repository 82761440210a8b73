#pragma once

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// The run time's generic list (System.Collections.Generic.List`1): a system class with the
// members _items (an array whose length is the capacity), _size (the count) and _version.
class GenericList {
public:
    static constexpr std::string_view kCoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    // "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=...]]"
    static std::string ClassName(std::string_view elementTypeName, std::string_view elementLibrary);
    static std::string ClassName(PrimitiveType element);
    // The type of _items for a list class name, when the name is a generic list's.
    static std::optional<MemberType> ItemsTypeForListName(std::string_view className);

    struct View {
        const ArrayObject* items = nullptr;
        std::int32_t size = 0;
        std::int32_t version = 0;
    };

    // The list a value refers to, nullopt for null. Any class with an array member _items and
    // an Int32 member _size with 0 <= _size <= length of _items is taken, whatever its name.
    static Result<std::optional<View>> Read(const Document& document, const Value& value);
    // The first _size items of a list of primitives of type T.
    template <class T>
    static Result<std::optional<std::vector<T>>> ReadPrimitives(const Document& document, const Value& value);
    // The first _size items of a list of class objects (each non-null).
    static Result<std::optional<std::vector<ObjectRef>>> ReadObjects(const Document& document,
                                                                     const Value& value);

private:
    static Error WrongElement(std::size_t index, const Value& element, std::string_view expected);
};

template <class T>
Result<std::optional<std::vector<T>>> GenericList::ReadPrimitives(const Document& document,
                                                                  const Value& value) {
    auto list = Read(document, value);
    if (!list) {
        return list.GetError();
    }
    if (!*list) {
        return std::optional<std::vector<T>>();
    }
    std::vector<T> items;
    items.reserve(static_cast<std::size_t>((*list)->size));
    for (std::int32_t i = 0; i < (*list)->size; ++i) {
        const Value& element = (*list)->items->elements[static_cast<std::size_t>(i)];
        const T* held = element.As<T>();
        if (held == nullptr) {
            return WrongElement(static_cast<std::size_t>(i), element,
                                PrimitiveTypeName(*PrimitiveTypeOf<T>()));
        }
        items.push_back(*held);
    }
    return std::optional<std::vector<T>>(std::move(items));
}

}  // namespace engine::nrbf
