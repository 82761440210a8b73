/*
 * Builds the class descriptions that the save stream needs: the two float structs, a generic list
 * class per element type, and the record class with a member for each row of the SaveGameMembers
 * table. Each description is made once, on first use, kept in a function-local static and handed
 * out by reference, so callers share it and may keep its address. Record() depends on
 * MemberTypeOf(), that on ListOf(), and that on the struct functions. The calls go one way, so no
 * static waits for itself while it is being initialized.
 */
#include "game/save/SaveGameLayout.h"

#include "engine/nrbf/GenericList.h"

namespace stackfort {

namespace {
using engine::nrbf::ClassInfo;
using engine::nrbf::MemberType;
using engine::nrbf::PrimitiveType;
using Kind = SaveGameMembers::Kind;

// Each member is typed as a Single, so this suits structs made of floats alone; the order of the
// names is the order of the values in the stream.
SaveGameLayout::Info MakeStruct(std::string_view name, std::initializer_list<const char*> members) {
    auto info = std::make_shared<ClassInfo>();
    info->libraryName = SaveGameLayout::kLibrary;
    info->name = name;
    for (const char* member : members) {
        info->members.push_back({member, MemberType::Primitive(PrimitiveType::Single)});
    }
    return info;
}

// No library name is set, which marks the list as a class of the run time rather than of the game.
// The stream writer emits its three values by position, so this order must match Emitter::List.
SaveGameLayout::Info MakeList(std::string className, MemberType items) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(className);
    info->members = {{"_items", std::move(items)},
                     {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                     {"_version", MemberType::Primitive(PrimitiveType::Int32)}};
    return info;
}

SaveGameLayout::Info MakeStructList(const ClassInfo& element) {
    return MakeList(engine::nrbf::GenericList::ClassName(element.name, element.libraryName),
                    MemberType::Class(element.name + "[]", element.libraryName));
}

SaveGameLayout::Info MakePrimitiveList(PrimitiveType element) {
    return MakeList(engine::nrbf::GenericList::ClassName(element), MemberType::PrimitiveArray(element));
}
}  // namespace

const SaveGameLayout::Info& SaveGameLayout::Vector3() {
    static const Info info = MakeStruct("SerializableVector3", {"x", "y", "z"});
    return info;
}

const SaveGameLayout::Info& SaveGameLayout::Quaternion() {
    static const Info info = MakeStruct("SerializableQuaternion", {"x", "y", "z", "w"});
    return info;
}

// The first call builds the four lists whatever the kind. For the remaining kinds the result
// refers to an empty pointer, so check it before dereferencing.
const SaveGameLayout::Info& SaveGameLayout::ListOf(Kind kind) {
    static const Info ints = MakePrimitiveList(PrimitiveType::Int32);
    static const Info bools = MakePrimitiveList(PrimitiveType::Boolean);
    static const Info vectors = MakeStructList(*Vector3());
    static const Info quaternions = MakeStructList(*Quaternion());
    static const Info none;
    switch (kind) {
        case Kind::IntList:
            return ints;
        case Kind::BoolList:
            return bools;
        case Kind::Vector3List:
            return vectors;
        case Kind::QuaternionList:
            return quaternions;
        default:
            return none;
    }
}

MemberType SaveGameLayout::MemberTypeOf(Kind kind) {
    switch (kind) {
        case Kind::IntList:
        case Kind::BoolList:
        case Kind::Vector3List:
        case Kind::QuaternionList:
            // The member's declared type name comes from the same description the list object is
            // written with, so the two cannot drift apart.
            return MemberType::SystemClass(ListOf(kind)->name);
        case Kind::FloatArray:
            return MemberType::PrimitiveArray(PrimitiveType::Single);
        case Kind::IntArray:
            return MemberType::PrimitiveArray(PrimitiveType::Int32);
        case Kind::Int:
            return MemberType::Primitive(PrimitiveType::Int32);
        case Kind::Float:
            return MemberType::Primitive(PrimitiveType::Single);
        case Kind::Bool:
            return MemberType::Primitive(PrimitiveType::Boolean);
    }
    return MemberType::Object();
}

const SaveGameLayout::Info& SaveGameLayout::Record() {
    static const Info info = [] {
        auto record = std::make_shared<ClassInfo>();
        record->libraryName = kLibrary;
        record->name = kRecordClass;
        // Table order becomes stream order: the writer emits the values by walking the same table.
        for (const auto& member : SaveGameMembers::All()) {
            record->members.push_back({std::string(member.name), MemberTypeOf(member.kind)});
        }
        return record;
    }();
    return info;
}

}  // namespace stackfort
