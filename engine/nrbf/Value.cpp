#include "engine/nrbf/Value.h"

#include <cstring>

namespace engine::nrbf {

namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

template <class F>
auto BitsOf(F value)
{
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

} // namespace

std::int64_t DateTime::Ticks() const
{
    // The tick field is signed in the stream: extend bit 61.
    const std::uint64_t ticks = raw & kTickMask;
    if ((ticks >> 61) != 0) {
        return static_cast<std::int64_t>(ticks | ~kTickMask);
    }
    return static_cast<std::int64_t>(ticks);
}

DateTime DateTime::FromTicks(std::int64_t ticks, int kind)
{
    return DateTime{(static_cast<std::uint64_t>(ticks) & kTickMask) | (static_cast<std::uint64_t>(kind & 3) << 62)};
}

std::optional<PrimitiveType> Value::Primitive() const
{
    return std::visit(
        [](const auto& held) -> std::optional<PrimitiveType> {
            return PrimitiveTypeOf<std::remove_cvref_t<decltype(held)>>();
        },
        _data);
}

Value Value::Zero(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean: return Value(false);
    case PrimitiveType::Byte: return Value(std::uint8_t{0});
    case PrimitiveType::SByte: return Value(std::int8_t{0});
    case PrimitiveType::Char: return Value(Char{});
    case PrimitiveType::Int16: return Value(std::int16_t{0});
    case PrimitiveType::UInt16: return Value(std::uint16_t{0});
    case PrimitiveType::Int32: return Value(std::int32_t{0});
    case PrimitiveType::UInt32: return Value(std::uint32_t{0});
    case PrimitiveType::Int64: return Value(std::int64_t{0});
    case PrimitiveType::UInt64: return Value(std::uint64_t{0});
    case PrimitiveType::Single: return Value(0.0F);
    case PrimitiveType::Double: return Value(0.0);
    case PrimitiveType::Decimal: return Value(Decimal{"0"});
    case PrimitiveType::DateTime: return Value(DateTime{});
    case PrimitiveType::TimeSpan: return Value(TimeSpan{});
    case PrimitiveType::Null:
    case PrimitiveType::String: break;
    }
    return Value();
}

bool Value::operator==(const Value& other) const
{
    if (_data.index() != other._data.index()) {
        return false;
    }
    if (const auto* f = As<float>()) {
        return BitsOf(*f) == BitsOf(*other.As<float>());
    }
    if (const auto* d = As<double>()) {
        return BitsOf(*d) == BitsOf(*other.As<double>());
    }
    return _data == other._data;
}

} // namespace engine::nrbf
