/*
 * Reads a record stream into a Document in one pass, then fills in the references. Parse checks
 * the header and reads records until MessageEnd; class and array records read their contents
 * recursively through ReadValueRecord, which comes back to ReadObjectRecord for nested objects.
 * objectsById_ maps stream ids to document indices, and pending_ keeps references until the whole
 * stream is read, because they may point forward. Sizes claimed by the stream are checked against
 * the bytes left or the value limit, and failures are reported through in_ with the offset they
 * concern.
 */
#include "engine/nrbf/StreamParser.h"

#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/Utf8.h"

#include <algorithm>
#include <limits>

namespace engine::nrbf {

namespace {

// The highest array rank accepted; StreamEmitter::EmitArray has the same bound.
constexpr int kMaxRank = 32;

// Shows the low eight bits as two digits, enough for the single bytes it is given here.
std::string Hex(unsigned value) {
    static const char* digits = "0123456789abcdef";
    std::string text = "0x";
    text.push_back(digits[(value >> 4) & 0xF]);
    text.push_back(digits[value & 0xF]);
    return text;
}

// "an ObjectNull record", "a record of unknown type 0x55".
std::string RecordPhrase(std::uint8_t raw) {
    // ArraySingleString is the highest record type known here; a byte above it has no name to look
    // up.
    if (raw > static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
        return "a record of unknown type " + Hex(raw);
    }
    const std::string name(RecordTypeName(static_cast<RecordType>(raw)));
    const bool vowel = name.find_first_of("AEIOU") == 0;
    return (vowel ? "an " : "a ") + name + " record";
}

// The fewest bytes one value of the type can take in the stream. Types of varying length, such as
// Char and Decimal, count as 1, so a length check based on this may let too much through but never
// refuses an array that would fit.
std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

// The record types that ReadClass handles. ReadValueRecord also uses this test to decide that a
// nested object is an inline value.
bool IsClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

// Relies on info being set, which ReadClass does before the object enters the document.
std::string KindOf(const Object& object) {
    if (std::holds_alternative<ClassObject>(object)) {
        return "an object of class " + std::get<ClassObject>(object).info->name;
    }
    if (std::holds_alternative<ArrayObject>(object)) {
        return "an array of " + std::get<ArrayObject>(object).elementType.Describe();
    }
    return "a string";
}

}  // namespace

StreamParser::StreamParser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
    : in_(bytes), options_(options), valuesLeft_(options.limits.maxValues) {
    // A guess from typical streams, to spare most regrowth; every object takes 5 bytes or more.
    const std::size_t expectedObjects = std::min<std::size_t>(bytes.size() / 48, 4096);
    document_.Reserve(expectedObjects);
    objectsById_.reserve(expectedObjects);
}

// Can be called once per parser, since the finished document is moved out at the end.
Document StreamParser::Parse() {
    ReadHeader();
    for (;;) {
        if (in_.AtEnd()) {
            in_.Fail("the stream ends before its MessageEnd record");
        }
        const std::size_t offset = in_.Offset();
        const std::uint8_t raw = in_.U8("a record type");
        const auto type = static_cast<RecordType>(raw);
        if (type == RecordType::MessageEnd) {
            break;
        }
        if (type == RecordType::BinaryLibrary) {
            ReadLibrary();
        } else if (IsClassRecord(type) || IsArrayRecord(type) || type == RecordType::BinaryObjectString) {
            // Objects at this level start at depth 0 and are not inline values.
            ReadObjectRecord(type, offset, 0, false);
        } else {
            in_.FailAt(offset, RecordPhrase(raw) + " cannot stand between objects");
        }
    }
    if (!in_.AtEnd() && !options_.allowTrailingBytes) {
        in_.Fail(std::to_string(in_.Remaining()) + " bytes follow the MessageEnd record");
    }
    // Must wait until the last record is read, when the ids are known and the values of the
    // objects are in place.
    ResolveReferences();
    // The root is looked up last because its record may stand anywhere in the stream. The error
    // points at offset 1, where the root id follows the header's type byte.
    const auto root = objectsById_.find(rootId_);
    if (root == objectsById_.end()) {
        in_.FailAt(1, "the root object id " + std::to_string(rootId_) + " names no object of the stream");
    }
    document_.SetRoot(ObjectRef{root->second});
    return std::move(document_);
}

void StreamParser::ReadHeader() {
    const std::uint8_t raw = in_.U8("the stream header");
    if (raw != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        in_.FailAt(0, "the stream does not start with a SerializedStreamHeader record (found " +
                          RecordPhrase(raw) + ")");
    }
    rootId_ = in_.I32("the root id");
    // The header id is read to move past it; its value is not used.
    in_.I32("the header id");
    const std::size_t versionAt = in_.Offset();
    const std::int32_t major = in_.I32("the major version");
    const std::int32_t minor = in_.I32("the minor version");
    if (major != 1 || minor != 0) {
        in_.FailAt(versionAt, "unsupported format version " + std::to_string(major) + "." +
                                  std::to_string(minor) + " (only 1.0 exists)");
    }
}

// Library ids have a map of their own, and a second definition of an id is refused instead of
// replacing the first.
void StreamParser::ReadLibrary() {
    const std::size_t offset = in_.Offset();
    const std::int32_t id = in_.I32("a library id");
    std::string name = in_.String("a library name");
    if (!libraries_.emplace(id, std::move(name)).second) {
        in_.FailAt(offset, "library id " + std::to_string(id) + " is defined twice");
    }
}

// A library has to be defined earlier in the stream than its use; unlike object references,
// library ids are not resolved later. offset is where the id was read, for the error.
std::string StreamParser::LibraryName(std::int32_t libraryId, std::size_t offset) const {
    const auto found = libraries_.find(libraryId);
    if (found == libraries_.end()) {
        in_.FailAt(offset, "library id " + std::to_string(libraryId) +
                               " is used before any BinaryLibrary record defines it");
    }
    return found->second;
}

// Ties a stream id to a document index. Negative ids are accepted, as StreamEmitter gives them to
// inline value objects; 0 and repeated ids are refused.
void StreamParser::DefineObject(std::int32_t id, std::uint32_t index, std::size_t offset) {
    if (id == 0) {
        in_.FailAt(offset, "object id 0 is not a valid id");
    }
    if (!objectsById_.emplace(id, index).second) {
        in_.FailAt(offset, "object id " + std::to_string(id) + " is defined twice");
    }
}

std::uint32_t StreamParser::NewObject(Object object) {
    return document_.Add(std::move(object)).index;
}

// Takes member and element slots from one budget for the whole stream. This bounds memory where
// the byte count cannot: a null run of five bytes can stand for millions of elements. The
// comparison comes before the subtraction because valuesLeft_ must not drop below zero.
void StreamParser::Charge(std::size_t values, std::size_t offset) {
    if (values > valuesLeft_) {
        in_.FailAt(offset, "the stream holds more than " + std::to_string(options_.limits.maxValues) +
                               " values, the most a stream may hold");
    }
    valuesLeft_ -= values;
}

// Nested records are read by recursion, so this limit also bounds the use of the call stack. A
// depth equal to maxDepth still passes.
void StreamParser::CheckDepth(int depth, std::size_t offset) const {
    if (depth > options_.limits.maxDepth) {
        in_.FailAt(offset,
                   "objects nest deeper than " + std::to_string(options_.limits.maxDepth) + " levels");
    }
}

// Reads one object whose type byte has already been consumed and returns its index in the
// document. offset is the position of that type byte; inlineValue matters to class records alone.
std::uint32_t StreamParser::ReadObjectRecord(RecordType type, std::size_t offset, int depth,
                                             bool inlineValue) {
    CheckDepth(depth, offset);
    if (IsClassRecord(type)) {
        return ReadClass(type, offset, depth, inlineValue);
    }
    switch (type) {
        case RecordType::BinaryObjectString:
            return ReadString(offset);
        case RecordType::ArraySinglePrimitive:
            return ReadSinglePrimitiveArray(offset);
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadSingleArray(type, offset, depth);
        case RecordType::BinaryArray:
            return ReadBinaryArray(offset, depth);
        default:
            break;
    }
    in_.FailAt(offset, RecordPhrase(static_cast<std::uint8_t>(type)) + " does not define an object");
}

// Gets the class description, adds the object to the document, and only then reads its members.
// The object must have its index first, because pending references and error messages name their
// owner by index.
std::uint32_t StreamParser::ReadClass(RecordType type, std::size_t offset, int depth, bool inlineValue) {
    std::int32_t objectId = 0;
    std::shared_ptr<const ClassInfo> info;
    switch (type) {
        case RecordType::ClassWithId: {
            objectId = in_.I32("an object id");
            const std::size_t metadataAt = in_.Offset();
            const std::int32_t metadataId = in_.I32("a metadata id");
            // The metadata id is that of an earlier object of the same class, whose description is
            // then shared. An object still being read qualifies too, because it is defined before
            // its members are read.
            const auto found = objectsById_.find(metadataId);
            const ClassObject* described =
                found == objectsById_.end() ? nullptr : document_.GetClass(ObjectRef{found->second});
            if (described == nullptr) {
                in_.FailAt(metadataAt, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                                           ", which no earlier class record defines");
            }
            info = described->info;
            break;
        }
        case RecordType::ClassWithMembersAndTypes:
            info = ReadTypedClassInfo(objectId, false);
            break;
        case RecordType::SystemClassWithMembersAndTypes:
            info = ReadTypedClassInfo(objectId, true);
            break;
        case RecordType::ClassWithMembers:
            info = ReadUntypedClassInfo(objectId, false);
            break;
        case RecordType::SystemClassWithMembers:
            info = ReadUntypedClassInfo(objectId, true);
            break;
        default:
            in_.FailAt(offset, "not a class record");
    }
    // Charged before the values are allocated.
    Charge(info->members.size(), offset);
    ClassObject object;
    object.info = info;
    // A class record standing directly in a member or element is taken as a value type; one
    // between objects is not.
    object.valueType = inlineValue;
    const std::uint32_t index = NewObject(std::move(object));
    // The id directly follows the type byte, hence offset + 1.
    DefineObject(objectId, index, offset + 1);
    // The values are gathered in a local vector and the object is looked up again afterwards, so
    // no reference into the document is held while nested objects are being added to it.
    std::vector<Value> values = ReadMembers(*info, index, depth);
    // NewObject made `index` a class object; the check keeps the optimiser from doubting it.
    if (ClassObject* created = document_.GetClass(ObjectRef{index})) {
        created->values = std::move(values);
    }
    return index;
}

// Reads a full description: names, member types, then the library id unless the class is a system
// class. The result is kept for later records of the class that come without member types.
std::shared_ptr<const ClassInfo> StreamParser::ReadTypedClassInfo(std::int32_t& objectId, bool system) {
    auto info = ReadClassNames(objectId);
    ReadMemberTypes(info->members);
    if (!system) {
        const std::size_t libraryAt = in_.Offset();
        info->libraryName = LibraryName(in_.I32("a library id"), libraryAt);
    }
    // A later description of the same library and class name replaces the earlier one here;
    // objects already read keep the description they share.
    typedClasses_[info->libraryName + '\n' + info->name] = info;
    return info;
}

// These records hold names but no member types, and without types the values after them cannot be
// read, so the types have to come from elsewhere.
std::shared_ptr<const ClassInfo> StreamParser::ReadUntypedClassInfo(std::int32_t& objectId, bool system) {
    const std::size_t offset = in_.Offset();
    auto info = ReadClassNames(objectId);
    if (!system) {
        const std::size_t libraryAt = in_.Offset();
        info->libraryName = LibraryName(in_.I32("a library id"), libraryAt);
    }
    std::vector<std::string> names;
    names.reserve(info->members.size());
    for (const auto& member : info->members) {
        names.push_back(member.name);
    }
    // offset is the start of the object id, so an error about unknown types points at the
    // beginning of this record's contents.
    const std::vector<MemberType> types = ResolveMemberTypes(info->libraryName, info->name, names, offset);
    // ResolveMemberTypes returns one type per name, in the same order, so pairing by index is
    // enough.
    for (std::size_t i = 0; i < types.size(); ++i) {
        info->members[i].type = types[i];
    }
    return info;
}

// Reads the part that typed and untyped descriptions share: object id, class name, member count
// and names. The id is passed back to ReadClass, which defines it once the object exists.
std::shared_ptr<ClassInfo> StreamParser::ReadClassNames(std::int32_t& objectId) {
    objectId = in_.I32("an object id");
    auto info = std::make_shared<ClassInfo>();
    info->name = in_.String("a class name");
    const std::size_t countAt = in_.Offset();
    const std::int32_t count = in_.Count("a member count");
    // Every member name takes at least one byte.
    if (static_cast<std::size_t>(count) > in_.Remaining()) {
        in_.FailAt(countAt, "class " + info->name + " claims " + std::to_string(count) +
                                " members, more than the rest of the stream can hold");
    }
    info->members.resize(static_cast<std::size_t>(count));
    for (auto& member : info->members) {
        member.name = in_.String("a member name");
    }
    return info;
}

// Looks for the types in three places: a typed description earlier in this stream, the classes
// supplied through the options, and the known layout of a generic list. A candidate is taken only
// if its member names match in number and order, because the types are applied by position. If
// none fits, parsing fails.
std::vector<MemberType> StreamParser::ResolveMemberTypes(const std::string& library, const std::string& name,
                                                         const std::vector<std::string>& memberNames,
                                                         std::size_t offset) const {
    const auto sameMembers = [&](const ClassInfo& known) {
        if (known.members.size() != memberNames.size()) {
            return false;
        }
        for (std::size_t i = 0; i < memberNames.size(); ++i) {
            if (known.members[i].name != memberNames[i]) {
                return false;
            }
        }
        return true;
    };
    const auto typesOf = [](const ClassInfo& known) {
        std::vector<MemberType> types;
        for (const auto& member : known.members) {
            types.push_back(member.type);
        }
        return types;
    };
    const auto described = typedClasses_.find(library + '\n' + name);
    if (described != typedClasses_.end() && sameMembers(*described->second)) {
        return typesOf(*described->second);
    }
    for (const auto& known : options_.knownClasses) {
        // Classes from the options are matched by name and members; their library is not compared.
        // Null entries are skipped.
        if (known && known->name == name && sameMembers(*known)) {
            return typesOf(*known);
        }
    }
    // A generic list is recognised by its class name, from which the type of _items follows. The
    // class must consist of exactly the three members below, in this order.
    if (auto items = GenericList::ItemsTypeForListName(name)) {
        ClassInfo list;
        list.members = {{"_items", *items},
                        {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                        {"_version", MemberType::Primitive(PrimitiveType::Int32)}};
        if (sameMembers(list)) {
            return typesOf(list);
        }
    }
    in_.FailAt(offset, "class " + name + " is written without member types and they are not known");
}

// The type bytes of the whole class come before the details, so the details can be read only in a
// second loop, once the kinds are known.
void StreamParser::ReadMemberTypes(std::vector<MemberInfo>& members) {
    for (auto& member : members) {
        const std::size_t at = in_.Offset();
        const std::uint8_t raw = in_.U8("a member's binary type");
        if (!IsKnownBinaryType(raw)) {
            in_.FailAt(at, "member " + member.name + " has the unknown binary type " + Hex(raw));
        }
        member.type.binaryType = static_cast<BinaryType>(raw);
    }
    for (auto& member : members) {
        // Replaces the whole type; ReadAdditionalInfo sets the same binary type again.
        member.type = ReadAdditionalInfo(member.type.binaryType);
    }
}

// Refuses a type no value can have, so that later reads by this type have a size and a form to go
// by. what names the field in the error.
PrimitiveType StreamParser::ReadPrimitiveType(const char* what) {
    const std::size_t at = in_.Offset();
    const std::uint8_t raw = in_.U8(what);
    const auto type = static_cast<PrimitiveType>(raw);
    if (!IsValuePrimitive(type)) {
        in_.FailAt(at, std::string(what) + " " + Hex(raw) + " is not a primitive type a value can have");
    }
    return type;
}

// The counterpart of StreamEmitter::EmitAdditionalInfo; the fields and their order must stay the
// same in both.
MemberType StreamParser::ReadAdditionalInfo(BinaryType binaryType) {
    MemberType type;
    type.binaryType = binaryType;
    switch (binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType("a primitive type");
            break;
        case BinaryType::SystemClass:
            type.className = in_.String("a system class name");
            break;
        case BinaryType::Class: {
            type.className = in_.String("a class name");
            const std::size_t libraryAt = in_.Offset();
            type.libraryName = LibraryName(in_.I32("a library id"), libraryAt);
            break;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
    }
    return type;
}

// Returns one value per member, in member order. Primitives stand bare in the stream, without a
// record type; other members are records of their own. Null runs are refused outside arrays, so
// the record's value is all that is needed here.
std::vector<Value> StreamParser::ReadMembers(const ClassInfo& info, std::uint32_t owner, int depth) {
    std::vector<Value> values;
    values.reserve(info.members.size());
    for (std::uint32_t slot = 0; slot < info.members.size(); ++slot) {
        const MemberType& type = info.members[slot].type;
        if (type.binaryType == BinaryType::Primitive) {
            values.push_back(ReadPrimitive(type.primitive));
        } else {
            values.push_back(ReadValueRecord(type, owner, slot, depth, false).value);
        }
    }
    return values;
}

// Reads the record that fills one slot, or a run of nulls that fills several. In the result,
// nullRun is 0 for a single value, null included, and otherwise the length of the run. A reference
// comes back as a null that ResolveReferences replaces later.
StreamParser::ValueRecord StreamParser::ReadValueRecord(const MemberType& expected, std::uint32_t owner,
                                                        std::uint32_t slot, int depth, bool inArray) {
    std::size_t offset = in_.Offset();
    std::uint8_t raw = in_.U8("a value record");
    // A library may be announced right before the record that first needs it.
    while (raw == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        // Moves the offset past the library, so that errors point at the value's own record.
        offset = in_.Offset();
        raw = in_.U8("a value record");
    }
    const auto type = static_cast<RecordType>(raw);
    switch (type) {
        case RecordType::ObjectNull:
            return {};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (!inArray) {
                in_.FailAt(offset, "a run of nulls outside an array, in " + Describe(owner, slot));
            }
            const std::uint32_t count = type == RecordType::ObjectNullMultiple256
                                            ? in_.U8("a null count")
                                            : static_cast<std::uint32_t>(in_.Count("a null count"));
            // An empty run must not get through: ReadElements would take its count of 0 for a
            // single value and add one null.
            if (count == 0) {
                in_.FailAt(offset, "an empty run of nulls in " + Describe(owner, slot));
            }
            return {Value(), count};
        }
        case RecordType::MemberReference: {
            const std::int32_t id = in_.I32("a referenced object id");
            // Kept for later even if the target is already known, so forward and backward
            // references are checked in one place.
            pending_.push_back({owner, slot, id, offset});
            return {};
        }
        case RecordType::MemberPrimitiveTyped: {
            // A boxed primitive brings its own type and fits only a slot typed Object; a slot of a
            // primitive type has no record at all.
            if (expected.binaryType != BinaryType::Object) {
                in_.FailAt(offset, "a boxed primitive where " + Describe(owner, slot) + " expects the type " +
                                       expected.Describe());
            }
            const PrimitiveType primitive = ReadPrimitiveType("a boxed value's type");
            return {ReadPrimitive(primitive)};
        }
        default:
            break;
    }
    if (IsClassRecord(type) || IsArrayRecord(type) || type == RecordType::BinaryObjectString) {
        // A nested object goes one level deeper, and a class record in this place is read as an
        // inline value.
        const std::uint32_t index = ReadObjectRecord(type, offset, depth + 1, IsClassRecord(type));
        // The object is read first and checked afterwards, because what it is, such as its class,
        // is known only then.
        CheckAccepts(expected, index, offset, owner, slot);
        return {Value(ObjectRef{index})};
    }
    in_.FailAt(offset, RecordPhrase(raw) + " where " + Describe(owner, slot) + " expects a value");
}

// The same Document::Fits test as in StreamEmitter::EmitValue, so reading and writing agree on
// what a slot may hold. It serves both nested objects and resolved references.
void StreamParser::CheckAccepts(const MemberType& expected, std::uint32_t target, std::size_t offset,
                                std::uint32_t owner, std::uint32_t slot) const {
    const Object& object = document_.Objects()[target];
    if (!Document::Fits(expected, object)) {
        in_.FailAt(offset, Describe(owner, slot) + " holds " + KindOf(object) + " where the type " +
                               expected.Describe() + " is expected");
    }
}

// Names a slot for error messages. The owner must already be in the document, which is one reason
// why classes and non-primitive arrays are added before their contents are read.
std::string StreamParser::Describe(std::uint32_t owner, std::uint32_t slot) const {
    const Object& object = document_.Objects()[owner];
    if (const auto* instance = std::get_if<ClassObject>(&object)) {
        return "member " + instance->info->members[slot].name + " of " + instance->info->name;
    }
    return "element " + std::to_string(slot) + " of an array";
}

// Reads one bare value of a type that is already known. It serves members, boxed values and the
// elements of primitive arrays other than Char.
Value StreamParser::ReadPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: {
            const std::size_t at = in_.Offset();
            const std::uint8_t raw = in_.U8("a Boolean");
            // The strict check keeps a byte such as 2 from passing as true.
            if (raw > 1) {
                in_.FailAt(at, "a Boolean holds " + Hex(raw) + ", neither 0 nor 1");
            }
            return Value(raw == 1);
        }
        case PrimitiveType::Byte:
            return Value(in_.U8("a Byte"));
        case PrimitiveType::SByte:
            return Value(in_.Fixed<std::int8_t>("an SByte"));
        case PrimitiveType::Char: {
            std::vector<Value> one;
            // With a count of 1, a character that needs a surrogate pair is refused, since a
            // single Char cannot hold it.
            ReadChars(1, one);
            return one.front();
        }
        case PrimitiveType::Int16:
            return Value(in_.Fixed<std::int16_t>("an Int16"));
        case PrimitiveType::UInt16:
            return Value(in_.Fixed<std::uint16_t>("a UInt16"));
        case PrimitiveType::Int32:
            return Value(in_.Fixed<std::int32_t>("an Int32"));
        case PrimitiveType::UInt32:
            return Value(in_.Fixed<std::uint32_t>("a UInt32"));
        case PrimitiveType::Int64:
            return Value(in_.Fixed<std::int64_t>("an Int64"));
        case PrimitiveType::UInt64:
            return Value(in_.Fixed<std::uint64_t>("a UInt64"));
        case PrimitiveType::Single:
            return Value(in_.Fixed<float>("a Single"));
        case PrimitiveType::Double:
            return Value(in_.Fixed<double>("a Double"));
        case PrimitiveType::TimeSpan:
            return Value(TimeSpan{in_.Fixed<std::int64_t>("a TimeSpan")});
        case PrimitiveType::DateTime:
            return Value(DateTime{in_.Fixed<std::uint64_t>("a DateTime")});
        case PrimitiveType::Decimal: {
            const std::size_t at = in_.Offset();
            std::string text = in_.String("a Decimal");
            // The text is checked before it becomes a value, and the error quotes at most 40
            // characters of it.
            if (!Decimal::IsWellFormed(text)) {
                in_.FailAt(at, "\"" + text.substr(0, 40) + "\" is not a decimal number");
            }
            return Value(Decimal{std::move(text)});
        }
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
    }
    // Null and String have no bare form, so they end in an error instead of a made-up value.
    in_.Fail("no value of primitive type " + std::string(PrimitiveTypeName(type)));
}

