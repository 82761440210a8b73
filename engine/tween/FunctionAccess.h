#pragma once
#include <functional>

namespace engine {

// Reads and writes a value through caller-given functions.
template <class T>
struct FunctionAccess {
    std::function<T()> get;
    std::function<void(T)> set;

    T Get() const { return get(); }
    void Set(T value) const { set(value); }
};

}  // namespace engine
