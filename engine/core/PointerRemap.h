#pragma once
#include <unordered_map>

namespace engine {

// Old-to-new address map of a cloned tree: objects, transforms and components.
class PointerRemap {
public:
    void Add(const void* from, void* to) { map_[from] = to; }
    template <class T>
    T* Map(T* pointer) const {
        auto it = map_.find(pointer);
        return it != map_.end() ? static_cast<T*>(it->second) : pointer;
    }

private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace engine
