/*
 * Writes a Document as a record stream: the header, the objects breadth-first from the root, then
 * the end marker. Emit numbers and queues the root; writing an object's values queues the arrays
 * and class objects met there for the first time, so objects the root does not lead to are left
 * out. Strings are written in place at first use, and value-type objects sit inside their holder
 * unless the slot is typed Object. Objects, inline values and libraries draw their ids from one
 * counter, so the order of lookups decides the numbers in the output. A problem in the document
 * leaves through Fail as an EmitError.
 */
#include "engine/nrbf/StreamEmitter.h"

#include "engine/nrbf/Utf8.h"

#include <limits>

namespace engine::nrbf {

namespace {

// Value types nested in value types: as deep as the reader accepts by default.
constexpr int kMaxInlineDepth = 64;
// Marks an error that belongs to no particular object; Where then adds nothing to the message.
constexpr std::uint32_t kNoOwner = std::numeric_limits<std::uint32_t>::max();
// Marks an error about an object as a whole, so Where names no member or element.
constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

}  // namespace

// A 0 in ids_ means "not numbered yet", which works because counter_ starts at 1. Both vectors are
// indexed by object index and sized once here, so the document must not gain objects while it is
// being written.
StreamEmitter::StreamEmitter(const Document& document, std::vector<std::uint8_t>& out)
    : document_(document), out_(out), ids_(document.Size(), 0), inlining_(document.Size(), false) {}

void StreamEmitter::Emit() {
    const auto root = document_.Root();
    if (!root || !document_.Contains(*root)) {
        Fail(kNoOwner, kNoSlot, "the document has no root object");
    }
    bool isNew = false;
    // The root takes 1, the counter's first value. For a root of a class from library L with one
    // string member, the ids run 1 for the root, 2 for L and 3 for the string.
    const std::int32_t rootId = IdOf(root->index, isNew);
    queue_.push_back(root->index);
    out_.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out_.I32(rootId);
    // After the root id come the header id, major version 1 and minor version 0;
    // StreamParser::ReadHeader refuses another version.
    out_.I32(-1);
    out_.I32(1);
    out_.I32(0);
    // EmitQueued appends to queue_ while this loop runs, so the size is read again each round and
    // the index is passed by value. An object is queued only when it first gets its id, so
    // reference cycles still come to an end.
    while (queueHead_ < queue_.size()) {
        EmitQueued(queue_[queueHead_++]);
    }
    out_.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    out_.Finish();
}

// The largest 32-bit value is refused rather than issued, because the increment after it would
// overflow.
std::int32_t StreamEmitter::Advance() {
    if (counter_ == std::numeric_limits<std::int32_t>::max()) {
        Fail(kNoOwner, kNoSlot, "the document needs more object ids than the format has");
    }
    return counter_++;
}

// Returns the object's id, numbering it on first sight; isNew tells the caller that the object
// still has to be written. A number is drawn even for an object that has one, and then dropped:
// with counter_ at 5, looking up an object numbered 2 returns 2 and leaves counter_ at 6. An added
// or missing call therefore shifts the ids that follow.
std::int32_t StreamEmitter::IdOf(std::uint32_t index, bool& isNew) {
    // The comparison is made in 64 bits so that -1, "no previous object", cannot equal a real
    // index.
    if (static_cast<std::int64_t>(index) == previous_) {
        isNew = false;
        return previousId_;
    }
    const std::int32_t candidate = Advance();
    isNew = ids_[index] == 0;
    if (isNew) {
        ids_[index] = candidate;
    }
    previous_ = index;
    previousId_ = ids_[index];
    return previousId_;
}

// Leaves ids_ alone, so a value-type object written in two places gets a different id in each.
std::int32_t StreamEmitter::NextValueId() {
    return -Advance();
}

// Returns the library's id and, on first use of the name, writes its BinaryLibrary record on the
// spot. That first call must come before the type byte of the record that needs the library; later
// calls only look the id up.
std::int32_t StreamEmitter::LibraryId(const std::string& name) {
    // Library names usually sit in shared class descriptions: look them up by address first.
    if (const auto known = librariesByAddress_.find(&name); known != librariesByAddress_.end()) {
        return known->second;
    }
    const auto found = libraries_.find(name);
    if (found != libraries_.end()) {
        // The same name at a second address is remembered under that address too, so the strings
        // must stay where they are while the emitter is in use.
        librariesByAddress_.emplace(&name, found->second);
        return found->second;
    }
    const std::int32_t id = Advance();
    // Forgets the last object, so the next IdOf draws a number even if it asks for that same
    // object again.
    previous_ = -1;
    libraries_.emplace(name, id);
    librariesByAddress_.emplace(&name, id);
    out_.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out_.I32(id);
    if (!Utf8::IsValid(name)) {
        Fail(kNoOwner, kNoSlot, "a library name is not valid UTF-8");
    }
    out_.String(name);
    return id;
}

void StreamEmitter::EmitQueued(std::uint32_t index) {
    // The id was given when the object was queued. Calling IdOf here could draw another number and
    // shift the later ids.
    const std::int32_t id = ids_[index];
    const Object& object = document_.Objects()[index];
    if (std::holds_alternative<ClassObject>(object)) {
        EmitClass(index, id, 0);
    } else if (std::holds_alternative<ArrayObject>(object)) {
        EmitArray(index, id, 0);
    } else {
        // A string gets here only as the document's root, because EmitValue writes the others in
        // place.
        const auto& text = std::get<StringObject>(object).value;
        if (!Utf8::IsValid(text)) {
            Fail(index, kNoSlot, "the string is not valid UTF-8");
        }
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.String(text);
    }
}

// Finds the id of an object already written with this class description, or null if there is none.
// The address is tried first, then the contents, and a match by contents is cached under the new
// address. The returned pointer leads into classes_, whose elements do not move when the map
// grows.
const std::int32_t* StreamEmitter::WrittenClass(const ClassInfo& info) {
    const auto found = classes_.find(&info);
    if (found != classes_.end()) {
        return &found->second;
    }
    // Another description of the same class (same library, name and members) is the same class.
    for (const auto& [written, id] : classList_) {
        if (written->name == info.name && *written == info) {
            return &classes_.emplace(&info, id).first->second;
        }
    }
    return nullptr;
}

// depth is the number of inline value objects being written around and including this one; a
// queued object starts at 0.
void StreamEmitter::EmitClass(std::uint32_t index, std::int32_t id, int depth) {
    const auto& object = std::get<ClassObject>(document_.Objects()[index]);
    if (!object.info) {
        Fail(index, kNoSlot, "the class object has no class description");
    }
    const ClassInfo& info = *object.info;
    // The loop at the end pairs values with members by position, so the counts have to agree.
    if (object.values.size() != info.members.size()) {
        Fail(index, kNoSlot,
             "the object holds " + std::to_string(object.values.size()) + " values for " +
                 std::to_string(info.members.size()) + " members");
    }
    // A library record cannot stand inside a class record, so the class's own library and those of
    // its member types are announced before the type byte goes out. The LibraryId calls in
    // EmitClassHeader and EmitAdditionalInfo then find known names and write nothing.
    if (!info.IsSystem()) {
        LibraryId(info.libraryName);
    }
    for (const MemberInfo& member : info.members) {
        AnnounceLibraries(member.type);
    }
    if (const std::int32_t* metadata = WrittenClass(info)) {
        out_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
        out_.I32(id);
        // This id is negative if the class was first described by an inline value object.
        out_.I32(*metadata);
    } else {
        EmitClassHeader(info, id);
        // Registered before the values are written, so that an inline object of the same class
        // among them can already refer to this description.
        classes_.emplace(&info, id);
        classList_.emplace_back(&info, id);
    }
    for (std::size_t slot = 0; slot < info.members.size(); ++slot) {
        EmitValue(object.values[slot], info.members[slot].type, depth, index, slot);
    }
}

void StreamEmitter::EmitClassHeader(const ClassInfo& info, std::int32_t id) {
    out_.U8(static_cast<std::uint8_t>(info.IsSystem() ? RecordType::SystemClassWithMembersAndTypes
                                                      : RecordType::ClassWithMembersAndTypes));
    out_.I32(id);
    if (!Utf8::IsValid(info.name)) {
        Fail(kNoOwner, kNoSlot, "a class name is not valid UTF-8");
    }
    out_.String(info.name);
    out_.I32(static_cast<std::int32_t>(info.members.size()));
    for (const MemberInfo& member : info.members) {
        if (!Utf8::IsValid(member.name)) {
            Fail(kNoOwner, kNoSlot, "a member name of class " + info.name + " is not valid UTF-8");
        }
        out_.String(member.name);
    }
    // The types follow the complete list of names, and the library id comes last;
    // StreamParser::ReadTypedClassInfo relies on this order.
    EmitMemberTypes(info);
    if (!info.IsSystem()) {
        out_.I32(LibraryId(info.libraryName));
    }
}

// The type bytes of the whole class come first and the details after them, both in member order,
// so the two loops cannot be merged.
void StreamEmitter::EmitMemberTypes(const ClassInfo& info) {
    for (const MemberInfo& member : info.members) {
        out_.U8(static_cast<std::uint8_t>(member.type.binaryType));
    }
    for (const MemberInfo& member : info.members) {
        EmitAdditionalInfo(member.type);
    }
}

// Writes what the type byte leaves open: the primitive type, or the class name with a library id
// for non-system classes. The kinds in the last group need no details.
void StreamEmitter::EmitAdditionalInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!IsValuePrimitive(type.primitive)) {
                Fail(kNoOwner, kNoSlot, "a member type names no primitive type a value can have");
            }
            out_.U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            if (!Utf8::IsValid(type.className)) {
                Fail(kNoOwner, kNoSlot, "a member type's class name is not valid UTF-8");
            }
            out_.String(type.className);
            if (type.binaryType == BinaryType::Class) {
                out_.I32(LibraryId(type.libraryName));
            }
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
    }
}

