/*
 * Turns a document into indented text by walking it depth first from the root. One Dumper serves
 * one document: it appends to a single string and remembers which objects it has met, so shared
 * objects and cycles print as back references instead of being expanded again. Primitives carry a
 * type tag and floating-point values print as raw bits, which lets a plain text comparison see
 * differences in type, sign of zero or NaN payload.
 */
#include "GraphDump.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace engine::nrbf::test {

namespace {

class Dumper {
public:
    explicit Dumper(const Document& document) : document_(document) {}

    // A document without a root gives an empty string, while a null value would print as "null".
    std::string Run() {
        if (auto root = document_.Root()) {
            DumpValue(Value(*root), 0);
        }
        return out_;
    }

private:
    // Pads with zeros to at least the given width, so equal bit patterns give equal text. The
    // widest use is 16 digits, well within the buffer.
    static std::string Hex(std::uint64_t bits, int digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(bits));
        return text;
    }

    // The tag keeps equal numbers of different types apart: 7 prints as "i32:7" or "i64:7".
    static std::string Primitive(const Value& value) {
        return std::visit(
            [](const auto& held) -> std::string {
                using T = std::remove_cvref_t<decltype(held)>;
                if constexpr (std::is_same_v<T, bool>) {
                    return held ? "bool:true" : "bool:false";
                } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                    return "u8:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::int8_t>) {
                    return "i8:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, Char>) {
                    // The code unit prints as hex because half of a surrogate pair has no valid
                    // UTF-8 form of its own.
                    return "char:" + Hex(held.unit, 4);
                } else if constexpr (std::is_same_v<T, std::int16_t>) {
                    return "i16:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                    return "u16:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    return "i32:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                    return "u32:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    return "i64:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                    return "u64:" + std::to_string(held);
                } else if constexpr (std::is_same_v<T, float>) {
                    // Copying the bits avoids decimal rounding and keeps -0.0 apart from 0.0. For
                    // example, 1.5 prints as "f32:3fc00000".
                    std::uint32_t bits = 0;
                    std::memcpy(&bits, &held, sizeof bits);
                    return "f32:" + Hex(bits, 8);
                } else if constexpr (std::is_same_v<T, double>) {
                    std::uint64_t bits = 0;
                    std::memcpy(&bits, &held, sizeof bits);
                    return "f64:" + Hex(bits, 16);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    return "dec:" + held.text;
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    // The run time reports the ambiguous-local kind (3) as local (2).
                    const int kind = held.Kind() == 3 ? 2 : held.Kind();
                    // The mask clears the top two bits, leaving the ticks; the kind goes after the
                    // slash, already normalised.
                    return "dt:" + std::to_string(held.raw & ((std::uint64_t{1} << 62) - 1)) + "/" +
                           std::to_string(kind);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    return "ts:" + std::to_string(held.ticks);
                } else {
                    return "?";
                }
            },
            value.Raw());
    }

    void Indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }

    // The caller has already written the indent and any "name = " or "- " prefix, so each path
    // here just finishes that line with a newline.
    void DumpValue(const Value& value, int depth) {
        if (value.IsNull()) {
            out_ += "null\n";
            return;
        }
        if (value.IsPrimitive()) {
            out_ += Primitive(value) + "\n";
            return;
        }
        const ObjectRef ref = *value.AsRef();
        const Object& object = document_.Objects()[ref.index];
        const auto* instance = std::get_if<ClassObject>(&object);
        std::string label;
        // Value-type instances skip the numbering and have no label, so they can't shift the
        // numbers of the objects around them.
        if (instance == nullptr || !instance->valueType) {
            const auto seen = numbers_.find(ref.index);
            if (seen != numbers_.end()) {
                out_ += "@" + std::to_string(seen->second) + "\n";
                return;
            }
            // The number is stored before the children are visited. A node that points to itself
            // then prints "#1 Node" with the member "@1"; storing it later would recurse without
            // end.
            const int number = static_cast<int>(numbers_.size()) + 1;
            numbers_.emplace(ref.index, number);
            label = "#" + std::to_string(number) + " ";
        }
        if (const auto* text = std::get_if<StringObject>(&object)) {
            out_ += label + "str:\"" + text->value + "\"\n";
            return;
        }
        if (const auto* array = std::get_if<ArrayObject>(&object)) {
            out_ += label + "array[";
            // All dimensions go in the brackets, as in "array[2,3]", but the elements follow as
            // one flat list in stored order.
            for (std::size_t i = 0; i < array->lengths.size(); ++i) {
                out_ += (i ? "," : "") + std::to_string(array->lengths[i]);
            }
            out_ += "]\n";
            for (const Value& element : array->elements) {
                Indent(depth + 1);
                out_ += "- ";
                DumpValue(element, depth + 1);
            }
            return;
        }
        // Strings and arrays have returned by now, and this line relies on that: instance must not
        // be null. Member names and values are matched by index.
        out_ += label + instance->info->name + "\n";
        for (std::size_t i = 0; i < instance->values.size(); ++i) {
            Indent(depth + 1);
            out_ += instance->info->members[i].name + " = ";
            DumpValue(instance->values[i], depth + 1);
        }
    }

    const Document& document_;
    std::string out_;
    // Maps an object's index in the document to its visit number. Printing the visit number keeps
    // the text independent of how the document stores its objects.
    std::unordered_map<std::uint32_t, int> numbers_;
};

}  // namespace

std::string DumpGraph(const Document& document) {
    return Dumper(document).Run();
}

}  // namespace engine::nrbf::test
