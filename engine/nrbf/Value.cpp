/*
 * Gives Value its type lookup, zero values and equality, and gives Decimal and DateTime their text
 * check and bit packing. One table, indexed by the position of the held variant alternative, turns
 * a value into its PrimitiveType, and compile-time checks tie that table to Value::Data and
 * PrimitiveTypeOf. The functions keep no state between calls.
 */
#include "engine/nrbf/Value.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace engine::nrbf {

namespace {

// The low 62 bits hold the ticks; the two bits above them hold the kind.
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

template <class F>
auto BitsOf(F value) {
    if constexpr (sizeof(F) == 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
}

// The primitive type of each alternative of Value::Data, by index; 0 for none.
constexpr std::uint8_t kPrimitiveByIndex[] = {0, 1, 2, 10, 3, 7, 14, 8, 15, 9, 16, 11, 6, 5, 13, 12, 0};

// Compares each table entry with PrimitiveTypeOf for the same alternative, so reordering
// Value::Data without the table stops the build. Null and ObjectRef have no primitive type and
// match through the 0 of value_or.
template <std::size_t... Index>
constexpr bool TableMatches(std::index_sequence<Index...>) {
    return ((PrimitiveTypeOf<std::variant_alternative_t<Index, Value::Data>>().value_or(PrimitiveType{0}) ==
             static_cast<PrimitiveType>(kPrimitiveByIndex[Index])) &&
            ...);
}
static_assert(std::size(kPrimitiveByIndex) == std::variant_size_v<Value::Data>);
static_assert(TableMatches(std::make_index_sequence<std::variant_size_v<Value::Data>>()));

}  // namespace

bool Decimal::IsWellFormed(const std::string& text) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    // One index walks the text: in "-12.50" the first digit run ends at 3, the dot moves it to 4
    // and the second run ends at 6, the length. "1." and ".5" fail because each run needs a digit.
    std::size_t at = text[0] == '-' ? 1 : 0;
    const auto digits = [&]() {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at > start;
    };
    if (!digits()) {
        return false;
    }
    if (at == text.size()) {
        return true;
    }
    if (text[at] != '.') {
        return false;
    }
    ++at;
    return digits() && at == text.size();
}

std::int64_t DateTime::Ticks() const {
    // The tick field is signed in the stream: extend bit 61.
    const std::uint64_t ticks = raw & kTickMask;
    // Ticks of -1 are stored as 62 one bits; bit 61 is set, so filling the top two bits gives -1
    // back.
    if ((ticks >> 61) != 0) {
        return static_cast<std::int64_t>(ticks | ~kTickMask);
    }
    return static_cast<std::int64_t>(ticks);
}

// Masking drops the sign bits that would overwrite the kind, and Ticks() restores them. Ticks from
// -2^61 to 2^61 - 1 survive the round trip; a kind of 5 is stored as 1.
DateTime DateTime::FromTicks(std::int64_t ticks, int kind) {
    return DateTime{(static_cast<std::uint64_t>(ticks) & kTickMask) |
                    (static_cast<std::uint64_t>(kind & 3) << 62)};
}

std::optional<PrimitiveType> Value::Primitive() const {
    const std::uint8_t type = kPrimitiveByIndex[data_.index()];
    if (type == 0) {
        return std::nullopt;
    }
    return static_cast<PrimitiveType>(type);
}

Value Value::Zero(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return Value(false);
        case PrimitiveType::Byte:
            return Value(std::uint8_t{0});
        case PrimitiveType::SByte:
            return Value(std::int8_t{0});
        case PrimitiveType::Char:
            return Value(Char{});
        case PrimitiveType::Int16:
            return Value(std::int16_t{0});
        case PrimitiveType::UInt16:
            return Value(std::uint16_t{0});
        case PrimitiveType::Int32:
            return Value(std::int32_t{0});
        case PrimitiveType::UInt32:
            return Value(std::uint32_t{0});
        case PrimitiveType::Int64:
            return Value(std::int64_t{0});
        case PrimitiveType::UInt64:
            return Value(std::uint64_t{0});
        case PrimitiveType::Single:
            return Value(0.0F);
        case PrimitiveType::Double:
            return Value(0.0);
        case PrimitiveType::Decimal:
            return Value(Decimal{"0"});
        case PrimitiveType::DateTime:
            return Value(DateTime{});
        case PrimitiveType::TimeSpan:
            return Value(TimeSpan{});
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
    }
    // Null and String have no alternative of their own kind to zero, so both start as a null
    // Value.
    return Value();
}

bool Value::operator==(const Value& other) const {
    // Types must match before values do: an Int32 1 does not equal an Int64 1.
    if (data_.index() != other.data_.index()) {
        return false;
    }
    if (std::holds_alternative<float>(data_)) {
        return BitsOf(std::get<float>(data_)) == BitsOf(std::get<float>(other.data_));
    }
    if (std::holds_alternative<double>(data_)) {
        return BitsOf(std::get<double>(data_)) == BitsOf(std::get<double>(other.data_));
    }
    return data_ == other.data_;
}

}  // namespace engine::nrbf