// Has to run before the record that mentions the type is begun; see LibraryId.
void StreamEmitter::AnnounceLibraries(const MemberType& type) {
    if (type.binaryType == BinaryType::Class) {
        LibraryId(type.libraryName);
    }
}

// Checks the parts of the array against each other before the first byte of its record is written,
// then chooses between the short records and the general BinaryArray.
void StreamEmitter::EmitArray(std::uint32_t index, std::int32_t id, int depth) {
    const auto& array = std::get<ArrayObject>(document_.Objects()[index]);
    if (array.lengths.empty() || array.lengths.size() > 32) {
        Fail(index, kNoSlot, "an array needs 1 to 32 dimensions");
    }
    std::size_t total = 1;
    for (std::int32_t length : array.lengths) {
        if (length < 0) {
            Fail(index, kNoSlot, "an array length is negative");
        }
        total *= static_cast<std::size_t>(length);
    }
    // The elements are one flat list: lengths 2 and 3 call for 6 of them, and a length of 0 calls
    // for an empty list.
    if (total != array.elements.size()) {
        Fail(index, kNoSlot,
             "the array's lengths make " + std::to_string(total) + " elements but it holds " +
                 std::to_string(array.elements.size()));
    }
    const bool offsets = HasLowerBounds(array.shape);
    // A shape with lower bounds needs one per dimension and other shapes must have none, since
    // stray bounds would be written below and shift the fields after them.
    if ((offsets ? array.lengths.size() : 0) != array.lowerBounds.size()) {
        Fail(index, kNoSlot, "the array's lower bounds do not match its shape");
    }
    const bool rectangular =
        array.shape == BinaryArrayType::Rectangular || array.shape == BinaryArrayType::RectangularOffset;
    if (!rectangular && array.lengths.size() != 1) {
        Fail(index, kNoSlot, "only rectangular arrays have more than one dimension");
    }
    const MemberType& element = array.elementType;
    // The short records hold one length and no shape or bounds. For strings and objects the record
    // type itself tells the element type.
    if (array.HasShortForm()) {
        const auto length = array.lengths.front();
        if (element.binaryType == BinaryType::Primitive) {
            if (!IsValuePrimitive(element.primitive)) {
                Fail(index, kNoSlot, "the array's element type is no primitive type a value can have");
            }
            out_.U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            out_.I32(id);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(element.primitive));
        } else {
            out_.U8(static_cast<std::uint8_t>(element.binaryType == BinaryType::String
                                                  ? RecordType::ArraySingleString
                                                  : RecordType::ArraySingleObject));
            out_.I32(id);
            out_.I32(length);
        }
        EmitElements(array, index, depth);
        return;
    }
    AnnounceLibraries(element);
    out_.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
    out_.I32(id);
    out_.U8(static_cast<std::uint8_t>(array.shape));
    out_.I32(static_cast<std::int32_t>(array.lengths.size()));
    for (std::int32_t length : array.lengths) {
        out_.I32(length);
    }
    for (std::int32_t bound : array.lowerBounds) {
        out_.I32(bound);
    }
    out_.U8(static_cast<std::uint8_t>(element.binaryType));
    EmitAdditionalInfo(element);
    EmitElements(array, index, depth);
}

