/*
 * Converts the save record to JSON and back by walking the member table, so both directions use
 * the same names and fields. For each entry, std::visit recovers the field's type, which selects
 * the matching Write or Read at compile time. The reading helpers throw MemberError on a bad
 * value; ReadList adds the element number, and FromJson adds the member's name and returns the
 * text as an error. Lists shared between members are written out separately and come back as
 * separate lists.
 */
#include "game/save/SaveGameJson.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "game/save/SaveGameMembers.h"
#include "game/util/FloatText.h"

namespace stackfort {

namespace {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Carries a bad value's description up to FromJson, which catches this type alone; other
// exceptions pass through to the caller.
struct MemberError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// JSON has no literal for NaN or the infinities, so these go out as strings. A finite 0.1f is
// written as 0.1, where plain widening to double would give 0.10000000149011612.
OrderedJson WriteFloat(float v) {
    if (!std::isfinite(v)) {
        return FloatText::Format(v);
    }
    // The shortest text of the float, as a double the JSON writer keeps exactly.
    double shortest = std::strtod(FloatText::Format(v).c_str(), nullptr);
    const float back = static_cast<float>(shortest);
    // Comparing bytes rather than values also tells -0 from 0. If the text does not give back the
    // same float, the exactly widened value is written instead.
    if (std::memcmp(&back, &v, sizeof v) != 0) {
        shortest = static_cast<double>(v);
    }
    return shortest;
}

// Accepts whole numbers too, so 5 reads as 5.0f. The range is checked before the cast because C++
// does not define the conversion of a double beyond the float's range; 1e39, for example, is
// rejected.
float ReadFloat(const Json& j) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
        throw MemberError("expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", found " + j.dump());
    }
    if (!j.is_number()) {
        throw MemberError("expected a number, found " + j.dump());
    }
    const double d = j.get<double>();
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::abs(d) > kLargest) {
        // The shortest text of the largest float ("3.4028235e+38") is a little above it and
        // rounds down to it; only past the midpoint to the next power of two is it too big.
        if (std::abs(d) < kLargest + std::ldexp(1.0, 103)) {
            return d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        }
        throw MemberError("number " + j.dump() + " does not fit a float");
    }
    return static_cast<float>(d);
}

// A number with a fraction part in its text, such as 1.0, is stored as floating point and is
// refused.
std::int32_t ReadInt(const Json& j) {
    if (!j.is_number_integer()) {
        throw MemberError("expected an integer, found " + j.dump());
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would become -1
    // and pass the range test.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                               : (j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)) {
        throw MemberError("integer " + j.dump() + " is outside the int32 range");
    }
    return static_cast<std::int32_t>(j.get<std::int64_t>());
}

bool ReadBool(const Json& j) {
    if (!j.is_boolean()) {
        throw MemberError("expected true or false, found " + j.dump());
    }
    return j.get<bool>();
}

OrderedJson Write(std::int32_t v) {
    return v;
}
OrderedJson Write(bool v) {
    return v;
}
OrderedJson Write(float v) {
    return WriteFloat(v);
}
// The ordered JSON type keeps the keys in the order given here.
OrderedJson Write(const SerializableVector3& v) {
    return OrderedJson{{"x", WriteFloat(v.x)}, {"y", WriteFloat(v.y)}, {"z", WriteFloat(v.z)}};
}
OrderedJson Write(const SerializableQuaternion& q) {
    return OrderedJson{
        {"x", WriteFloat(q.x)}, {"y", WriteFloat(q.y)}, {"z", WriteFloat(q.z)}, {"w", WriteFloat(q.w)}};
}

// There is no general body, so an element type needs its own specialization below. The type is
// named explicitly because C++ cannot overload on the return type alone.
template <class T>
T Read(const Json& j);
template <>
std::int32_t Read<std::int32_t>(const Json& j) {
    return ReadInt(j);
}
template <>
bool Read<bool>(const Json& j) {
    return ReadBool(j);
}
template <>
float Read<float>(const Json& j) {
    return ReadFloat(j);
}