// count is in UTF-16 units, not in characters or bytes, so the number of bytes consumed is known
// only after decoding.
void StreamParser::ReadChars(std::size_t count, std::vector<Value>& out) {
    // Chars are UTF-8 on the wire; a four-byte sequence is a surrogate pair, two chars.
    std::size_t produced = 0;
    while (produced < count) {
        const std::size_t at = in_.Offset();
        in_.Need(1, "a Char");
        char32_t codePoint = 0;
        // Decode is given the number of bytes left, so a sequence cut off by the end of the stream
        // can be told from a complete one.
        const std::size_t length = Utf8::Decode(in_.Here(), in_.Remaining(), codePoint);
        if (length == 0) {
            in_.FailAt(at, "a Char is not valid UTF-8");
        }
        in_.Take(length, "a Char");
        if (codePoint < 0x10000) {
            out.push_back(Value(Char{static_cast<char16_t>(codePoint)}));
            ++produced;
            continue;
        }
        // A pair must not run past the array: with one unit left, the low half would have no slot.
        if (count - produced < 2) {
            in_.FailAt(at, "a Char outside the Basic Multilingual Plane where only one char is left");
        }
        // Splits the code point into its two halves: 0x1F600 - 0x10000 = 0xF600, whose upper bits
        // give 0xD83D and whose lower ten bits give 0xDE00. StreamEmitter::EmitChars does the
        // reverse.
        const char32_t offsetPoint = codePoint - 0x10000;
        out.push_back(Value(Char{static_cast<char16_t>(0xD800 + (offsetPoint >> 10))}));
        out.push_back(Value(Char{static_cast<char16_t>(0xDC00 + (offsetPoint & 0x3FF))}));
        produced += 2;
    }
}