// Primitive elements are written bare, without a record type, so a null among them is an error.
// Other elements go through EmitValue, with neighbouring nulls gathered into runs.
void StreamEmitter::EmitElements(const ArrayObject& array, std::uint32_t index, int depth) {
    const MemberType& element = array.elementType;
    if (element.binaryType == BinaryType::Primitive) {
        // Chars are handled as a whole array because a surrogate pair spans two elements.
        if (element.primitive == PrimitiveType::Char) {
            EmitChars(array.elements, index);
            return;
        }
        switch (element.primitive) {
            case PrimitiveType::Int32:
                EmitNumbers<std::int32_t>(array.elements, index);
                return;
            case PrimitiveType::Single:
                EmitNumbers<float>(array.elements, index);
                return;
            default:
                break;
        }
        for (std::size_t slot = 0; slot < array.elements.size(); ++slot) {
            EmitPrimitive(array.elements[slot], element.primitive, index, slot);
        }
        return;
    }
    std::size_t nulls = 0;
    for (std::size_t slot = 0; slot < array.elements.size(); ++slot) {
        const Value& value = array.elements[slot];
        if (value.IsNull()) {
            ++nulls;
            continue;
        }
        // The pending nulls must go out before the value that ends their run: null, null, null, A
        // becomes a run of 3 followed by A.
        EmitNullRun(nulls);
        nulls = 0;
        EmitValue(value, element, depth, index, slot);
    }
    // Nulls at the end of the array have no later value to push them out.
    EmitNullRun(nulls);
}

