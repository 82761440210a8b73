/*
 * Builds a save record from a parsed stream by walking the member table and looking up each name
 * in the root object. A member absent from the stream is skipped, which leaves the field at its
 * default and its presence bit clear. The others go through the Mapper, where the field's type
 * selects the Read overload. The first error ends the walk, and the caller then gets neither a
 * record nor a presence set.
 */
#include "game/save/SaveGameDocumentReader.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/nrbf/RecordView.h"
#include "game/save/SaveGameLayout.h"

namespace stackfort {

namespace {
using engine::nrbf::Document;
using engine::nrbf::Error;
using engine::nrbf::RecordView;
using engine::nrbf::Result;
using engine::nrbf::Value;
using Kind = SaveGameMembers::Kind;

// The unnamed second parameter only selects the overload by type. Each step reads its component if
// the one before succeeded and otherwise copies that failure along, so testing the last is enough:
// when y fails, z holds y's error.
Result<SerializableVector3> ReadItem(const RecordView& element, SerializableVector3) {
    auto x = element.Primitive<float>("x");
    auto y = x ? element.Primitive<float>("y") : x;
    auto z = y ? element.Primitive<float>("z") : y;
    if (!z) {
        return z.GetError();
    }
    return SerializableVector3(*x, *y, *z);
}

Result<SerializableQuaternion> ReadItem(const RecordView& element, SerializableQuaternion) {
    auto x = element.Primitive<float>("x");
    auto y = x ? element.Primitive<float>("y") : x;
    auto z = y ? element.Primitive<float>("z") : y;
    auto w = z ? element.Primitive<float>("w") : z;
    if (!w) {
        return w.GetError();
    }
    return SerializableQuaternion(*x, *y, *z, *w);
}

// Holds the lists met during one pass over the root object, so one Mapper must serve all members
// of a record. It keeps a reference to the view, which has to outlive it.
class Mapper {
public:
    explicit Mapper(const RecordView& root) : root_(root) {}

    // Reads member `name` into `field`; an empty Error message means success.
    template <class T>
    Error Read(std::string_view name, Kind kind, SharedList<T>& field) {
        // The member must be known to exist, because the result of Find is dereferenced directly;
        // the caller tests Has first.
        const Value& value = *root_.Find(name);
        if (const auto* ref = value.AsRef()) {
            // If two members of the same kind both refer to object 7, the second one takes the
            // first one's vector here instead of a copy, and a change through either shows in
            // both.
            if (auto shared = Shared<T>(ref->index, kind)) {
                field = std::move(shared);
                return {};
            }
        }
        auto items = Items<T>(name, kind);
        if (!items) {
            return items.GetError();
        }
        // A null list in the stream leaves the field null, whereas an empty list becomes a list
        // with no items.
        if (*items) {
            field = MakeList(std::move(**items));
            if (const auto* ref = value.AsRef()) {
                // Only a value held by reference has an object number under which a later member
                // could find the list again.
                Remember(ref->index, kind, field);
            }
        }
        return {};
    }

    // Plain numbers and flags are copied by value, so they need neither the kind nor the table of
    // seen lists.
    template <class T>
    requires std::is_arithmetic_v<T> Error Read(std::string_view name, Kind, T& field) {
        auto value = root_.Primitive<T>(name);
        if (!value) {
            return value.GetError();
        }
        field = *value;
        return {};
    }

private:
    // Three outcomes are kept apart: an error, an empty optional for a null list, and the items
    // themselves.
    template <class T>
    Result<std::optional<std::vector<T>>> Items(std::string_view name, Kind kind) {
        if constexpr (std::is_arithmetic_v<T>) {
            // Fixed-size arrays and growable lists are stored differently in the stream, so the
            // member's kind decides how the items are fetched.
            if (kind == Kind::FloatArray || kind == Kind::IntArray) {
                return root_.PrimitiveArray<T>(name);
            }
            return root_.PrimitiveList<T>(name);
        } else {
            auto elements = root_.ClassList(name);
            if (!elements) {
                return elements.GetError();
            }
            if (!*elements) {
                return std::optional<std::vector<T>>();
            }
            std::vector<T> items;
            items.reserve((*elements)->size());
            for (std::size_t i = 0; i < (*elements)->size(); ++i) {
                auto item = ReadItem((**elements)[i], T{});
                if (!item) {
                    // The item number is added here because ReadItem knows only the element, not
                    // its place in the list.
                    return Error{"member " + std::string(name) + " of " + root_.ClassName() + ": item " +
                                     std::to_string(i) + ": " + item.GetError().message,
                                 std::nullopt};
                }
                items.push_back(*item);
            }
            return std::optional<std::vector<T>>(std::move(items));
        }
    }

    // Lists met before, by object: a stream that shares a list between members keeps it shared.
    struct Seen {
        std::uint32_t object;
        Kind kind;
        std::shared_ptr<void> list;
    };

    template <class T>
    SharedList<T> Shared(std::uint32_t object, Kind kind) const {
        for (const Seen& seen : seen_) {
            if (seen.object == object && seen.kind == kind) {
                // The list was stored without its type. The cast back relies on one kind standing
                // for one element type, which is why the kind is compared along with the object.
                return std::static_pointer_cast<std::vector<T>>(seen.list);
            }
        }
        return nullptr;
    }

    template <class T>
    void Remember(std::uint32_t object, Kind kind, const SharedList<T>& list) {
        seen_.push_back(Seen{object, kind, list});
    }

    const RecordView& root_;
    std::vector<Seen> seen_;
};
}  // namespace

Result<SaveGameData> SaveGameDocumentReader::Read(const Document& document, Present* present) {
    const auto* root = document.RootClass();
    if (root == nullptr || !root->info) {
        return Error{"the stream's root object is not a class object", std::nullopt};
    }
    if (root->info->name != SaveGameLayout::kRecordClass) {
        return Error{"the stream's root object is of class " + root->info->name + ", not " +
                         std::string(SaveGameLayout::kRecordClass),
                     std::nullopt};
    }
    const RecordView view(document, *root);
    Mapper mapper(view);
    SaveGameData record;
    Present found;
    const auto& members = SaveGameMembers::All();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& member = members[i];
        if (!view.Has(member.name)) {
            continue;
        }
        // The bit number is the position in the member table, so reordering the table changes what
        // a presence set means.
        found.set(i);
        // The table entry holds one of several pointer-to-member types; visit recovers the actual
        // one, and with it the type of the field to fill.
        Error error =
            std::visit([&](auto pointer) { return mapper.Read(member.name, member.kind, record.*pointer); },
                       member.pointer);
        if (!error.message.empty()) {
            return error;
        }
    }
    if (present != nullptr) {
        *present = found;
    }
    return record;
}

}  // namespace stackfort
