/*
 * Converts setting texts to bool, float and int, and floats back to text. A reading succeeds only
 * if the whole text is used up; otherwise it gives nothing and the caller picks the fallback. The
 * numbers go through from_chars and to_chars, which ignore the locale.
 */
#include "engine/publisher/RemoteValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// `word` must be in lower case, as only `text` is folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// from_chars takes no "+"; accept one in front of a digit or a decimal point.
std::string_view WithoutPlus(std::string_view text) {
    // Checking the second character keeps "+-2" whole, so that from_chars refuses it; dropping its
    // plus would make it read as -2.
    if (text.size() >= 2 && text[0] == '+' &&
        (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == '.')) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::optional<bool> RemoteValue::ReadBool(std::string_view text) {
    if (EqualsIgnoringCase(text, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<float> RemoteValue::ReadFloat(std::string_view text) {
    text = WithoutPlus(text);
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // "2,5" stops at the comma, short of the end, and is refused. An empty text or one out of
    // range sets ec. general also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> RemoteValue::ReadInt(std::string_view text) {
    text = WithoutPlus(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string RemoteValue::FloatText(float value) {
    char buffer[32];
    const auto [stop, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, stop) : std::string("?");
}

}  // namespace engine
