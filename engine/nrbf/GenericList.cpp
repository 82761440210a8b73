/*
 * Builds and parses generic list class names, and gets the stored items out of list objects.
 * ClassName joins an element type and library between a fixed prefix and suffix, and
 * ItemsTypeForListName undoes this to work out the type of _items. Read checks a list object and
 * returns a view of its array, and ReadObjects builds on that view to collect references. Failures
 * come back as Error values with no byte offset.
 */
#include "engine/nrbf/GenericList.h"

namespace engine::nrbf {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListSuffix = "]]";

// Null and primitives are tested first because they need no lookup in the document. A value that
// passes every test is a reference that leads to no string, array or class object.
std::string DescribeValue(const Document& document, const Value& value) {
    if (value.IsNull()) {
        return "null";
    }
    if (auto primitive = value.Primitive()) {
        return std::string(PrimitiveTypeName(*primitive));
    }
    if (document.GetString(value)) {
        return "a string";
    }
    if (document.GetArray(value)) {
        return "an array";
    }
    if (const auto* instance = document.GetClass(value)) {
        return "an object of class " + instance->info->name;
    }
    return "a reference to nothing";
}

}  // namespace

std::string GenericList::ClassName(std::string_view elementTypeName, std::string_view elementLibrary) {
    std::string name(kListPrefix);
    name.append(elementTypeName).append(", ").append(elementLibrary).append(kListSuffix);
    return name;
}

std::string GenericList::ClassName(PrimitiveType element) {
    return ClassName(PrimitiveSystemTypeName(element), kCoreLibrary);
}

std::optional<MemberType> GenericList::ItemsTypeForListName(std::string_view className) {
    // The prefix ends in "[[" and the suffix is "]]", so the two cannot overlap in a matching name
    // and the length computed below cannot wrap.
    if (!className.starts_with(kListPrefix) || !className.ends_with(kListSuffix)) {
        return std::nullopt;
    }
    const std::string_view argument =
        className.substr(kListPrefix.size(), className.size() - kListPrefix.size() - kListSuffix.size());
    // The element's type name ends at the first ", " outside nested brackets.
    int nesting = 0;
    std::size_t split = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < argument.size(); ++i) {
        if (argument[i] == '[') {
            ++nesting;
        } else if (argument[i] == ']') {
            --nesting;
        } else if (nesting == 0 && argument[i] == ',' && argument[i + 1] == ' ') {
            split = i;
            break;
        }
    }
    if (split == std::string_view::npos || split == 0) {
        return std::nullopt;
    }
    const std::string_view typeName = argument.substr(0, split);
    const std::string_view library = argument.substr(split + 2);
    // Wire values 1 to 16 end at UInt64. String lies above that range and is matched by name after
    // the loop.
    for (std::uint8_t raw = 1; raw <= 16; ++raw) {
        const auto primitive = static_cast<PrimitiveType>(raw);
        if (IsValuePrimitive(primitive) && PrimitiveSystemTypeName(primitive) == typeName) {
            return MemberType::PrimitiveArray(primitive);
        }
    }
    if (typeName == "System.String") {
        return MemberType::StringArray();
    }
    if (typeName == "System.Object") {
        return MemberType::ObjectArray();
    }
    // The result describes the array, not one element, hence the "[]". Elements from mscorlib
    // become a SystemClass, which carries no library, while others keep theirs.
    std::string arrayName = std::string(typeName) + "[]";
    if (library.starts_with("mscorlib,") || library == "mscorlib") {
        return MemberType::SystemClass(std::move(arrayName));
    }
    return MemberType::Class(std::move(arrayName), std::string(library));
}

Result<std::optional<GenericList::View>> GenericList::Read(const Document& document, const Value& value) {
    if (value.IsNull()) {
        // Null counts as success with an empty optional, so callers test the Result first and the
        // optional second.
        return std::optional<View>();
    }
    const ClassObject* list = document.GetClass(value);
    if (list == nullptr) {
        return Error{"a list is expected but the value is " + DescribeValue(document, value), std::nullopt};
    }
    const Value* items = list->Find("_items");
    const Value* size = list->Find("_size");
    if (items == nullptr || size == nullptr) {
        return Error{"class " + list->info->name + " is not a list: it lacks _items or _size", std::nullopt};
    }
    View view;
    view.items = document.GetArray(*items);
    if (view.items == nullptr) {
        return Error{"the _items of list " + list->info->name + " is " + DescribeValue(document, *items) +
                         ", not an array",
                     std::nullopt};
    }
    const auto* count = size->As<std::int32_t>();
    if (count == nullptr) {
        return Error{"the _size of list " + list->info->name + " is " + DescribeValue(document, *size) +
                         ", not an Int32",
                     std::nullopt};
    }
    // The sign is tested first because the cast would turn a negative count into a huge one. A
    // _size of 5 over 4 elements is refused, which keeps loops up to size inside the array.
    if (*count < 0 || static_cast<std::size_t>(*count) > view.items->elements.size()) {
        return Error{"list " + list->info->name + " claims " + std::to_string(*count) +
                         " items but holds room for " + std::to_string(view.items->elements.size()),
                     std::nullopt};
    }
    view.size = *count;
    // A missing _version, or one that is not an Int32, is no error and leaves the view's 0.
    if (const Value* version = list->Find("_version")) {
        if (const auto* number = version->As<std::int32_t>()) {
            view.version = *number;
        }
    }
    return std::optional<View>(view);
}

Result<std::optional<std::vector<ObjectRef>>> GenericList::ReadObjects(const Document& document,
                                                                       const Value& value) {
    auto list = Read(document, value);
    if (!list) {
        return list.GetError();
    }
    if (!*list) {
        return std::optional<std::vector<ObjectRef>>();
    }
    std::vector<ObjectRef> items;
    items.reserve(static_cast<std::size_t>((*list)->size));
    for (std::int32_t i = 0; i < (*list)->size; ++i) {
        const Value& element = (*list)->items->elements[static_cast<std::size_t>(i)];
        // Slots at or past size are not visited, so null padding there is accepted, while a null
        // within the count is an error.
        if (document.GetClass(element) == nullptr) {
            return Error{"item " + std::to_string(i) + " of the list is " + DescribeValue(document, element) +
                             ", not an object",
                         std::nullopt};
        }
        items.push_back(*element.AsRef());
    }
    return std::optional<std::vector<ObjectRef>>(std::move(items));
}

// There is no document here to follow a reference with, so any reference is reported as "an
// object".
Error GenericList::WrongElement(std::size_t index, const Value& element, std::string_view expected) {
    std::string held = "an object";
    if (element.IsNull()) {
        held = "null";
    } else if (auto primitive = element.Primitive()) {
        held = std::string(PrimitiveTypeName(*primitive));
    }
    return Error{
        "item " + std::to_string(index) + " of the list is " + held + ", not " + std::string(expected),
        std::nullopt};
}

}  // namespace engine::nrbf
