/*
 * Defines the keys the engine distinguishes and the conversions between them and their names.
 */
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// A to Z, Num0 to Num9 and F1 to F12 must each stay contiguous and in order, because the name
// conversions use offsets within them.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Backquote,
};

// "space", "t", "T", "f11", "escape", "left", "7", "backquote": the names input scripts use.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