template <class T>
void StreamEmitter::EmitNumbers(const std::vector<Value>& elements, std::uint32_t owner) {
    out_.Ensure(elements.size() * sizeof(T));
    for (std::size_t slot = 0; slot < elements.size(); ++slot) {
        const T* number = std::get_if<T>(&elements[slot].Raw());
        // A value of another type is handed to EmitPrimitive, whose type check reports it with its
        // slot.
        if (number == nullptr) {
            EmitPrimitive(elements[slot], *PrimitiveTypeOf<T>(), owner, slot);
            continue;
        }
        out_.Fixed(*number);
    }
}

// One null takes a plain ObjectNull, 2 to 255 a count in one byte, and 256 or more a 32-bit count.
// Nothing is written for 0, which the parser would refuse as an empty run.
void StreamEmitter::EmitNullRun(std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count == 1) {
        out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        out_.U8(static_cast<std::uint8_t>(count));
    } else {
        out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        out_.I32(static_cast<std::int32_t>(count));
    }
}

// The order of the tests matters: a bare primitive has no record type, and once null and boxed
// primitives are ruled out, the value must be an ObjectRef.
void StreamEmitter::EmitValue(const Value& value, const MemberType& declared, int depth, std::uint32_t owner,
                              std::size_t slot) {
    if (declared.binaryType == BinaryType::Primitive) {
        EmitPrimitive(value, declared.primitive, owner, slot);
        return;
    }
    if (value.IsNull()) {
        out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        return;
    }
    if (auto primitive = value.Primitive()) {
        if (declared.binaryType != BinaryType::Object) {
            Fail(owner, slot,
                 "holds a " + std::string(PrimitiveTypeName(*primitive)) + " but is typed " +
                     declared.Describe());
        }
        out_.U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        out_.U8(static_cast<std::uint8_t>(*primitive));
        EmitPrimitive(value, *primitive, owner, slot);
        return;
    }
    const std::uint32_t target = std::get<ObjectRef>(value.Raw()).index;
    if (!document_.Contains(ObjectRef{target})) {
        Fail(owner, slot,
             "refers to object " + std::to_string(target) + ", which the document does not hold");
    }
    const Object& object = document_.Objects()[target];
    if (!Document::Fits(declared, object)) {
        Fail(owner, slot, "refers to an object of another kind than its type " + declared.Describe());
    }
    const auto* instance = std::get_if<ClassObject>(&object);
    // In a slot of a class type, a value-type object is written again at each place that refers to
    // it. In a slot typed Object it gets an ordinary id and goes through the queue instead.
    if (instance && instance->valueType && declared.binaryType != BinaryType::Object) {
        // inlining_ marks the objects on the path now being written, so one object may fill two
        // slots but may not contain itself.
        if (inlining_[target]) {
            Fail(owner, slot, "holds a value-type object that contains itself");
        }
        // A queued object has depth 0, so 64 nested levels pass and the 65th fails.
        if (depth >= kMaxInlineDepth) {
            Fail(owner, slot,
                 "nests value-type objects deeper than " + std::to_string(kMaxInlineDepth) + " levels");
        }
        inlining_[target] = true;
        EmitClass(target, NextValueId(), depth + 1);
        inlining_[target] = false;
        return;
    }
    if (std::holds_alternative<StringObject>(object)) {
        bool isNew = false;
        const std::int32_t id = IdOf(target, isNew);
        if (!isNew) {
            out_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            out_.I32(id);
            return;
        }
        const auto& text = std::get<StringObject>(object).value;
        if (!Utf8::IsValid(text)) {
            Fail(owner, slot, "holds a string that is not valid UTF-8");
        }
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.String(text);
        return;
    }
    EmitReference(target);
}

