/*
 * Cuts UTF-8 text at code point boundaries and fills named placeholders from a component's
 * described members. ToString scans the format once from left to right, looks each name up in the
 * type registry, takes the member's value as JSON through its save function and hands it to Print.
 * Print picks the text by JSON type and sends numbers to FormatNumber, where WithSeparators puts
 * in the provider's separators last. Substituted text is not scanned again.
 */
#include "game/util/StringExtensionMethods.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace stackfort {

namespace {

// Bytes of the first `count` code points of a UTF-8 text.
std::size_t CodePointBytes(const std::string& text, std::size_t count) {
    // Stops at the end of the text, so a count beyond its length gives the whole size.
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
        ++bytes;
        // Continuation bytes have the form 10xxxxxx and belong to the code point before them, so a
        // two-byte letter is taken whole or not at all.
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
            ++bytes;
        }
    }
    return bytes;
}

std::string Shortest(double value, bool integral) {
    char buffer[64];
    // The value arrives as a double. Narrowing it to float makes a stored 0.1f print as "0.1"
    // instead of the long tail of digits the double would show; whole numbers go through long long
    // and so never get an exponent.
    const auto result = integral
                            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value))
                            : std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
}

std::string WithSeparators(std::string text, const StringExtensionMethods::FormatProvider& provider,
                           bool grouped) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        // Replaced before grouping, while the index still fits and no group separator has been put
        // in.
        text[point] = provider.decimalSeparator;
    }
    if (grouped) {
        const std::size_t digitsStart = text.front() == '-' ? 1 : 0;
        std::size_t end = point != std::string::npos ? point : text.size();
        // Works from the right so that earlier positions stay valid: 1234567.89 gets its
        // separators at 4 and then 1, giving "1,234,567.89". Starting after the sign keeps "-123"
        // from becoming "-,123".
        while (end > digitsStart + 3) {
            end -= 3;
            text.insert(end, 1, provider.groupSeparator);
        }
    }
    return text;
}

std::string Fixed(double value, int digits) {
    // A double has at most 309 digits before the point and FormatNumber allows at most 99 after
    // it, so sign, point and terminator still fit.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

// A number by a standard numeric format, as "F2" or "D3"; the digit count defaults per letter.
std::string FormatNumber(double value, bool integral, std::string_view format,
                         const StringExtensionMethods::FormatProvider& provider) {
    if (format.empty()) {
        return WithSeparators(Shortest(value, integral), provider, false);
    }
    // Clearing this bit turns an ASCII lower-case letter into upper case, so "f2" works like "F2".
    const char kind = static_cast<char>(format.front() & ~0x20);
    int digits = -1;
    if (format.size() > 1) {
        const std::string_view count = format.substr(1);
        const auto parsed = std::from_chars(count.data(), count.data() + count.size(), digits);
        // The whole rest must be a number from 0 to 99: "F2x" and "F-1" throw. A bare letter skips
        // this check and leaves digits at -1, which stands for the default.
        if (parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || digits < 0 ||
            digits > 99) {
            throw std::invalid_argument("unknown number format '" + std::string(format) + "'");
        }
    }
    switch (kind) {
        case 'F':
            return WithSeparators(Fixed(value, digits < 0 ? 2 : digits), provider, false);
        case 'N':
            return WithSeparators(Fixed(value, digits < 0 ? 2 : digits), provider, true);
        case 'P':
            // The value is a share, so 0.256 becomes "25.60 %" with the default two digits.
            return WithSeparators(Fixed(value * 100.0, digits < 0 ? 2 : digits), provider, true) + " %";
        case 'D': {
            if (!integral) {
                throw std::invalid_argument("format '" + std::string(format) + "' is for whole numbers only");
            }
            // Padding works on the absolute value and the sign goes on afterwards, so -7 with "D3"
            // gives "-007".
            std::string text = Shortest(std::abs(value), true);
            if (digits > 0 && text.size() < static_cast<std::size_t>(digits)) {
                text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
            }
            return value < 0 ? "-" + text : text;
        }
        default:
            throw std::invalid_argument("unknown number format '" + std::string(format) + "'");
    }
}

// A described member's value as its own "ToString" would give it; empty for what prints
// nothing (absent references, nested objects).
std::string Print(const engine::Json& value, std::string_view format,
                  const StringExtensionMethods::FormatProvider& provider) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    if (value.is_number()) {
        // Whether "D" is accepted depends on how the member was saved: a number saved as floating
        // point throws even when its value is whole.
        return FormatNumber(value.get<double>(), value.is_number_integer(), format, provider);
    }
    if (value.is_array()) {
        std::string text = "(";
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Elements go through Print again with the same format, so nested arrays get brackets
            // of their own.
            text += (i == 0 ? "" : ", ") + Print(value[i], format, provider);
        }
        return text + ")";
    }
    return {};
}

}  // namespace

std::string StringExtensionMethods::Truncate(const std::string& value, int maxLength) {
    if (value.empty()) {
        return value;
    }
    // A negative length counts as zero and gives an empty text; without the check the cast would
    // make it a huge count.
    const std::size_t bytes = CodePointBytes(value, maxLength < 0 ? 0 : static_cast<std::size_t>(maxLength));
    return value.substr(0, bytes);
}

std::string StringExtensionMethods::ToString(const engine::Component& anObject, std::string_view aFormat) {
    return ToString(anObject, aFormat, FormatProvider{});
}

std::string StringExtensionMethods::ToString(const engine::Component& anObject, std::string_view aFormat,
                                             const FormatProvider& provider) {
    // For a class the registry does not know this is null, and the placeholders stay as written.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(anObject.TypeName());
    std::string out;
    std::size_t copied = 0;
    std::size_t open = aFormat.find('{');
    while (open != std::string_view::npos) {
        const std::size_t close = aFormat.find('}', open + 1);
        if (close == std::string_view::npos) {
            // Without a closing brace no placeholder can follow; the rest of the text is appended
            // after the loop.
            break;
        }
        if (close == open + 1) {
            // "{}" holds no name; the scan goes on after the brace.
            open = aFormat.find('{', open + 1);
            continue;
        }
        out.append(aFormat.substr(copied, open - copied));
        // With "{speed:F1}" and a speed of 2.5, inner is "speed:F1", name "speed", format "F1",
        // and "2.5" is appended.
        const std::string_view inner = aFormat.substr(open + 1, close - open - 1);
        const std::size_t colon = inner.find(':');
        const std::string_view name = inner.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        const engine::FieldInfo* member = type != nullptr ? type->FindField(name) : nullptr;
        if (member != nullptr && member->save) {
            out += Print(member->save(anObject), format, provider);
        } else {
            out.append(aFormat.substr(open, close - open + 1));
        }
        // Text up to here is done; the next pass copies from this point to the next placeholder.
        copied = close + 1;
        open = aFormat.find('{', copied);
    }
    out.append(aFormat.substr(copied));
    return out;
}

}  // namespace stackfort
