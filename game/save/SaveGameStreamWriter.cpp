/*
 * Encodes a save record as a .NET binary formatter (NRBF) stream, with object ids numbered in the
 * order that formatter would hand them out. The unchanging bytes are encoded once in FixedParts
 * and copied from there. Emitter first writes the record's 48 values in table order, scalars in
 * place and lists as references, and queues each object it meets for the first time. It then
 * drains the queue, where a list queues its item array in turn, and closes with the end record.
 * One counter feeds the ids of objects and structs alike, so the order of the calls decides the
 * bytes.
 */
#include "game/save/SaveGameStreamWriter.h"

#include <array>
#include <type_traits>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/ListBuilder.h"
#include "game/save/SaveGameLayout.h"

namespace stackfort {

namespace {
using engine::nrbf::BinaryArrayType;
using engine::nrbf::BinaryType;
using engine::nrbf::ByteWriter;
using engine::nrbf::ClassInfo;
using engine::nrbf::PrimitiveType;
using engine::nrbf::RecordType;
using Kind = SaveGameMembers::Kind;

// The root takes the first id and the library the second, before anything else is written.
constexpr std::int32_t kRootId = 1;
// The object counter starts right after this, so the first list or array gets id 3.
constexpr std::int32_t kLibraryId = 2;

// Indexes listClass, listClassIds_ and sharedEmptyArrays. The order must match the `kinds` array
// in FixedParts, or lists would be written with another type's class description.
enum Element : std::uint8_t { kInts, kBools, kVectors, kQuaternions, kElementCount };
// Slot 0 is the vector and slot 1 the quaternion, in FixedParts and in Emitter::Items alike.
constexpr std::size_t kStructKinds = 2;

void Record(ByteWriter& out, RecordType type) {
    out.U8(static_cast<std::uint8_t>(type));
}

// A class record after its type and object id: name, members, their types, the library.
void Describe(ByteWriter& out, const ClassInfo& info) {
    out.String(info.name);
    out.I32(static_cast<std::int32_t>(info.members.size()));
    // The format wants the names together, then the type bytes, then the extra type details, hence
    // three passes over the members instead of one.
    for (const auto& member : info.members) {
        out.String(member.name);
    }
    for (const auto& member : info.members) {
        out.U8(static_cast<std::uint8_t>(member.type.binaryType));
    }
    for (const auto& member : info.members) {
        switch (member.type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                out.U8(static_cast<std::uint8_t>(member.type.primitive));
                break;
            case BinaryType::SystemClass:
                out.String(member.type.className);
                break;
            case BinaryType::Class:
                out.String(member.type.className);
                out.I32(kLibraryId);
                break;
            // The remaining types carry no extra detail, so nothing may be written for them.
            default:
                break;
        }
    }
    // Run-time classes such as the lists go out in a record type that has no library field; an id
    // here would shift everything after it.
    if (!info.IsSystem()) {
        out.I32(kLibraryId);
    }
}

// The parts of the stream that never change, encoded once.
struct FixedParts {
    std::vector<std::uint8_t> prologue;  // header, library, the record's class record
    std::array<std::vector<std::uint8_t>, kElementCount> listClass;
    std::array<std::vector<std::uint8_t>, kStructKinds> structClass;
    // A struct array's element type: Class, the struct's name, the library.
    std::array<std::vector<std::uint8_t>, kStructKinds> structElement;

