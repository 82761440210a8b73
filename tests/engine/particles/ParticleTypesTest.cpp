/*
 * Checks the named fields registered for two particle component types: a component is created from
 * its type entry, filled field by field from JSON, then read through its plain members. One field
 * is also saved back and given a bad value, which must throw. The trail type is checked just for
 * the presence of three field names.
 */
#include "engine/particles/ParticleTypes.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

namespace engine {
namespace {

// Stands in for a scene while fields load: an object reference resolves at once to null, and
// asking for a template throws, which fails the test.
class NoTemplates : public FieldLoadContext {
public:
    void ResolveObject(std::string_view, std::function<void(SceneObject*)> assign) override {
        assign(nullptr);
    }
    const SceneObject* LoadTemplate(std::string_view) override { throw FieldError("no templates"); }
};

TEST(ParticleTypesTest, RegisteredFieldsLoadAuthoredValues) {
    ParticleTypes::Register();
    // Repeated on purpose, so the lookups and loads below run against a registry that was filled
    // twice.
    ParticleTypes::Register();
    const TypeInfo* info = TypeRegistry::Instance().Find("ParticleSystem");
    ASSERT_NE(info, nullptr);
    auto component = info->create();
    auto& system = static_cast<ParticleSystem&>(*component);
    NoTemplates context;
    const Json authored = Json::parse(R"({
        "emissionRate": 3, "simulationSpace": "World", "shape": "Sphere",
        "bursts": [{"time": 0.5, "count": 4}], "colorOverLife": [{"time": 1, "color": [0, 0, 0, 0]}],
        "sizeOverLife": [{"time": 0, "size": 2}], "looping": false, "maxParticles": 50})");
    for (const auto& [name, value] : authored.items()) {
        const FieldInfo* field = info->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->load(system, value, context);
    }
    EXPECT_EQ(system.emissionRate, 3.0f);
    EXPECT_EQ(system.simulationSpace, SimulationSpace::World);
    EXPECT_EQ(system.shape, ParticleShape::Sphere);
    ASSERT_EQ(system.bursts.size(), 1u);
    EXPECT_EQ(system.bursts[0].count, 4);
    EXPECT_FALSE(system.looping);
    EXPECT_EQ(system.maxParticles, 50);
    // Saved before the failing load below, so the name comes from the authored value.
    EXPECT_EQ(info->FindField("shape")->save(system), "Sphere");
    EXPECT_THROW(info->FindField("shape")->load(system, "Cube", context), FieldError);

    const TypeInfo* trail = TypeRegistry::Instance().Find("TrailRenderer");
    ASSERT_NE(trail, nullptr);
    for (const char* name : {"time", "minVertexDistance", "emitting"}) {
        EXPECT_NE(trail->FindField(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace engine
