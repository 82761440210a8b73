#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a remote setting's text reads as each kind the game asks for. Every reading is
// independent of the process locale: a number always has "." as its decimal point.
class RemoteValue {
public:
    // "true" or "false" in any letter case ("True", "FALSE"), nothing around them.
    static std::optional<bool> ReadBool(std::string_view text);
    // A finite decimal that fits a float: optional sign, digits, "." and an exponent
    // ("0.05", "-2", "+1.5", "1e-3"). Spaces, commas, hex, "inf" and "nan" do not read.
    static std::optional<float> ReadFloat(std::string_view text);
    // A whole base-10 number that fits an int, optional sign ("2", "-7", "+3"); "2.0" does not read.
    static std::optional<int> ReadInt(std::string_view text);

    // The shortest text that reads back as `value`, with "." as the decimal point.
    static std::string FloatText(float value);
};

}  // namespace engine
