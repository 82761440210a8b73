#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

// Checks the shape of an authored JSON document and reports each problem as a ResourceError
// with the file and the JSON pointer of the value ("/objects/2/components/0/fields/speed").
class JsonShape {
public:
    using Pointer = Json::json_pointer;

    explicit JsonShape(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    [[noreturn]] void Fail(const Pointer& at, std::string problem) const;
    // A field codec's error at `at`; its "[i]: " prefixes become steps of the pointer.
    [[noreturn]] void FailField(const Pointer& at, const FieldError& error) const;

    void ExpectObject(const Json& value, const Pointer& at, std::string_view what) const;
    void ExpectArray(const Json& value, const Pointer& at, std::string_view what) const;
    // Fails on the first key of `object` that is not one of `allowed`.
    void AllowKeys(const Json& object, const Pointer& at,
                   std::initializer_list<std::string_view> allowed) const;

    // Reads object[key] with the value's field codec into `out`; false when the key is absent.
    // Only for values that hold no references (numbers, strings, vectors, rotations...).
    template <class V>
    bool Read(const Json& object, std::string_view key, const Pointer& at, V& out) const {
        const auto it = object.find(key);
        if (it == object.end()) {
            return false;
        }
        try {
            FieldCodec<V>::Load(out, *it, PlainContext());
        } catch (const FieldError& e) {
            FailField(at / std::string(key), e);
        }
        return true;
    }
    // Like Read, but a missing key is an error.
    template <class V>
    V Require(const Json& object, std::string_view key, const Pointer& at) const {
        V value{};
        if (!Read(object, key, at, value)) {
            Fail(at, "missing \"" + std::string(key) + "\"");
        }
        return value;
    }

private:
    // A load context for plain values: references are refused.
    static FieldLoadContext& PlainContext();
    std::string file_;
};

}  // namespace engine
