/*
 * Gives named, type-checked access to the members of a class object. Root and Of make a view from
 * a document, and the getters first find the member through Member, then check what it holds. A
 * missing member or a wrong type is an Error, while a null member is a success with an empty
 * optional. Views refer to the document and object and do not own them, so the document must
 * outlive them.
 */
#include "engine/nrbf/RecordView.h"

namespace engine::nrbf {

Result<RecordView> RecordView::Root(const Document& document) {
    const ClassObject* root = document.RootClass();
    if (root == nullptr) {
        return Error{"the stream's root object is not a class object", std::nullopt};
    }
    return RecordView(document, *root);
}

Result<RecordView> RecordView::Of(const Document& document, const Value& value) {
    const ClassObject* object = document.GetClass(value);
    if (object == nullptr) {
        return Error{"the value is not a class object", std::nullopt};
    }
    return RecordView(document, *object);
}

Result<const Value*> RecordView::Member(std::string_view member) const {
    const Value* value = object_->Find(member);
    if (value == nullptr) {
        return Error{"class " + ClassName() + " has no member " + std::string(member), std::nullopt};
    }
    return value;
}

// The text in what continues a sentence, as in "member a of Foo is null, not a string", so it
// starts with a verb where the caller words it.
Error RecordView::Problem(std::string_view member, const std::string& what) const {
    return Error{"member " + std::string(member) + " of " + ClassName() + " " + what, std::nullopt};
}

// Arrays are described with their element type and objects with their class, which is why the
// document is consulted here.
std::string RecordView::Held(const Value& value) const {
    if (value.IsNull()) {
        return "null";
    }
    if (auto primitive = value.Primitive()) {
        return std::string(PrimitiveTypeName(*primitive));
    }
    if (document_->GetString(value)) {
        return "a string";
    }
    if (const ArrayObject* array = document_->GetArray(value)) {
        return "an array of " + array->elementType.Describe();
    }
    if (const ClassObject* object = document_->GetClass(value)) {
        return "an object of class " + object->info->name;
    }
    return "a reference to nothing";
}

Result<std::optional<std::vector<RecordView>>> RecordView::ClassList(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    auto refs = GenericList::ReadObjects(*document_, **value);
    if (!refs) {
        // The list reader does not know which member it was given, so its message is wrapped with
        // the member and class name.
        return Problem(member, refs.GetError().message);
    }
    if (!*refs) {
        return std::optional<std::vector<RecordView>>();
    }
    std::vector<RecordView> views;
    views.reserve((*refs)->size());
    for (ObjectRef ref : **refs) {
        // ReadObjects has already checked that each item leads to a class object, so the result of
        // GetClass is used without another test.
        views.emplace_back(*document_, *document_->GetClass(ref));
    }
    return std::optional<std::vector<RecordView>>(std::move(views));
}

Result<std::optional<RecordView>> RecordView::Class(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    // Null is handled before the lookup, since otherwise it would be reported as a wrong type.
    if ((*value)->IsNull()) {
        return std::optional<RecordView>();
    }
    const ClassObject* object = document_->GetClass(**value);
    if (object == nullptr) {
        return Problem(member, "is " + Held(**value) + ", not a class object");
    }
    return std::optional<RecordView>(RecordView(*document_, *object));
}

Result<std::optional<std::string>> RecordView::String(std::string_view member) const {
    auto value = Member(member);
    if (!value) {
        return value.GetError();
    }
    if ((*value)->IsNull()) {
        return std::optional<std::string>();
    }
    const StringObject* text = document_->GetString(**value);
    if (text == nullptr) {
        return Problem(member, "is " + Held(**value) + ", not a string");
    }
    // The text is copied, so unlike a view the result does not depend on the document's lifetime.
    return std::optional<std::string>(text->value);
}

}  // namespace engine::nrbf