    FixedParts() {
        ByteWriter head(prologue);
        Record(head, RecordType::SerializedStreamHeader);
        head.I32(kRootId);
        head.I32(-1);
        head.I32(1);
        head.I32(0);
        Record(head, RecordType::BinaryLibrary);
        head.I32(kLibraryId);
        head.String(SaveGameLayout::kLibrary);
        Record(head, RecordType::ClassWithMembersAndTypes);
        head.I32(kRootId);
        // The prologue stops right after the class description, so the first member's value has to
        // be the next thing written.
        Describe(head, *SaveGameLayout::Record());
        head.Finish();

        const std::array<Kind, kElementCount> kinds = {Kind::IntList, Kind::BoolList, Kind::Vector3List,
                                                       Kind::QuaternionList};
        for (std::size_t e = 0; e < kElementCount; ++e) {
            ByteWriter list(listClass[e]);
            Describe(list, *SaveGameLayout::ListOf(kinds[e]));
            list.Finish();
        }
        const std::array<const ClassInfo*, kStructKinds> structs = {SaveGameLayout::Vector3().get(),
                                                                    SaveGameLayout::Quaternion().get()};
        for (std::size_t s = 0; s < kStructKinds; ++s) {
            ByteWriter description(structClass[s]);
            Describe(description, *structs[s]);
            description.Finish();
            ByteWriter element(structElement[s]);
            element.U8(static_cast<std::uint8_t>(BinaryType::Class));
            element.String(structs[s]->name);
            element.I32(kLibraryId);
            element.Finish();
        }
    }
};

// Built on the first call and constant from then on; the initialization of a local static is
// thread-safe.
const FixedParts& Parts() {
    static const FixedParts parts;
    return parts;
}

// Object identities by address, for the few dozen objects of one record.
class IdentityTable {
public:
    // The id stored for key, or `candidate` stored now (isNew set).
    std::int32_t FindOrAdd(std::uintptr_t key, std::int32_t candidate, bool& isNew) {
        // The product wraps at 64 bits and its top kBits bits give a slot from 0 to 255.
        std::size_t slot = (key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits);
        // Zero marks a free slot, so a key must not be 0; keys come from addresses of live
        // objects. The loop ends because the table cannot fill: 43 members can hold a list or an
        // array and 41 of them add an item array, at most 84 keys for 256 slots.
        while (keys_[slot] != 0) {
            if (keys_[slot] == key) {
                isNew = false;
                return ids_[slot];
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        keys_[slot] = key;
        ids_[slot] = candidate;
        isNew = true;
        return candidate;
    }

private:
    // Far more than a record's 48 members and their item arrays can fill.
    static constexpr unsigned kBits = 8;
    // Must stay a power of two, since the probe wraps from the last slot to 0 with a mask.
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    std::array<std::uintptr_t, kSlots> keys_{};
    std::array<std::int32_t, kSlots> ids_{};
};

// What an identity key stands for; vectors are aligned, so the low bits are free to say it.
enum Role : std::uintptr_t { kListObject = 0, kArrayObject = 1, kItemsArray = 2 };

// One vector can stand for several objects of the stream. A list at 0x1000 has key 0x1000 and its
// item array 0x1002, while the same vector held by an array member would be 0x1001.
template <class T>
std::uintptr_t KeyOf(const std::vector<T>* list, Role role) {
    return reinterpret_cast<std::uintptr_t>(list) | role;
}

// The run time's lists of one element type share one empty array; these stand for them.
struct alignas(8) SharedEmpty {
    char unused = 0;
};
// Only the addresses matter: each element type has its own, used as the identity of its empty item
// array.
const std::array<SharedEmpty, kElementCount> sharedEmptyArrays{};

// An object that has its id but whose body is still to be written. `data` is an untyped pointer to
// the record's own vector, and `what` and `element` must name its real type because Emit casts by
// them. `element` has no meaning for the two array kinds.
struct Pending {
    enum class What : std::uint8_t { List, FloatArray, IntArray, Items };
    What what = What::List;
    Element element = kInts;
    const void* data = nullptr;
    std::int32_t id = 0;
};

// Writes one record and is then spent, as the counter, the identity table and the queue are not
// reset. It holds pointers into the record, which must stay alive and unchanged until Run returns.
class Emitter {
public:
    explicit Emitter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Run(const SaveGameData& record) {
        const FixedParts& parts = Parts();
        out_.Bytes(parts.prologue.data(), parts.prologue.size());
        for (const auto& member : SaveGameMembers::All()) {
            std::visit([&](auto pointer) { RootValue(record.*pointer, member.kind); }, member.pointer);
        }
        // queued_ is read again on each pass because emitting a list appends its item array. So
        // the members' objects come first, in member order, and the item arrays follow. The queue
        // is a fixed array, so the reference passed to Emit stays valid while entries are added.
        for (std::size_t next = 0; next < queued_; ++next) {
            Emit(queue_[next]);
        }
        Record(out_, RecordType::MessageEnd);
        out_.Finish();
    }

private:
    std::int32_t IdOf(std::uintptr_t key, bool& isNew) {
        // The formatter hands out a fresh number on every lookup but the repeat of the last one.
        if (key == previous_) {
            isNew = false;
            return previousId_;
        }
        // counter_++ spends a number even when the key is already known. Say members 1 to 4 hold
        // lists A, B, A and C: A gets 3, B gets 4, the second A spends 5 but returns 3, and C gets
        // 6. Had A been repeated directly after itself, previous_ would have caught it and no
        // number would be lost.
        const std::int32_t id = ids_.FindOrAdd(key, counter_++, isNew);
        previous_ = key;
        previousId_ = id;
        return id;
    }

    void Reference(std::uintptr_t key, Pending pending) {
        bool isNew = false;
        const std::int32_t id = IdOf(key, isNew);
        // An object is queued on its first reference only, so its body appears once however many
        // members point at it.
        if (isNew) {
            pending.id = id;
            queue_[queued_++] = pending;
        }
        Record(out_, RecordType::MemberReference);
        out_.I32(id);
    }

    template <class T>
    void RootValue(const SharedList<T>& list, Kind kind) {
        if (!list) {
            Record(out_, RecordType::ObjectNull);
            return;
        }
        Pending pending;
        pending.data = list.get();
        // The kind decides, not the type: an int32 vector may be a bare array or a list, and those
        // are different objects in the stream.
        if (kind == Kind::FloatArray || kind == Kind::IntArray) {
            pending.what = kind == Kind::FloatArray ? Pending::What::FloatArray : Pending::What::IntArray;
            Reference(KeyOf(list.get(), kArrayObject), pending);
            return;
        }
        // Float vectors appear in the table only as arrays and have no Element; ElementOf would
        // take them for quaternions.
        if constexpr (!std::is_same_v<T, float>) {
            pending.element = ElementOf<T>();
        }
        Reference(KeyOf(list.get(), kListObject), pending);
    }
    void RootValue(std::int32_t value, Kind) { out_.Fixed(value); }
    void RootValue(float value, Kind) { out_.Fixed(value); }
    void RootValue(bool value, Kind) { out_.U8(value ? 1 : 0); }

    template <class T>
    static constexpr Element ElementOf() {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return kInts;
        } else if constexpr (std::is_same_v<T, bool>) {
            return kBools;
        } else if constexpr (std::is_same_v<T, SerializableVector3>) {
            return kVectors;
        } else {
            return kQuaternions;
        }
    }

    // Arrays are written at their exact size. Lists and item arrays go through EmitList, which
    // works out the capacity.
    void Emit(const Pending& pending) {
        switch (pending.what) {
            case Pending::What::FloatArray: {
                const auto& array = *static_cast<const std::vector<float>*>(pending.data);
                return Items(pending.id, array, static_cast<std::int32_t>(array.size()));
            }
            case Pending::What::IntArray: {
                const auto& array = *static_cast<const std::vector<std::int32_t>*>(pending.data);
                return Items(pending.id, array, static_cast<std::int32_t>(array.size()));
            }
            case Pending::What::List:
            case Pending::What::Items:
                break;
        }
        switch (pending.element) {
            case kInts:
                return EmitList(pending, *static_cast<const std::vector<std::int32_t>*>(pending.data));
            case kBools:
                return EmitList(pending, *static_cast<const std::vector<bool>*>(pending.data));
            case kVectors:
                return EmitList(pending, *static_cast<const std::vector<SerializableVector3>*>(pending.data));
            case kQuaternions:
                return EmitList(pending,
                                *static_cast<const std::vector<SerializableQuaternion>*>(pending.data));
            case kElementCount:
                break;
        }
    }

    template <class T>
    void EmitList(const Pending& pending, const std::vector<T>& items) {
        // Worked out from the size alone, so a list and its item array, emitted at different
        // times, arrive at the same capacity.
        const auto shape = engine::nrbf::ListShape::AfterAdds(items.size());
        if (pending.what == Pending::What::List) {
            List(pending, items, shape);
        } else {
            Items(pending.id, items, shape.capacity);
        }
    }

    template <class T>
    void List(const Pending& pending, const std::vector<T>& items, engine::nrbf::ListShape shape) {
        std::int32_t& described = listClassIds_[pending.element];
        // The first list of each element type carries the full class description; later ones name
        // that list's id instead. Zero can mean "not yet described" because no object gets id 0.
        if (described == 0) {
            Record(out_, RecordType::SystemClassWithMembersAndTypes);
            out_.I32(pending.id);
            const auto& description = Parts().listClass[pending.element];
            out_.Bytes(description.data(), description.size());
            described = pending.id;
        } else {
            Record(out_, RecordType::ClassWithId);
            out_.I32(pending.id);
            out_.I32(described);
        }
        Pending itemsArray;
        itemsArray.what = Pending::What::Items;
        itemsArray.element = pending.element;
        itemsArray.data = &items;
        // An empty list refers to the shared array of its type. The first such list queues it, and
        // later ones repeat its id without adding another body.
        const std::uintptr_t key = shape.capacity == 0
                                       ? reinterpret_cast<std::uintptr_t>(&sharedEmptyArrays[pending.element])
                                       : KeyOf(&items, kItemsArray);
        Reference(key, itemsArray);
        // The reference, the size and the version follow the member order _items, _size, _version
        // set in SaveGameLayout.
        out_.I32(static_cast<std::int32_t>(items.size()));
        out_.I32(shape.version);
    }

    template <class T>
    void PrimitiveHeader(std::int32_t id, std::int32_t length) {
        Record(out_, RecordType::ArraySinglePrimitive);
        out_.I32(id);
        out_.I32(length);
        out_.U8(static_cast<std::uint8_t>(std::is_same_v<T, float>          ? PrimitiveType::Single
                                          : std::is_same_v<T, std::int32_t> ? PrimitiveType::Int32
                                                                            : PrimitiveType::Boolean));
    }

    // bool is excluded because std::vector<bool> packs its items and has no data() to copy from.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void Items(std::int32_t id,
                                                                             const std::vector<T>& items,
                                                                             std::int32_t length) {
        PrimitiveHeader<T>(id, length);
        // The items are copied as they lie in memory, which relies on a little-endian host, the
        // byte order of the stream.
        out_.Bytes(items.data(), items.size() * sizeof(T));
        // `length` is the list's capacity, so the unused tail is filled with zeros. Arrays pass
        // their own size and get no tail.
        for (std::size_t i = items.size(); i < static_cast<std::size_t>(length); ++i) {
            out_.Fixed(T{});
        }
    }