std::uint32_t StreamParser::ReadString(std::size_t offset) {
    const std::int32_t id = in_.I32("a string's object id");
    std::string text = in_.String("a string");
    const std::uint32_t index = NewObject(StringObject{std::move(text)});
    DefineObject(id, index, offset + 1);
    return index;
}

// Reads the elements before adding the array to the document. That is possible because primitives
// hold no references or nested objects that would need the array's index.
std::uint32_t StreamParser::ReadSinglePrimitiveArray(std::size_t offset) {
    const std::int32_t id = in_.I32("an array's object id");
    const std::size_t lengthAt = in_.Offset();
    const auto length = static_cast<std::size_t>(in_.Count("an array length"));
    const PrimitiveType primitive = ReadPrimitiveType("an array's element type");
    // Dividing the bytes left avoids the overflow that multiplying the length could cause. With 10
    // bytes left, an Int32 array may have 10 / 4 = 2 elements, so a length of 3 is refused before
    // memory is reserved.
    if (length > in_.Remaining() / MinimumSize(primitive)) {
        in_.FailAt(lengthAt, "an array of " + std::to_string(length) + " " +
                                 std::string(PrimitiveTypeName(primitive)) +
                                 " values does not fit in the rest of the stream");
    }
    Charge(length, lengthAt);
    ArrayObject array;
    array.lengths = {static_cast<std::int32_t>(length)};
    array.elementType = MemberType::Primitive(primitive);
    array.elements.reserve(length);
    if (primitive == PrimitiveType::Char) {
        ReadChars(length, array.elements);
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            array.elements.push_back(ReadPrimitive(primitive));
        }
    }
    const std::uint32_t index = NewObject(std::move(array));
    DefineObject(id, index, offset + 1);
    return index;
}

