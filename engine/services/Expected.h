#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// The error half of an Expected, spelled out where the value and the error could be confused
// (a message and a text result are both strings).
template <class E>
struct Unexpected {
    explicit Unexpected(E e) : error(std::move(e)) {}
    E error;
};
Unexpected(const char*)->Unexpected<std::string>;

// A value, or the error that prevented it: what every file load, save and parse returns.
// The default error is a message naming the file and the problem, ready for the log or the
// player. Loaders catch their parsers' exceptions and return them as this; nothing throws past
// an I/O function.
template <class T, class E = std::string>
class Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}
    // A structured error converts implicitly. A message has to be spelled Unexpected(...):
    // a string also makes a value (a text, a path), and must not silently become one.
    Expected(E error) requires(!std::is_same_v<E, std::string>)
        : state_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const E& GetError() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// The value of an operation that produces nothing but can fail.
struct Done {};
using Status = Expected<Done>;

}  // namespace engine
