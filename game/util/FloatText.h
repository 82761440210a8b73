#pragma once
#include <string>

namespace stackfort {

// The shortest decimal text that reads back as the same float ("0.1", "1", "-2.5", "NaN").
class FloatText {
public:
    static std::string Format(float value);
};

}  // namespace stackfort