// The length cannot be checked against the bytes left, since a short null run may fill a long
// array; Charge is the bound here.
std::uint32_t StreamParser::ReadSingleArray(RecordType type, std::size_t offset, int depth) {
    const std::int32_t id = in_.I32("an array's object id");
    const std::size_t lengthAt = in_.Offset();
    const auto length = static_cast<std::size_t>(in_.Count("an array length"));
    Charge(length, lengthAt);
    ArrayObject array;
    array.lengths = {static_cast<std::int32_t>(length)};
    array.elementType = type == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
    // Copied before the array is moved into the document, because ReadElements still needs it.
    const MemberType elementType = array.elementType;
    const std::uint32_t index = NewObject(std::move(array));
    DefineObject(id, index, offset + 1);
    std::vector<Value> elements;
    ReadElements(elementType, length, index, depth, elements);
    // NewObject made `index` an array object; the check keeps the optimiser from doubting it.
    if (ArrayObject* created = document_.GetArray(ObjectRef{index})) {
        created->elements = std::move(elements);
    }
    return index;
}

// Reads the general array record: shape, rank, lengths, lower bounds if the shape has them,
// element type, then the elements. The total is checked and charged before memory is set aside for
// them.
std::uint32_t StreamParser::ReadBinaryArray(std::size_t offset, int depth) {
    const std::int32_t id = in_.I32("an array's object id");
    const std::size_t shapeAt = in_.Offset();
    const std::uint8_t rawShape = in_.U8("an array shape");
    if (!IsKnownBinaryArrayType(rawShape)) {
        in_.FailAt(shapeAt, "unknown array shape " + Hex(rawShape));
    }
    ArrayObject array;
    array.shape = static_cast<BinaryArrayType>(rawShape);
    const std::size_t rankAt = in_.Offset();
    const std::int32_t rank = in_.I32("an array rank");
    const bool rectangular =
        array.shape == BinaryArrayType::Rectangular || array.shape == BinaryArrayType::RectangularOffset;
    // Rectangular shapes may have 1 to 32 dimensions, the others exactly one.
    if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
        in_.FailAt(rankAt, "an array of shape " + std::to_string(rawShape) + " cannot have rank " +
                               std::to_string(rank));
    }
    std::size_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
        const std::size_t lengthAt = in_.Offset();
        const auto length = static_cast<std::size_t>(in_.Count("an array length"));
        array.lengths.push_back(static_cast<std::int32_t>(length));
        // Tests the product before it is formed, so it cannot overflow. With a limit of 1000 and
        // lengths 40 and 30, 40 exceeds 1000 / 30 = 33, and the array is refused. A length of 0 is
        // let through without the division and makes the total 0.
        if (length != 0 && total > options_.limits.maxValues / length) {
            in_.FailAt(lengthAt,
                       "an array of more than " + std::to_string(options_.limits.maxValues) + " elements");
        }
        total *= length;
    }
    // There is one bound per dimension, and they stand between the lengths and the element type.
    if (HasLowerBounds(array.shape)) {
        for (std::int32_t i = 0; i < rank; ++i) {
            array.lowerBounds.push_back(in_.I32("an array lower bound"));
        }
    }
    const std::size_t typeAt = in_.Offset();
    const std::uint8_t rawType = in_.U8("an array's element type");
    if (!IsKnownBinaryType(rawType)) {
        in_.FailAt(typeAt, "an array has the unknown element type " + Hex(rawType));
    }
    array.elementType = ReadAdditionalInfo(static_cast<BinaryType>(rawType));
    Charge(total, rankAt);
    const MemberType elementType = array.elementType;
    // Primitive elements are read before the array is added, as in ReadSinglePrimitiveArray; for
    // the other types the array is added first, so that its slots can be named by index.
    if (elementType.binaryType == BinaryType::Primitive) {
        if (total > in_.Remaining() / MinimumSize(elementType.primitive)) {
            in_.FailAt(rankAt, "an array of " + std::to_string(total) + " " +
                                   std::string(PrimitiveTypeName(elementType.primitive)) +
                                   " values does not fit in the rest of the stream");
        }
        array.elements.reserve(total);
        if (elementType.primitive == PrimitiveType::Char) {
            ReadChars(total, array.elements);
        } else {
            for (std::size_t i = 0; i < total; ++i) {
                array.elements.push_back(ReadPrimitive(elementType.primitive));
            }
        }
        const std::uint32_t index = NewObject(std::move(array));
        DefineObject(id, index, offset + 1);
        return index;
    }
    const std::uint32_t index = NewObject(std::move(array));
    DefineObject(id, index, offset + 1);
    std::vector<Value> elements;
    ReadElements(elementType, total, index, depth, elements);
    // NewObject made `index` an array object; the check keeps the optimiser from doubting it.
    if (ArrayObject* created = document_.GetArray(ObjectRef{index})) {
        created->elements = std::move(elements);
    }
    return index;
}