// Writes a reference even at first sight and queues the target, whose record then follows later in
// the stream. Readers must therefore accept references to ids not yet defined.
void StreamEmitter::EmitReference(std::uint32_t target) {
    bool isNew = false;
    const std::int32_t id = IdOf(target, isNew);
    if (isNew) {
        queue_.push_back(target);
    }
    out_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    out_.I32(id);
}

void StreamEmitter::EmitPrimitive(const Value& value, PrimitiveType type, std::uint32_t owner,
                                  std::size_t slot) {
    const auto wrong = [&]() {
        const auto held = value.Primitive();
        Fail(owner, slot,
             "holds " +
                 (held ? std::string("a ") + std::string(PrimitiveTypeName(*held))
                       : std::string("no primitive")) +
                 " but is typed " + std::string(PrimitiveTypeName(type)));
    };
    // Once this check passes, the std::get calls below match the type the value holds.
    if (value.Primitive() != type) {
        wrong();
    }
    switch (type) {
        case PrimitiveType::Boolean:
            out_.U8(std::get<bool>(value.Raw()) ? 1 : 0);
            break;
        case PrimitiveType::Byte:
            out_.U8(std::get<std::uint8_t>(value.Raw()));
            break;
        case PrimitiveType::SByte:
            out_.Fixed(std::get<std::int8_t>(value.Raw()));
            break;
        case PrimitiveType::Int16:
            out_.Fixed(std::get<std::int16_t>(value.Raw()));
            break;
        case PrimitiveType::UInt16:
            out_.Fixed(std::get<std::uint16_t>(value.Raw()));
            break;
        case PrimitiveType::Int32:
            out_.Fixed(std::get<std::int32_t>(value.Raw()));
            break;
        case PrimitiveType::UInt32:
            out_.Fixed(std::get<std::uint32_t>(value.Raw()));
            break;
        case PrimitiveType::Int64:
            out_.Fixed(std::get<std::int64_t>(value.Raw()));
            break;
        case PrimitiveType::UInt64:
            out_.Fixed(std::get<std::uint64_t>(value.Raw()));
            break;
        case PrimitiveType::Single:
            out_.Fixed(std::get<float>(value.Raw()));
            break;
        case PrimitiveType::Double:
            out_.Fixed(std::get<double>(value.Raw()));
            break;
        case PrimitiveType::TimeSpan:
            out_.Fixed(std::get<TimeSpan>(value.Raw()).ticks);
            break;
        case PrimitiveType::DateTime:
            out_.Fixed(std::get<DateTime>(value.Raw()).raw);
            break;
        case PrimitiveType::Decimal: {
            const std::string& text = std::get<Decimal>(value.Raw()).text;
            if (!Decimal::IsWellFormed(text)) {
                Fail(owner, slot,
                     "holds the decimal \"" + text.substr(0, 40) + "\", which is not a decimal number");
            }
            out_.String(text);
            break;
        }
        case PrimitiveType::Char: {
            const char16_t unit = std::get<Char>(value.Raw()).unit;
            // Half a pair has no UTF-8 form of its own; EmitChars can accept one where the next
            // element completes it.
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                Fail(owner, slot, "holds half of a surrogate pair as a lone char");
            }
            std::string bytes;
            Utf8::Append(bytes, unit);
            out_.Bytes(bytes.data(), bytes.size());
            break;
        }
        case PrimitiveType::Null:
        case PrimitiveType::String:
            wrong();
    }
}

