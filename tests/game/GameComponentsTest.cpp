#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runner/EngineComponents.h"
#include "engine/ui/Graphic.h"
#include "game/GameComponents.h"

namespace stackfort {
namespace {

// The UI's fast lookups compare a per-class key instead of the registered name, and find
// graphics by class instead of a cross-cast. Both must agree with the slow forms for every
// class a scene or template can author: a class that inherits another's key (a subclass that
// only renames itself) or a graphic class the lookup does not know would drop out of layout,
// drawing and pointer hits without a word.
TEST(GameComponentsTest, EveryAuthoredClassHasItsOwnKeyAndIsAGraphicExactlyWhenItCastsToOne) {
    engine::EngineComponents::Register();
    GameComponents::Register();
    std::map<const void*, std::string> owners;
    for (const engine::TypeInfo* type : engine::TypeRegistry::Instance().All()) {
        SCOPED_TRACE(type->name);
        ASSERT_TRUE(type->create);
        const std::unique_ptr<engine::Component> component = type->create();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->TypeName(), type->name);
        ASSERT_NE(component->TypeKey(), nullptr);
        const auto [at, fresh] = owners.emplace(component->TypeKey(), type->name);
        EXPECT_TRUE(fresh) << "shares its key with " << at->second;
        const std::unique_ptr<engine::Component> copy = component->Clone();
        EXPECT_EQ(copy->TypeKey(), component->TypeKey());
        EXPECT_EQ(engine::Graphic::Of(*component), dynamic_cast<engine::Graphic*>(component.get()));
    }
    // The classes whose keys once went wrong: a subclass of another component, and colliders.
    std::map<std::string, int> seen;
    for (const auto& [key, name] : owners) {
        seen[name] += 1;
    }
    for (const char* name : {"Joystick", "FloatingJoystick", "BoxCollider", "Image", "Text"}) {
        EXPECT_EQ(seen[name], 1) << name;
    }
}

}  // namespace
}  // namespace stackfort