// Fills elements up to exactly count. A single record may add several of them, so the loop goes by
// the vector's size instead of counting records.
void StreamParser::ReadElements(const MemberType& elementType, std::size_t count, std::uint32_t owner,
                                int depth, std::vector<Value>& elements) {
    // Reserves no more than the bytes left: without null runs an element takes at least one byte,
    // and with them the vector grows as needed.
    elements.reserve(std::min(count, in_.Remaining()));
    while (elements.size() < count) {
        const std::size_t at = in_.Offset();
        // The position the next value will take. A pending reference stores it, so it must match
        // the final index in the array.
        const auto slot = static_cast<std::uint32_t>(elements.size());
        ValueRecord record = ReadValueRecord(elementType, owner, slot, depth, true);
        if (record.nullRun == 0) {
            elements.push_back(std::move(record.value));
            continue;
        }
        // With 2 of 5 elements read, a run of 3 fills the array and a run of 4 is an error.
        if (record.nullRun > count - elements.size()) {
            in_.FailAt(at, "a run of " + std::to_string(record.nullRun) + " nulls overruns the array (" +
                               std::to_string(count - elements.size()) + " elements left)");
        }
        // The added elements are default values, which are null.
        elements.resize(elements.size() + record.nullRun);
    }
}

// Puts an object reference in place of the null that ReadValueRecord left for each
// MemberReference. An id that was never defined is an error, and so is a target that does not fit
// the slot's type; both are reported at the offset of the reference.
void StreamParser::ResolveReferences() {
    for (const PendingReference& pending : pending_) {
        const auto found = objectsById_.find(pending.targetId);
        if (found == objectsById_.end()) {
            in_.FailAt(pending.offset, Describe(pending.owner, pending.slot) + " refers to object id " +
                                           std::to_string(pending.targetId) +
                                           ", which the stream never defines");
        }
        // Only a value inside the owner changes. Objects are neither added nor moved, so the
        // indices in objectsById_ stay valid throughout the loop.
        Object& owner = const_cast<Object&>(document_.Objects()[pending.owner]);
        if (auto* instance = std::get_if<ClassObject>(&owner)) {
            CheckAccepts(instance->info->members[pending.slot].type, found->second, pending.offset,
                         pending.owner, pending.slot);
            // The slot exists because ReadMembers stored one value for each member.
            instance->values[pending.slot] = Value(ObjectRef{found->second});
        } else {
            // Strings have no slots, so an owner that is not a class object must be an array.
            auto& array = std::get<ArrayObject>(owner);
            CheckAccepts(array.elementType, found->second, pending.offset, pending.owner, pending.slot);
            array.elements[pending.slot] = Value(ObjectRef{found->second});
        }
    }
}

}  // namespace engine::nrbf
