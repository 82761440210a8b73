#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

// CRTP base of a concrete collider, as ComponentOf is for other components: it gives the
// registered name (`T::kTypeName`) and the clone used when templates are instanced.
template <class T>
class ColliderOf : public Collider {
public:
    std::string_view TypeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

protected:
    ColliderOf() {
        SetTypeKey(&detail::kTypeKey<T>);
        SetFrameHooks(detail::FrameHooksOf<T>());
    }
    ColliderOf(const ColliderOf& other) : Collider(other) {
        SetTypeKey(&detail::kTypeKey<T>);
        SetFrameHooks(detail::FrameHooksOf<T>());
    }
};

}  // namespace engine