    // Each packed bit is widened to a byte of its own, and the tail up to `length` is false.
    void Items(std::int32_t id, const std::vector<bool>& items, std::int32_t length) {
        PrimitiveHeader<bool>(id, length);
        out_.Ensure(static_cast<std::size_t>(length));
        for (bool item : items) {
            out_.U8(item ? 1 : 0);
        }
        for (std::size_t i = items.size(); i < static_cast<std::size_t>(length); ++i) {
            out_.U8(0);
        }
    }

    template <class T>
    requires std::is_class_v<T>
    void Items(std::int32_t id, const std::vector<T>& items, std::int32_t length) {
        constexpr std::size_t s = std::is_same_v<T, SerializableVector3> ? 0 : 1;
        Record(out_, RecordType::BinaryArray);
        out_.I32(id);
        out_.U8(static_cast<std::uint8_t>(BinaryArrayType::Single));
        out_.I32(1);
        out_.I32(length);
        const auto& element = Parts().structElement[s];
        out_.Bytes(element.data(), element.size());
        for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
            // Unused slots are written as full default structs, since the array holds values
            // rather than references. Each one takes a number from the counter, so the capacity
            // affects the ids that come later.
            Struct(s, i < items.size() ? items[i] : T{});
        }
    }

    // With the counter at 46 the struct gets id -46 and the next id handed out is based on 47. The
    // first struct of each type carries the description, and later ones refer back to its negative
    // id.
    template <class T>
    void Struct(std::size_t s, const T& value) {
        // Value types have no identity: they take the negated counter.
        const std::int32_t id = -counter_++;
        std::int32_t& described = structClassIds_[s];
        if (described == 0) {
            Record(out_, RecordType::ClassWithMembersAndTypes);
            out_.I32(id);
            const auto& description = Parts().structClass[s];
            out_.Bytes(description.data(), description.size());
            described = id;
        } else {
            Record(out_, RecordType::ClassWithId);
            out_.I32(id);
            out_.I32(described);
        }
        out_.Fixed(value.x);
        out_.Fixed(value.y);
        out_.Fixed(value.z);
        if constexpr (std::is_same_v<T, SerializableQuaternion>) {
            out_.Fixed(value.w);
        }
    }

    ByteWriter out_;
    std::int32_t counter_ = kLibraryId + 1;
    // Zero matches no key, so the first lookup always reaches the table.
    std::uintptr_t previous_ = 0;
    std::int32_t previousId_ = 0;
    IdentityTable ids_;
    // Every member and each list's items at most once.
    std::array<Pending, 2 * SaveGameMembers::kCount> queue_{};
    std::size_t queued_ = 0;
    std::array<std::int32_t, kElementCount> listClassIds_{};
    std::array<std::int32_t, kStructKinds> structClassIds_{};
};
}  // namespace

void SaveGameStreamWriter::Write(const SaveGameData& record, std::vector<std::uint8_t>& out) {
    // Whatever the buffer held is dropped, so a caller can reuse one vector for several saves.
    out.clear();
    Emitter emitter(out);
    emitter.Run(record);
}

}  // namespace stackfort