float ReadComponent(const Json& j, const char* name) {
    // The test has to come first, since indexing a const JSON object with an absent key is
    // undefined.
    if (!j.contains(name)) {
        throw MemberError(std::string("missing \"") + name + "\" in " + j.dump());
    }
    return ReadFloat(j[name]);
}

// Runs before the components are read, so an unknown key is reported ahead of a missing one: a
// vector with x, y and w fails on "w", not on the absent z.
void CheckKeys(const Json& j, std::initializer_list<const char*> keys) {
    if (!j.is_object()) {
        throw MemberError("expected an object, found " + j.dump());
    }
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) {
            known = known || key == k;
        }
        if (!known) {
            throw MemberError("unknown field \"" + key + "\"");
        }
    }
}

template <>
SerializableVector3 Read<SerializableVector3>(const Json& j) {
    CheckKeys(j, {"x", "y", "z"});
    // Braced items are evaluated left to right, so the first missing component is the one
    // reported.
    return {ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z")};
}
template <>
SerializableQuaternion Read<SerializableQuaternion>(const Json& j) {
    CheckKeys(j, {"x", "y", "z", "w"});
    return {ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z"), ReadComponent(j, "w")};
}

// Null gives a null list and [] an empty one, matching what ToJson writes for the two cases.
template <class T>
SharedList<T> ReadList(const Json& j) {
    if (j.is_null()) {
        return nullptr;
    }
    if (!j.is_array()) {
        throw MemberError("expected an array or null, found " + j.dump());
    }
    auto list = MakeList<T>();
    list->reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            list->push_back(Read<T>(j[i]));
        } catch (const MemberError& e) {
            // For [1, 2, true] read as integers, the text becomes "element 2: expected an integer,
            // found true".
            throw MemberError("element " + std::to_string(i) + ": " + e.what());
        }
    }
    return list;
}
}  // namespace

OrderedJson SaveGameJson::ToJson(const SaveGameData& record) {
    OrderedJson out = OrderedJson::object();
    for (const auto& member : SaveGameMembers::All()) {
        std::visit(
            [&](auto pointer) {
                const auto& value = record.*pointer;
                using Field = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_arithmetic_v<Field>) {
                    out[std::string(member.name)] = Write(value);
                } else if (!value) {
                    out[std::string(member.name)] = nullptr;
                } else {
                    OrderedJson items = OrderedJson::array();
                    for (const auto& item : *value) {
                        using Item = typename Field::element_type::value_type;
                        // Iterating a vector of bool yields proxy objects; the cast turns them
                        // into real bools so that the bool overload is chosen.
                        items.push_back(Write(static_cast<Item>(item)));
                    }
                    out[std::string(member.name)] = std::move(items);
                }
            },
            member.pointer);
    }
    return out;
}

// Requires exactly the members of the table: unknown names are refused first, then missing ones.
// This is stricter than the binary reader, which tolerates both. The record is returned only after
// every member has been read, so a failure never hands out a partly filled one.
engine::Expected<SaveGameData> SaveGameJson::FromJson(const Json& json) {
    if (!json.is_object()) {
        return engine::Unexpected("the save record must be a JSON object of its members");
    }
    for (const auto& [key, value] : json.items()) {
        if (!SaveGameMembers::IndexOf(key)) {
            return engine::Unexpected("unknown member \"" + key + "\"");
        }
    }
    SaveGameData record;
    for (const auto& member : SaveGameMembers::All()) {
        const std::string name(member.name);
        if (!json.contains(name)) {
            return engine::Unexpected("member \"" + name + "\" (" +
                                      std::string(SaveGameMembers::KindName(member.kind)) + ") is missing");
        }
        try {
            std::visit(
                [&](auto pointer) {
                    auto& field = record.*pointer;
                    using Field = std::remove_cvref_t<decltype(field)>;
                    if constexpr (std::is_arithmetic_v<Field>) {
                        field = Read<Field>(json[name]);
                    } else {
                        field = ReadList<typename Field::element_type::value_type>(json[name]);
                    }
                },
                member.pointer);
        } catch (const MemberError& e) {
            return engine::Unexpected("member \"" + name + "\" (" +
                                      std::string(SaveGameMembers::KindName(member.kind)) + "): " + e.what());
        }
    }
    return record;
}

}  // namespace stackfort
