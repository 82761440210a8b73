/*
 * Turns a save record into a serialized document whose layout a test can bend: members left out,
 * replaced or added, lists given another shape, other library and class names. The setters only
 * note the wishes; Build walks the table of save members, asks the Assembler for each one's type
 * and value, and adds the root object last. Bytes then passes the document to the engine's generic
 * writer. The builder is not changed by building, so one set-up can serve several records.
 */
#include "tests/game/save/SaveDocumentBuilder.h"

#include <stdexcept>
#include <type_traits>

#include "engine/nrbf/Writer.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort::test {

namespace {
using namespace engine::nrbf;

// Describes a value type whose members are all single-precision floats. The order of the names
// fixes the order in which Make must later list the values.
std::shared_ptr<const ClassInfo> Struct(const std::string& library, const std::string& name,
                                        std::initializer_list<const char*> members) {
    auto info = std::make_shared<ClassInfo>();
    info->libraryName = library;
    info->name = name;
    for (const char* member : members) {
        info->members.push_back({member, MemberType::Primitive(PrimitiveType::Single)});
    }
    return info;
}

// Creates the objects of one document. It holds references to the document and to the builder's
// shapes, so it must not outlive either; Build keeps it as a local.
class Assembler {
public:
    Assembler(Document& document, const std::string& library, const std::map<std::string, ListShape>& shapes)
        : document_(document),
          lists_(document),
          shapes_(shapes),
          vector_(Struct(library, "SerializableVector3", {"x", "y", "z"})),
          quaternion_(Struct(library, "SerializableQuaternion", {"x", "y", "z", "w"})) {}

    ListBuilder& Lists() { return lists_; }

    // The member's type and value; lists the record shares between members stay one object.
    template <class T>
    std::pair<MemberType, Value> Member(const std::string& name, SaveGameMembers::Kind kind,
                                        const SharedList<T>& list) {
        const MemberType type = TypeOf<T>(kind);
        // A null list still needs its declared type, so the member is written with that type and
        // an empty value.
        if (!list) {
            return {type, Value()};
        }
        // The kind belongs to the key because the same items become different objects as an array
        // and as a list. If two members of one kind share a list, the first creates the object and
        // the second gets the same reference; the shape then comes from the first member's name.
        const auto key = std::make_pair(static_cast<const void*>(list.get()), kind);
        if (auto known = made_.find(key); known != made_.end()) {
            return {type, Value(known->second)};
        }
        const ObjectRef ref = Make(name, kind, *list);
        made_.emplace(key, ref);
        return {type, Value(ref)};
    }
    // Chosen for plain numbers, which are stored in the root object itself and need no object of
    // their own.
    template <class T>
    requires std::is_arithmetic_v<T> std::pair<MemberType, Value> Member(const std::string&,
                                                                         SaveGameMembers::Kind, T value) {
        return {MemberType::Primitive(*PrimitiveTypeOf<T>()), Value(value)};
    }

private:
    template <class T>
    MemberType TypeOf(SaveGameMembers::Kind kind) const {
        if constexpr (std::is_same_v<T, SerializableVector3>) {
            return ListBuilder::ListType(*vector_);
        } else if constexpr (std::is_same_v<T, SerializableQuaternion>) {
            return ListBuilder::ListType(*quaternion_);
        } else {
            // The element type alone cannot tell a bare array from a list of the same numbers, so
            // the member's kind decides.
            if (kind == SaveGameMembers::Kind::FloatArray || kind == SaveGameMembers::Kind::IntArray) {
                return MemberType::PrimitiveArray(*PrimitiveTypeOf<T>());
            }
            return ListBuilder::ListType(*PrimitiveTypeOf<T>());
        }
    }

    ListShape ShapeOf(const std::string& name, std::size_t count) const {
        const auto found = shapes_.find(name);
        // A member without a requested shape gets the one AfterAdds gives for its item count.
        return found != shapes_.end() ? found->second : ListShape::AfterAdds(count);
    }

