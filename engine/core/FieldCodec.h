/*
 * Converts field values to and from JSON, with one FieldCodec specialisation per kind of type,
 * picked at compile time. Save returns the JSON; Load checks the shape it is given and throws
 * FieldError on a mismatch, and the vector and enum codecs hand work on to the codec of their
 * element or underlying type. Templates and object references go through the FieldLoadContext: a
 * template is fetched during Load, while a reference is assigned by a callback once the tree
 * exists. Reference codecs also offer Remap, which the RemappableField concept detects, so a
 * vector has Remap exactly when its elements do.
 */
#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/FieldLoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/PointerRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"

namespace engine {

// Object references are written as the object's path, "Root/Child", and read back through the
// loader once the whole file is built.

// Field types that hold references and must be remapped when a tree is cloned.
template <class V>
concept RemappableField = requires(V& v, const PointerRemap& r) {
    FieldCodec<V>::Remap(v, r);
};

namespace detail {
// Callers rely on this not returning: the code after a failed check assumes that the check passed.
[[noreturn]] inline void Expected(const char* what, const Json& got) {
    throw FieldError(std::string("expected ") + what + ", found " + got.dump());
}
// Accepts the three strings that WriteFloat produces for non-finite values, so these survive a
// save and load. Any other string falls through to the number check and throws.
inline float ReadFloat(const Json& j) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity" || text == "-Infinity") {
            return text[0] == '-' ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
        }
    }
    if (!j.is_number()) {
        Expected("a number", j);
    }
    const double value = j.get<double>();
    // Compared as double, before narrowing: 1e39 is a valid JSON number but has no finite float,
    // so it is refused here. Very small values pass and may round to zero.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Expected("a number in float range", j);
    }
    return static_cast<float>(value);
}
// out must have room for N consecutive floats. The length has to match exactly, and elements are
// stored as they are read, so a bad third element throws after the first two have been written.
template <int N>
void ReadFloats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) {
        Expected(what, j);
    }
    for (int i = 0; i < N; ++i) {
        out[i] = ReadFloat(j[static_cast<std::size_t>(i)]);
    }
}
inline Json WriteFloat(float v) {
    // JSON has no NaN or infinity; keep the value readable rather than writing null.
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    return v;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static Json Save(bool v) { return v; }
    static void Load(bool& v, const Json& j, FieldLoadContext&) {
        if (!j.is_boolean()) {
            detail::Expected("true or false", j);
        }
        v = j.get<bool>();
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static Json Save(V v) { return v; }
    static void Load(V& v, const Json& j, FieldLoadContext&) {
        // Only numbers stored as integers pass; 3.0 is refused although its value is whole.
        if (!j.is_number_integer()) {
            detail::Expected("an integer", j);
        }
        // The JSON parser stores non-negative integers as unsigned, so ordinary positive numbers
        // take this branch. For an 8-bit unsigned field, 300 exceeds the maximum of 255 and throws
        // instead of wrapping to 44.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) {
                detail::Expected("an integer in range", j);
            }
            v = static_cast<V>(u);
            return;
        }
        const auto s = j.get<std::int64_t>();
        // Negative numbers arrive here. For an 8-bit signed field, -129 lies below the minimum of
        // -128 and throws; an unsigned field refuses -1.
        if constexpr (std::is_signed_v<V>) {
            if (s < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
                s > static_cast<std::int64_t>(std::numeric_limits<V>::max())) {
                detail::Expected("an integer in range", j);
            }
        } else {
            if (s < 0) {
                detail::Expected("a non-negative integer", j);
            }
        }
        v = static_cast<V>(s);
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    // A double field passes through float in both directions, so it keeps float precision only:
    // 0.1 comes back as the float nearest to it.
    static Json Save(V v) { return detail::WriteFloat(static_cast<float>(v)); }
    static void Load(V& v, const Json& j, FieldLoadContext&) { v = static_cast<V>(detail::ReadFloat(j)); }
};

template <>
struct FieldCodec<std::string> {
    static Json Save(const std::string& v) { return v; }
    static void Load(std::string& v, const Json& j, FieldLoadContext&) {
        if (!j.is_string()) {
            detail::Expected("a string", j);
        }
        v = j.get<std::string>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static Json Save(E v) {
        // The first match wins, so if two names are registered for one value, the earlier one is
        // written, though both can be read.
        if (const std::string* name = EnumNames<E>::NameOf(v)) {
            return *name;
        }
        return static_cast<Underlying>(v);
    }
    static void Load(E& v, const Json& j, FieldLoadContext& context) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::Get()) {
                // The match is exact, including case. A string that matches no name is an error
                // and is never tried as a number.
                if (name == j.get<std::string>()) {
                    v = value;
                    return;
                }
            }
            std::string names;
            for (const auto& entry : EnumNames<E>::Get()) {
                names += (names.empty() ? "" : ", ") + entry.first;
            }
            throw FieldError("unknown value " + j.dump() + " (one of: " + names + ")");
        }
        // A number goes through the underlying type's codec but is not compared with the
        // registered names, so a value that no name covers is accepted.
        Underlying raw{};
        FieldCodec<Underlying>::Load(raw, j, context);
        v = static_cast<E>(raw);
    }
};

