#pragma once

#include "engine/nrbf/Enumerations.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine::nrbf {

struct Null {
    bool operator==(const Null&) const = default;
};

// One UTF-16 code unit, as the run time's char is.
struct Char {
    char16_t unit = 0;
    bool operator==(const Char&) const = default;
};

// A decimal in the invariant text form the stream carries ("-12.50").
struct Decimal {
    std::string text;
    // The invariant form the run time writes: optional minus, digits, optional fraction.
    static bool IsWellFormed(const std::string& text);
    bool operator==(const Decimal&) const = default;
};

// The 64 bits the stream carries: 62 bits of 100 ns ticks since 0001-01-01 and 2 bits of kind.
struct DateTime {
    std::uint64_t raw = 0;
    std::int64_t Ticks() const;
    int Kind() const { return static_cast<int>(raw >> 62); }
    static DateTime FromTicks(std::int64_t ticks, int kind);
    bool operator==(const DateTime&) const = default;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// An object of the document (class, array or string), by its index in Document::Objects().
struct ObjectRef {
    std::uint32_t index = 0;
    bool operator==(const ObjectRef&) const = default;
};

// A member or array element: null, a primitive, or a reference to an object of the document.
class Value {
public:
    using Data = std::variant<Null, bool, std::uint8_t, std::int8_t, Char, std::int16_t, std::uint16_t,
                              std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                              Decimal, DateTime, TimeSpan, ObjectRef>;

    Value() = default;
    template <class T>
    requires std::constructible_from<Data, T> &&(!std::same_as<std::remove_cvref_t<T>, char>)Value(T&& value)
        : data_(std::forward<T>(value)) {}

    const Data& Raw() const { return data_; }
    bool IsNull() const { return std::holds_alternative<Null>(data_); }
    bool IsRef() const { return std::holds_alternative<ObjectRef>(data_); }
    bool IsPrimitive() const { return !IsNull() && !IsRef(); }
    // The primitive type held, if the value is a primitive.
    std::optional<PrimitiveType> Primitive() const;

    template <class T>
    const T* As() const {
        return std::get_if<T>(&data_);
    }
    const ObjectRef* AsRef() const { return As<ObjectRef>(); }

    // The value a freshly made object holds in a member of the primitive type: zero, false, "0".
    static Value Zero(PrimitiveType type);

    // Floats compare by their bits, so NaN equals itself and -0 differs from 0.
    bool operator==(const Value& other) const;

private:
    Data data_;
};

template <class T>
constexpr std::optional<PrimitiveType> PrimitiveTypeOf() {
    if constexpr (std::same_as<T, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::same_as<T, std::uint8_t>)
        return PrimitiveType::Byte;
    else if constexpr (std::same_as<T, std::int8_t>)
        return PrimitiveType::SByte;
    else if constexpr (std::same_as<T, Char>)
        return PrimitiveType::Char;
    else if constexpr (std::same_as<T, std::int16_t>)
        return PrimitiveType::Int16;
    else if constexpr (std::same_as<T, std::uint16_t>)
        return PrimitiveType::UInt16;
    else if constexpr (std::same_as<T, std::int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::same_as<T, std::uint32_t>)
        return PrimitiveType::UInt32;
    else if constexpr (std::same_as<T, std::int64_t>)
        return PrimitiveType::Int64;
    else if constexpr (std::same_as<T, std::uint64_t>)
        return PrimitiveType::UInt64;
    else if constexpr (std::same_as<T, float>)
        return PrimitiveType::Single;
    else if constexpr (std::same_as<T, double>)
        return PrimitiveType::Double;
    else if constexpr (std::same_as<T, Decimal>)
        return PrimitiveType::Decimal;
    else if constexpr (std::same_as<T, DateTime>)
        return PrimitiveType::DateTime;
    else if constexpr (std::same_as<T, TimeSpan>)
        return PrimitiveType::TimeSpan;
    else
        return std::nullopt;
}

}  // namespace engine::nrbf
