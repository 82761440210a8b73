#pragma once
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace stackfort {

// Text truncation, and formatting of a component's described members into named placeholders.
class StringExtensionMethods {
public:
    // How numbers are written: the separators of the reader's culture.
    struct FormatProvider {
        char decimalSeparator = '.';
        char groupSeparator = ',';
    };

    // The first `maxLength` characters (code points of UTF-8) of `value`; `value` itself when it
    // is no longer.
    static std::string Truncate(const std::string& value, int maxLength);

    // Replaces every "{name}" or "{name:format}" with the member of that name of `anObject`, as
    // its class describes it to the type registry (its authored fields and read-only values).
    // A name the class does not describe leaves the placeholder as written.
    //
    // Members print as they would be read: numbers in their shortest exact form, or by a format
    // of "F<digits>" (fixed point), "N<digits>" (fixed point with group separators), "D<digits>"
    // (whole numbers, zero-padded) or "P<digits>" (percent); booleans "True" or "False"; texts
    // and names as they are; vectors and colours as "(x, y, z)" with the format applied to each
    // component; absent references print nothing. An unknown format throws
    // std::invalid_argument naming it.
    static std::string ToString(const engine::Component& anObject, std::string_view aFormat);
    static std::string ToString(const engine::Component& anObject, std::string_view aFormat,
                                const FormatProvider& provider);
};

}  // namespace stackfort