template <>
struct FieldCodec<Vec2> {
    static Json Save(Vec2 v) { return Json::array({detail::WriteFloat(v.x), detail::WriteFloat(v.y)}); }
    // ReadFloats writes through &v.x, which relies on x and y being adjacent floats. The three-
    // and four-component codecs below rely on the same layout.
    static void Load(Vec2& v, const Json& j, FieldLoadContext&) { detail::ReadFloats<2>(j, &v.x, "[x, y]"); }
};
template <>
struct FieldCodec<Vec3> {
    static Json Save(Vec3 v) {
        return Json::array({detail::WriteFloat(v.x), detail::WriteFloat(v.y), detail::WriteFloat(v.z)});
    }
    static void Load(Vec3& v, const Json& j, FieldLoadContext&) {
        detail::ReadFloats<3>(j, &v.x, "[x, y, z]");
    }
};
template <>
struct FieldCodec<Vec4> {
    static Json Save(Vec4 v) {
        return Json::array({detail::WriteFloat(v.x), detail::WriteFloat(v.y), detail::WriteFloat(v.z),
                            detail::WriteFloat(v.w)});
    }
    static void Load(Vec4& v, const Json& j, FieldLoadContext&) {
        detail::ReadFloats<4>(j, &v.x, "[x, y, z, w]");
    }
};
// Rotations are written as [x, y, z, w]; authored files may also give {"euler": [x, y, z]}.
template <>
struct FieldCodec<Quat> {
    static Json Save(Quat q) {
        return Json::array({detail::WriteFloat(q.x), detail::WriteFloat(q.y), detail::WriteFloat(q.z),
                            detail::WriteFloat(q.w)});
    }
    static void Load(Quat& q, const Json& j, FieldLoadContext&) {
        // The euler form is tested first because it is the only object accepted; everything else
        // must be an array of four numbers.
        if (j.is_object() && j.contains("euler")) {
            Vec3 e;
            detail::ReadFloats<3>(j["euler"], &e.x, "{\"euler\": [x, y, z]}");
            q = EulerToQuat(e);
            return;
        }
        float v[4];
        detail::ReadFloats<4>(j, v, "[x, y, z, w] or {\"euler\": [x, y, z]}");
        // The constructor takes w first while the file stores it last, hence v[3] in front.
        // Normalising lets authored values have any non-zero length: [0, 0, 2, 2] becomes about
        // [0, 0, 0.707, 0.707].
        q = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
    }
};
// Colours are [r, g, b, a] in 0-1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static Json Save(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Load(Color& c, const Json& j, FieldLoadContext&);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static Json Save(const std::vector<V>& list) {
        Json out = Json::array();
        for (const auto& item : list) {
            out.push_back(FieldCodec<V>::Save(item));
        }
        return out;
    }
    static void Load(std::vector<V>& list, const Json& j, FieldLoadContext& context) {
        if (!j.is_array()) {
            detail::Expected("an array", j);
        }
        // Sized once, before any element is read, because the reference codec keeps the address of
        // its element until the loader resolves it. Appending one by one could move the elements
        // and leave those addresses dangling; for the same reason the list must not be resized
        // before references are resolved.
        list.assign(j.size(), V{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Load(list[i], j[i], context);
            } catch (const FieldError& e) {
                // Each list level adds its index in front, so a bad item 1 inside item 2 reads
                // "[2]: [1]: expected ...".
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Remap(std::vector<V>& list, const PointerRemap& remap) requires RemappableField<V> {
        for (auto& item : list) {
            FieldCodec<V>::Remap(item, remap);
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    // An empty path is the unset state and is written as null, which Load turns back into an empty
    // reference.
    static Json Save(const TemplateRef& t) { return t.path.empty() ? Json(nullptr) : Json(t.path); }
    static void Load(TemplateRef& t, const Json& j, FieldLoadContext& context) {
        if (j.is_null()) {
            t = {};
            return;
        }
        if (!j.is_string()) {
            detail::Expected("a template resource path", j);
        }
        t.path = j.get<std::string>();
        // Only the path is saved, so the prototype has to be fetched again on each load. If that
        // throws, the path has already been replaced.
        t.prototype = context.LoadTemplate(t.path);
    }
};

// References to objects, transforms and components (the component of that type on the object).
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform> ||
                                       std::is_base_of_v<Component, T>>> {
    // Reduces each pointer kind to its owning object, since the file stores nothing but that
    // object's path. Which component was meant is not recorded: Load takes the one GetComponent<T>
    // returns.
    static SceneObject* ObjectOf(T* p) {
        if (p == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            return p;
        } else {
            return &p->Object();
        }
    }
    static Json Save(T* p) {
        SceneObject* o = ObjectOf(p);
        return o != nullptr ? Json(o->Path()) : Json(nullptr);
    }
    static void Load(T*& p, const Json& j, FieldLoadContext& context) {
        // Cleared first, so until the path is resolved the field reads as unset and not as its
        // earlier target.
        p = nullptr;
        if (j.is_null()) {
            return;
        }
        if (!j.is_string()) {
            detail::Expected("an object path or null", j);
        }
        // The callback can run long after Load has returned, so it holds the field's address. The
        // object containing the field must stay where it is until then.
        T** target = &p;
        context.ResolveObject(j.get<std::string>(), [target](SceneObject* o) {
            if (o == nullptr) {
                *target = nullptr;
            } else if constexpr (std::is_same_v<T, SceneObject>) {
                *target = o;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = &o->GetTransform();
            } else {
                *target = o->GetComponent<T>();
            }
        });
    }
    static void Remap(T*& p, const PointerRemap& remap) { p = remap.Map(p); }
};

}  // namespace engine