// Joins surrogate pairs into one code point before encoding. D83D and DE00 give 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600, written as four bytes for two elements.
void StreamEmitter::EmitChars(const std::vector<Value>& elements, std::uint32_t owner) {
    std::string bytes;
    for (std::size_t slot = 0; slot < elements.size(); ++slot) {
        const Char* held = elements[slot].As<Char>();
        if (held == nullptr) {
            Fail(owner, slot, "is not a Char in an array of Char");
        }
        const char16_t unit = held->unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && slot + 1 < elements.size()) {
            const Char* next = elements[slot + 1].As<Char>();
            if (next && next->unit >= 0xDC00 && next->unit <= 0xDFFF) {
                Utf8::Append(
                    bytes, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next->unit - 0xDC00));
                // Steps over the low half, on top of the loop's own increment.
                ++slot;
                continue;
            }
        }
        // Reached by a low half with no high half before it, and by a high half that is last or
        // not followed by a low one.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            Fail(owner, slot, "is half of a surrogate pair without its other half");
        }
        Utf8::Append(bytes, unit);
    }
    out_.Bytes(bytes.data(), bytes.size());
}

// Builds a prefix such as "object 3 (Foo), member bar " that the message continues. The slot is
// checked against the member count before it is used as an index.
std::string StreamEmitter::Where(std::uint32_t owner, std::size_t slot) const {
    if (owner == kNoOwner) {
        return "";
    }
    const Object& object = document_.Objects()[owner];
    std::string where = "object " + std::to_string(owner);
    if (const auto* instance = std::get_if<ClassObject>(&object)) {
        if (instance->info) {
            where += " (" + instance->info->name + ")";
            if (slot != kNoSlot && slot < instance->info->members.size()) {
                where += ", member " + instance->info->members[slot].name;
            }
        }
    } else if (slot != kNoSlot) {
        where += ", element " + std::to_string(slot);
    }
    return where + " ";
}

void StreamEmitter::Fail(std::uint32_t owner, std::size_t slot, const std::string& message) const {
    throw EmitError{Where(owner, slot) + message};
}

}  // namespace engine::nrbf
