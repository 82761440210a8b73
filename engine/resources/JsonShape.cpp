/*
 * Checks JSON values against an expected form and reports each mismatch with the file and the
 * value's pointer. The checks all end in Fail; FailField first moves list indexes from a codec's
 * message into the pointer. The Read and Require templates rely on both, and load values through a
 * context that refuses references.
 */
#include "engine/resources/JsonShape.h"

#include <cctype>

#include "engine/resources/ResourceError.h"

namespace engine {

namespace {
// Refuses with FieldError, which Read catches and reports at the key being read. It has no state,
// so one instance can serve all callers.
class PlainValues : public FieldLoadContext {
public:
    void ResolveObject(std::string_view, std::function<void(SceneObject*)>) override {
        throw FieldError("an object reference is not allowed here");
    }
    const SceneObject* LoadTemplate(std::string_view) override {
        throw FieldError("a template reference is not allowed here");
    }
};

std::string Describe(const Json& value) {
    std::string text = value.dump();
    // Longer text is cut to exactly 60 characters: 57 and the dots.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}
}  // namespace

FieldLoadContext& JsonShape::PlainContext() {
    static PlainValues context;
    return context;
}

void JsonShape::Fail(const Pointer& at, std::string problem) const {
    throw ResourceError(file_, at.to_string(), std::move(problem));
}

void JsonShape::FailField(const Pointer& at, const FieldError& error) const {
    Pointer where = at;
    std::string_view message = error.what();
    // Lists report the failing element as "[3]: ..." (nested lists "[3]: [0]: ...").
    while (message.size() > 3 && message.front() == '[') {
        // At "/points", the message "[3]: [0]: expected a number" ends up as pointer "/points/3/0"
        // with "expected a number" left over.
        const std::size_t close = message.find("]: ");
        // A close of 1 means empty brackets, and std::stoul would throw on the missing digits.
        if (close == std::string_view::npos || close == 1) {
            break;
        }
        const std::string_view digits = message.substr(1, close - 1);
        bool numeric = true;
        for (const char c : digits) {
            numeric = numeric && std::isdigit(static_cast<unsigned char>(c)) != 0;
        }
        // Bracketed text that is not an index belongs to the message and stays in it.
        if (!numeric) {
            break;
        }
        where /= std::stoul(std::string(digits));
        message.remove_prefix(close + 3);
    }
    Fail(where, std::string(message));
}

void JsonShape::ExpectObject(const Json& value, const Pointer& at, std::string_view what) const {
    // Should run before keys are looked up: find on a value that is not an object finds nothing,
    // so a wrong type would pass for a missing key.
    if (!value.is_object()) {
        Fail(at, "expected " + std::string(what) + " (a JSON object), found " + Describe(value));
    }
}

void JsonShape::ExpectArray(const Json& value, const Pointer& at, std::string_view what) const {
    if (!value.is_array()) {
        Fail(at, "expected " + std::string(what) + " (a JSON array), found " + Describe(value));
    }
}

void JsonShape::AllowKeys(const Json& object, const Pointer& at,
                          std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            std::string names;
            for (const std::string_view name : allowed) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            // The pointer includes the unknown key itself, so the error leads straight to a
            // misspelt name.
            Fail(at / key, "unknown key \"" + key + "\" (expected one of: " + names + ")");
        }
    }
}

}  // namespace engine
