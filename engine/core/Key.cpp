/*
 * Translates keys to lower-case names and back. Letters, digits and function keys are worked out
 * as offsets from the first key of their run, so both directions depend on the order of the Key
 * enumeration; the remaining keys share one table. A name from KeyName reads back as the same key,
 * except "unknown", which gives no key.
 */
#include "engine/core/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
struct NamedKey {
    std::string_view name;
    Key key;
};
constexpr std::array kNamed{
    NamedKey{"space", Key::Space},         NamedKey{"enter", Key::Enter},
    NamedKey{"escape", Key::Escape},       NamedKey{"tab", Key::Tab},
    NamedKey{"backspace", Key::Backspace}, NamedKey{"left", Key::Left},
    NamedKey{"right", Key::Right},         NamedKey{"up", Key::Up},
    NamedKey{"down", Key::Down},           NamedKey{"backquote", Key::Backquote},
};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower;
    for (char c : name) {
        // std::tolower requires a value that fits unsigned char, so bytes above 127 must not reach
        // it as negative numbers.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (lower[0] - '0'));
    }
    // A lone "f" was already taken as the letter above. "f11" gives n = 11 and so F1 + 10, while
    // "f0" and "f13" fall through to the table and find nothing.
    if (lower.size() >= 2 && lower[0] == 'f') {
        const std::string digits = lower.substr(1);
        // Checked before std::stoi, which throws on text without leading digits and on overflow.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) {
                return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
            }
        }
    }
    for (const auto& named : kNamed) {
        if (named.name == lower) {
            return named.key;
        }
    }
    return std::nullopt;
}

// The returned view points at static strings or literals, so it stays valid after the call; a view
// of a local string would dangle.
std::string_view KeyName(Key key) {
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> l;
        for (int i = 0; i < 26; ++i) {
            l[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('a' + i));
        }
        return l;
    }();
    static const std::array<std::string, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const std::array<std::string, 12> functions = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                          "f7", "f8", "f9", "f10", "f11", "f12"};
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        // Key::C lies 2 past Key::A, so it picks letters[2], "c".
        return letters[static_cast<std::size_t>(k - static_cast<int>(Key::A))];
    }
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9)) {
        return digits[static_cast<std::size_t>(k - static_cast<int>(Key::Num0))];
    }
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        return functions[static_cast<std::size_t>(k - static_cast<int>(Key::F1))];
    }
    for (const auto& named : kNamed) {
        if (named.key == key) {
            return named.name;
        }
    }
    return "unknown";
}

}  // namespace engine