    template <class T>
    ObjectRef Make(const std::string& name, SaveGameMembers::Kind kind, const std::vector<T>& items) {
        if constexpr (std::is_same_v<T, SerializableVector3> || std::is_same_v<T, SerializableQuaternion>) {
            const auto& info = std::is_same_v<T, SerializableVector3> ? vector_ : quaternion_;
            std::vector<ObjectRef> refs;
            for (const T& item : items) {
                ClassObject object;
                object.info = info;
                // Marks the item as a struct instead of a class instance.
                object.valueType = true;
                // x, y, z and, for a quaternion, w follow the order declared in Struct; a
                // different order would put numbers under the wrong names.
                object.values = {Value(item.x), Value(item.y), Value(item.z)};
                if constexpr (std::is_same_v<T, SerializableQuaternion>) {
                    object.values.emplace_back(item.w);
                }
                refs.push_back(document_.Add(std::move(object)));
            }
            return lists_.ClassList(info, refs, ShapeOf(name, items.size()));
        } else {
            std::vector<Value> values;
            for (const T item : items) {
                values.emplace_back(item);
            }
            // A bare array has no list object around it, so a shape requested for such a member
            // has no effect.
            if (kind == SaveGameMembers::Kind::FloatArray || kind == SaveGameMembers::Kind::IntArray) {
                return document_.Add(
                    ArrayObject::Single(MemberType::Primitive(*PrimitiveTypeOf<T>()), std::move(values)));
            }
            return lists_.PrimitiveList(*PrimitiveTypeOf<T>(), std::move(values),
                                        ShapeOf(name, items.size()));
        }
    }

    Document& document_;
    ListBuilder lists_;
    const std::map<std::string, ListShape>& shapes_;
    std::shared_ptr<const ClassInfo> vector_;
    std::shared_ptr<const ClassInfo> quaternion_;
    // Objects already made in this document. The keys are addresses of the record's lists, which
    // stay valid because the record outlives the Assembler.
    std::map<std::pair<const void*, SaveGameMembers::Kind>, ObjectRef> made_;
};
}  // namespace

// Also becomes the library of the vector and quaternion structs, not just of the root class.
SaveDocumentBuilder& SaveDocumentBuilder::Library(std::string name) {
    library_ = std::move(name);
    return *this;
}

SaveDocumentBuilder& SaveDocumentBuilder::ClassName(std::string name) {
    className_ = std::move(name);
    return *this;
}

SaveDocumentBuilder& SaveDocumentBuilder::Shape(const std::string& member, ListShape shape) {
    // A later call for the same member overrides an earlier one.
    shapes_[member] = shape;
    return *this;
}

SaveDocumentBuilder& SaveDocumentBuilder::Omit(const std::string& member) {
    // Omit wins over Replace for the same member, since Build tests it first.
    omitted_.insert(member);
    return *this;
}

SaveDocumentBuilder& SaveDocumentBuilder::Replace(const std::string& member, MemberType type, Make make) {
    // The function is kept and runs during Build, when there is a document to create objects in.
    // The member keeps its usual place in the order.
    replaced_[member] = Custom{std::move(type), std::move(make)};
    return *this;
}

SaveDocumentBuilder& SaveDocumentBuilder::Extra(const std::string& member, MemberType type, Make make) {
    // Extras follow the record's own members in the order of the calls. Names are not checked
    // against those members, so an extra can repeat one.
    extra_.emplace_back(member, Custom{std::move(type), std::move(make)});
    return *this;
}

Document SaveDocumentBuilder::Build(const SaveGameData& record) const {
    Document document;
    Assembler assembler(document, library_, shapes_);
    auto info = std::make_shared<ClassInfo>();
    info->libraryName = library_;
    info->name = className_;
    ClassObject root;
    // Adds name, type and value together, because the class description and the root's values are
    // matched by position: the third value belongs to the third member.
    const auto add = [&](const std::string& name, MemberType type, Value value) {
        info->members.push_back({name, std::move(type)});
        root.values.push_back(std::move(value));
    };
    for (const auto& member : SaveGameMembers::All()) {
        const std::string name(member.name);
        if (omitted_.count(name) != 0) {
            continue;
        }
        if (const auto custom = replaced_.find(name); custom != replaced_.end()) {
            add(name, custom->second.type, custom->second.make(document, assembler.Lists()));
            continue;
        }
        // The table holds pointers to members of different types. The visit applies the right one
        // to the record, and the field's type then picks the list or the number form of Member.
        auto [type, value] =
            std::visit([&](auto pointer) { return assembler.Member(name, member.kind, record.*pointer); },
                       member.pointer);
        add(name, std::move(type), std::move(value));
    }
    for (const auto& [name, custom] : extra_) {
        add(name, custom.type, custom.make(document, assembler.Lists()));
    }
    // The description is handed over only when it is complete, after the extras have added their
    // members to it.
    root.info = std::move(info);
    document.SetRoot(document.Add(std::move(root)));
    return document;
}

std::vector<std::uint8_t> SaveDocumentBuilder::Bytes(const SaveGameData& record) const {
    // The writer reports failure as a result; it is turned into an exception here so that a test
    // cannot carry on with missing bytes.
    auto bytes = Writer::Write(Build(record));
    if (!bytes) {
        throw std::runtime_error("the generic writer refused the record: " + bytes.GetError().ToString());
    }
    return std::move(*bytes);
}

}  // namespace stackfort::test
