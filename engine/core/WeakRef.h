#pragma once
#include <memory>

namespace engine {

// A reference to an object or component that reads as null once it is deleted (a component
// also when it is removed alone; destruction is deferred to the end of the frame, IsDestroyed()
// tells before that).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target)
        : target_(target), token_(target != nullptr ? target->LifeToken() : std::weak_ptr<void>{}) {}
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
