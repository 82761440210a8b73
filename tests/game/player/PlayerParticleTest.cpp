/*
 * Checks that PlayParticle starts the particle system on the holder's child with the given index
 * and leaves the others still, and that an index with no effect behind it logs one warning
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/LogCapture.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerParticle.h"

namespace stackfort::test {
namespace {

TEST(PlayerParticleTest, PlaysTheEffectOfAChildAndWarnsOutsideThemOrOnAGap) {
    PlayerComponents::Register();
    engine::LogCapture log;
    engine::World world;
    engine::SceneObject& holder = world.CreateObject("Effects");
    std::vector<engine::ParticleSystem*> effects;
    for (const char* name : {"Sparkle", "NoEffect", "Dust"}) {
        engine::SceneObject& child = world.CreateObject(name, &holder.GetTransform());
        // The null entry keeps effects in step with the child order, so effects[i] belongs to
        // child i and index 1 is the gap.
        if (std::string(name) == "NoEffect") {
            effects.push_back(nullptr);
            continue;
        }
        auto& effect = child.AddComponent<engine::ParticleSystem>();
        effect.playOnAwake = false;
        effect.looping = false;
        effects.push_back(&effect);
    }
    auto& particle = holder.AddComponent<PlayerParticle>();
    world.Step(0.0f);
    ASSERT_EQ(PlayerParticle::instance, &particle);

    struct Case {
        int index;
        bool warns;
    };
    // With three children, 0 and 2 hit an effect, 1 meets the child without one, and 3 and -1 fall
    // just outside either end.
    for (const Case& c : std::vector<Case>{{0, false}, {2, false}, {1, true}, {3, true}, {-1, true}}) {
        // No time passes between cases, so without this stop the effect started for index 0 would
        // still be playing when index 2 is checked.
        for (auto* effect : effects) {
            if (effect != nullptr) {
                effect->Stop();
            }
        }
        const std::size_t linesBefore = log.Lines().size();
        particle.PlayParticle(c.index);
        for (std::size_t i = 0; i < effects.size(); ++i) {
            if (effects[i] != nullptr) {
                EXPECT_EQ(effects[i]->IsPlaying(), static_cast<int>(i) == c.index) << "index " << c.index;
            }
        }
        if (c.warns) {
            ASSERT_EQ(log.Lines().size(), linesBefore + 1) << "index " << c.index;
            EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Warning);
            EXPECT_EQ(log.Lines().back().text, "Out of boundaries or No particle Detected!");
        } else {
            EXPECT_EQ(log.Lines().size(), linesBefore) << "index " << c.index;
        }
    }
}

}  // namespace
}  // namespace stackfort::test
