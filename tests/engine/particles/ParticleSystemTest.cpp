/*
 * Drives particle systems inside a small World with fixed time steps and checks how many particles
 * exist, where they are and how they look. The fixture seeds the random generator and creates
 * systems that emit nothing by themselves; each test then sets just the fields it needs and steps
 * the world. Expected counts follow from time covered, rate and bursts, with a new particle at age
 * 0 in the frame that emits it. Later tests cover playing and stopping, the update order between
 * components, and how unusable settings are reported.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/services/Random.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A fixed seed makes the random shapes and directions repeat from run to run.
    void SetUp() override { Random::Seed(99); }

    // A system that never loses particles unless a test says so.
    ParticleSystem& MakeSystem() {
        // The system is already playing when its fields are set, so they take effect with the next
        // step. The long duration keeps the cycle from ending, and zero speed keeps particles
        // where they are born.
        ParticleSystem& system = world_.CreateObject("Effect").AddComponent<ParticleSystem>();
        system.duration = 100.0f;
        system.startLifetime = 1000.0f;
        system.startSpeed = 0.0f;
        system.maxParticles = 100000;
        system.emissionRate = 0.0f;
        return system;
    }
    void Run(int frames, double delta) {
        for (int i = 0; i < frames; ++i) {
            world_.Step(delta);
        }
    }

    World world_;
};

struct RateCase {
    float rate;
    double delta;
    int frames;
    std::size_t expected;
};

TEST_F(ParticleSystemTest, RateEmitsWholeParticlesAndCarriesFractions) {
    // Apart from the last case, the frame counts leave the amount due clearly off a whole number,
    // so rounding in the summed time steps cannot tip the result. The last is exact: 1000 times
    // 0.75 s gives 750.
    const RateCase cases[] = {
        {10.0f, 1.0 / 60.0, 63, 10},                           // 10.5 due
        {2.5f, 0.1, 21, 5},                                    // 5.25
        {0.5f, 1.0 / 30.0, 100, 1},                            // 1.67
        {1.0f, 1.0 / 60.0, 59, 0},                             // 0.98: fractions are not rounded up
        {1.0f, 1.0 / 60.0, 61, 1},   {1000.0f, 0.25, 3, 750},  // several per frame
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " frames " << c.frames);
        ParticleSystem& system = MakeSystem();
        system.emissionRate = c.rate;
        Run(c.frames, c.delta);
        EXPECT_EQ(system.ParticleCount(), c.expected);
        // Without this the system would go on emitting while the next case steps the same world.
        world_.Destroy(system.Object());
    }
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndLoopingRepeatsThem) {
    ParticleSystem& looping = MakeSystem();
    ParticleSystem& once = MakeSystem();
    for (ParticleSystem* s : {&looping, &once}) {
        s->duration = 1.0f;
        s->bursts = {{0.0f, 5}, {0.5f, 3}};
    }
    once.looping = false;
    // A frame covers its start time but not its end: four frames of 0.125 s reach 0.5 s, and the
    // burst due at exactly 0.5 fires in the fifth. The step is exact in binary, so this edge is
    // hit precisely.
    Run(4, 0.125);  // up to 0.5 s: the second burst is not due yet
    EXPECT_EQ(looping.ParticleCount(), 5u);
    Run(1, 0.125);
    EXPECT_EQ(looping.ParticleCount(), 8u);
    Run(15, 0.125);  // 2.5 s
    // Two full cycles give 5 + 3 each, and the third has reached 0.5 s, so only its first burst
    // has fired: 21 in all.
    EXPECT_EQ(looping.ParticleCount(), 5u + 3u + 5u + 3u + 5u);
    EXPECT_EQ(once.ParticleCount(), 8u);
    // The system that does not loop stops after one cycle, yet stays alive as long as its
    // particles do.
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(once.IsAlive());
    EXPECT_TRUE(looping.IsPlaying());
}

TEST_F(ParticleSystemTest, LongFrameAcrossCycleEndsKeepsEveryBurst) {
    ParticleSystem& system = MakeSystem();
    system.duration = 1.0f;
    system.bursts = {{0.25f, 2}};
    system.emissionRate = 4.0f;
    Run(1, 3.5);  // three whole cycles and half of the next
    // The burst at 0.25 s falls due in each of the four cycles touched, giving 8, and the rate
    // adds 4 times 3.5 s, or 14, for a total of 22.
    EXPECT_EQ(system.ParticleCount(), 4u * 2u + 14u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& system = MakeSystem();
    system.maxParticles = 7;
    // The burst alone asks for more than the cap, so it is cut to 7, and the rate finds no room
    // after it.
    system.bursts = {{0.0f, 20}};
    system.emissionRate = 100.0f;
    Run(10, 0.1);
    EXPECT_EQ(system.ParticleCount(), 7u);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenAgeReachesLifetime) {
    ParticleSystem& system = MakeSystem();
    system.startLifetime = 1.0f;
    system.duration = 0.5f;
    system.looping = false;
    system.bursts = {{0.0f, 4}};
    Run(4, 0.25);  // born in the first frame at age 0, so 0.75 old now
    ASSERT_EQ(system.ParticleCount(), 4u);
    EXPECT_FLOAT_EQ(system.Particles().front().age, 0.75f);
    // The fifth frame brings the age to exactly 1.0, equal to the lifetime, and that is enough to
    // die. As the cycle ended earlier, nothing is left to keep the system alive.
    Run(1, 0.25);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirKeysOverLife) {
    ParticleSystem& system = MakeSystem();
    system.startLifetime = 2.0f;
    system.startSize = 2.0f;
    system.startColor = Color{1.0f, 0.5f, 1.0f, 1.0f};
    system.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    system.colorOverLife = {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{0, 0, 0, 0}}};
    system.bursts = {{0.0f, 1}};
    Run(1, 0.5);
    ASSERT_EQ(system.ParticleCount(), 1u);
    // The particle was born in this frame, so its age is 0 and the first key applies: start size 2
    // times 1.
    EXPECT_FLOAT_EQ(system.SizeOf(system.Particles()[0]), 2.0f);
    Run(2, 0.5);  // age 1 of 2
    const Particle& p = system.Particles()[0];
    // Halfway through life the size key gives 2, times the start size 2. The colour keys give 0.5
    // in each channel, multiplied by the start colour, so green ends at 0.5 times 0.5.
    EXPECT_FLOAT_EQ(system.SizeOf(p), 4.0f);
    const Color colour = system.ColorOf(p);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.b, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheSystemWorldOnesStay) {
    ParticleSystem& local = MakeSystem();
    ParticleSystem& worldSpace = MakeSystem();
    worldSpace.simulationSpace = SimulationSpace::World;
    for (ParticleSystem* s : {&local, &worldSpace}) {
        // A point shape and zero speed put each particle exactly on the emitter, so any later
        // difference comes from the simulation space alone.
        s->shape = ParticleShape::Point;
        s->bursts = {{0.0f, 1}};
        s->GetTransform().SetPosition({1, 2, 3});
    }
    Run(1, 0.1);
    for (ParticleSystem* s : {&local, &worldSpace}) {
        s->GetTransform().SetPosition({11, 2, 3});
        s->GetTransform().SetEulerAngles({0, 90, 0});
    }
    Run(1, 0.1);
    // The turn does not shift the local particle, as it sits at the emitter's origin; only the
    // move shows. The world-space particle keeps the position it was born at.
    EXPECT_EQ(local.WorldPosition(local.Particles()[0]), Vec3(11, 2, 3));
    EXPECT_EQ(worldSpace.WorldPosition(worldSpace.Particles()[0]), Vec3(1, 2, 3));
}

TEST_F(ParticleSystemTest, WorldSpaceVelocityFollowsEmitterRotationAndGravity) {
    ParticleSystem& system = MakeSystem();
    system.simulationSpace = SimulationSpace::World;
    system.shape = ParticleShape::Cone;
    // A cone with no radius and no angle leaves just one direction, straight forward, which makes
    // the velocity predictable despite the random generator.
    system.shapeRadius = 0.0f;
    system.shapeAngle = 0.0f;
    system.startSpeed = 4.0f;
    system.gravityModifier = 1.0f;
    system.bursts = {{0.0f, 1}};
    system.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
    Run(1, 0.5);
    const Particle& born = system.Particles()[0];
    EXPECT_NEAR(born.velocity.x, 4.0f, 1e-5f);
    // Gravity has not acted yet in the frame of birth.
    EXPECT_NEAR(born.velocity.y, 0.0f, 1e-5f);
    Run(2, 0.5);
    const Particle& p = system.Particles()[0];
    EXPECT_NEAR(p.velocity.x, 4.0f, 1e-5f);
    // Two more frames make one second of flight: the downward speed equals kGravity times 1 s, and
    // x has advanced 4 units at speed 4. The height is left unchecked because it depends on how
    // the steps are integrated.
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity * 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 4.0f, 1e-4f);
}

struct ShapeCase {
    ParticleShape shape;
    float radius;
    float angle;
};

TEST_F(ParticleSystemTest, ShapesKeepBirthPointsAndDirectionsInBounds) {
    const ShapeCase cases[] = {{ParticleShape::Point, 5.0f, 0.0f},
                               {ParticleShape::Sphere, 2.0f, 0.0f},
                               {ParticleShape::Cone, 1.5f, 30.0f}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ParticleSystem& system = MakeSystem();
        system.shape = c.shape;
        system.shapeRadius = c.radius;
        system.shapeAngle = c.angle;
        system.startSpeed = 1.0f;
        // Emit creates the particles directly, with no step in between, so the positions and
        // velocities below are those at birth.
        system.Emit(500);
        float farthest = 0.0f;
        for (const Particle& p : system.Particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
            farthest = std::max(farthest, glm::length(p.position));
            switch (c.shape) {
                case ParticleShape::Point:
                    // A point ignores the radius, which is set to 5 here to prove it.
                    EXPECT_EQ(p.position, Vec3(0.0f));
                    break;
                case ParticleShape::Sphere:
                    EXPECT_LE(glm::length(p.position), c.radius + 1e-4f);
                    // The velocity must not point back towards the centre; the small margin allows
                    // for rounding.
                    EXPECT_GT(glm::dot(p.position, p.velocity), -1e-4f);
                    break;
                case ParticleShape::Cone:
                    EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
                    EXPECT_LE(glm::length(p.position), c.radius + 1e-4f);
                    // The speed is 1, so the z component is the cosine of the angle to the axis.
                    // Within 30 degrees it cannot fall below about 0.866.
                    EXPECT_GE(p.velocity.z, std::cos(glm::radians(c.angle)) - 1e-4f);
                    break;
            }
        }
        // Upper bounds alone would also pass if every particle sat at the centre. With 500 births,
        // some have to land beyond 80 percent of the radius, such as 1.6 for the sphere.
        if (c.shape != ParticleShape::Point) {
            EXPECT_GT(farthest, c.radius * 0.8f);
        }
        world_.Destroy(system.Object());
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesSameParticles) {
    // Each run seeds the generator itself and destroys its system, so both start alike and the
    // order in which the two calls are evaluated does not matter.
    auto run = [this] {
        Random::Seed(5);
        ParticleSystem& system = MakeSystem();
        system.shape = ParticleShape::Sphere;
        system.Emit(20);
        std::vector<Vec3> positions;
        for (const Particle& p : system.Particles()) {
            positions.push_back(p.position);
        }
        world_.Destroy(system.Object());
        return positions;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleSystemTest, PlayStopClearAndPlayOnAwake) {
    ParticleSystem& system = MakeSystem();
    EXPECT_TRUE(system.IsPlaying());
    system.emissionRate = 10.0f;
    Run(10, 0.1);
    EXPECT_EQ(system.ParticleCount(), 10u);
    system.Stop();
    // Stopping ends emission but leaves existing particles alone, so another second of frames
    // changes nothing.
    Run(10, 0.1);
    EXPECT_EQ(system.ParticleCount(), 10u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
    system.Play();
    system.SetEmissionRate(20.0f);
    // Play starts the clock again from zero: five frames of 0.1 s at a rate of 20 give 10 new
    // particles and a time of 0.5.
    Run(5, 0.1);
    EXPECT_EQ(system.ParticleCount(), 10u);
    EXPECT_NEAR(system.Time(), 0.5f, 1e-5f);

    SceneObject& dormant = world_.CreateObject("Dormant");
    // The object is inactive while the component is added, so playOnAwake can be cleared before
    // activation reads it.
    dormant.SetActive(false);
    ParticleSystem& quiet = dormant.AddComponent<ParticleSystem>();
    quiet.playOnAwake = false;
    dormant.SetActive(true);
    EXPECT_FALSE(quiet.IsPlaying());
}

// Plays or feeds a system from its own per-frame update, as a tower plays a hit effect.
struct EffectCaller : ComponentOf<EffectCaller> {
    static constexpr const char* kTypeName = "EffectCaller";
    ParticleSystem* system = nullptr;
    // Frames count from 1, so -1 matches none and the action stays off until a test sets a frame.
    int playAtFrame = -1;
    int emitAtFrame = -1;
    int frame = 0;
    void OnUpdate() override {
        // Counting before the checks makes the first update frame 1, in step with the frames the
        // test has run.
        ++frame;
        if (frame == playAtFrame) {
            system->Play();
        }
        if (frame == emitAtFrame) {
            system->Emit(3);
        }
    }
};

// A system with nothing to do is skipped by the frame; played or fed again it moves in the
// same frame as before: at once when the caller updates first, otherwise from the next frame.
TEST_F(ParticleSystemTest, AnIdleSystemPlayedOrFedAgainMovesAsBefore) {
    for (const bool callerFirst : {true, false}) {
        SCOPED_TRACE(callerFirst ? "caller updates first" : "system updates first");
        SceneObject& object = world_.CreateObject("Burst");
        // The order in which the components are added decides which updates first, so the caller
        // goes in either before or after the system.
        EffectCaller* caller = callerFirst ? &object.AddComponent<EffectCaller>() : nullptr;
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        if (caller == nullptr) {
            caller = &object.AddComponent<EffectCaller>();
        }
        system.looping = false;
        system.duration = 0.5f;
        system.emissionRate = 0.0f;
        system.bursts = {ParticleBurst{0.0f, 4}};
        system.startLifetime = 0.25f;
        caller->system = &system;
        caller->playAtFrame = 10;
        caller->emitAtFrame = 20;
        Run(9, 0.1);  // the first burst has come and gone
        ASSERT_FALSE(system.IsAlive());

        Run(1, 0.1);
        // Frame 10 calls Play. If the caller comes first, the system still updates in this frame
        // and fires its burst; otherwise it has already had its turn and fires in frame 11.
        EXPECT_EQ(system.ParticleCount(), callerFirst ? 4u : 0u);
        Run(1, 0.1);
        ASSERT_EQ(system.ParticleCount(), 4u);
        EXPECT_NEAR(system.Particles()[0].age, callerFirst ? 0.1f : 0.0f, 1e-5f);
        // Frames 12 to 19 are enough for the 0.25 s lifetime and the 0.5 s cycle to run out, so
        // the system is idle again before it is fed.
        Run(8, 0.1);
        ASSERT_FALSE(system.IsAlive());

        Run(1, 0.1);  // frame 20: three fed by hand, aged in this frame only if fed first
        ASSERT_EQ(system.ParticleCount(), 3u);
        EXPECT_NEAR(system.Particles()[0].age, callerFirst ? 0.1f : 0.0f, 1e-5f);
        Run(1, 0.1);
        ASSERT_EQ(system.ParticleCount(), 3u);
        EXPECT_NEAR(system.Particles()[0].age, callerFirst ? 0.2f : 0.1f, 1e-5f);
        // Two frames cover both orders: fed first, the particles reach 0.3 in frame 22 and die;
        // otherwise they are at 0.2 there and pass the 0.25 lifetime in frame 23.
        Run(2, 0.1);
        EXPECT_EQ(system.ParticleCount(), 0u);
        world_.Destroy(object);
    }
}

TEST_F(ParticleSystemTest, BadRateIsReportedAndKept) {
    ParticleSystem& system = MakeSystem();
    system.emissionRate = 3.0f;
    LogCapture log;
    system.SetEmissionRate(-1.0f);
    // NaN needs its own case because it compares false with everything, so a plain test for a
    // negative rate would let it through.
    system.SetEmissionRate(std::nanf(""));
    EXPECT_FLOAT_EQ(system.emissionRate, 3.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Effect"));
    EXPECT_TRUE(log.Contains("emission rate"));
}

TEST_F(ParticleSystemTest, UnusableAuthoredValuesAreReportedWhenCreated) {
    SceneObject& object = world_.CreateObject("Broken");
    // Values set while the object is inactive are in place before the system wakes, as they are
    // for authored content. The log capture also has to exist before SetActive, which triggers the
    // reports.
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.duration = 0.0f;
    system.startLifetime = -2.0f;
    system.sizeOverLife = {{1.0f, 0.0f}, {0.0f, 2.0f}};
    LogCapture log;
    object.SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Broken': duration"));
    EXPECT_TRUE(log.Contains("startLifetime"));
    EXPECT_TRUE(log.Contains("sizeOverLife"));
    // Unusable values are replaced as well as reported: the duration becomes positive, and the
    // size keys, given in the wrong order, now begin at time 0.
    EXPECT_GT(system.duration, 0.0f);
    EXPECT_EQ(system.sizeOverLife.front().time, 0.0f);
    Run(3, 0.1);  // still runs
}

TEST_F(ParticleSystemTest, PlayWithChildrenStartsTheLayersBelowButNotASibling) {
    // The layers form a chain, with Ring below Sparks below the root, while the other system sits
    // on an object of its own outside that chain.
    ParticleSystem& root = MakeSystem();
    SceneObject& layer = world_.CreateObject("Sparks", &root.GetTransform());
    ParticleSystem& sparks = layer.AddComponent<ParticleSystem>();
    SceneObject& ring = world_.CreateObject("Ring", &layer.GetTransform());
    ParticleSystem& ringSystem = ring.AddComponent<ParticleSystem>();
    ParticleSystem& other = MakeSystem();
    world_.Step(0.0);
    for (ParticleSystem* system : {&root, &sparks, &ringSystem, &other}) {
        system->Stop();
    }

    // Starting in the middle shows the direction: the call reaches down to Ring but not up to the
    // root.
    sparks.PlayWithChildren();
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_TRUE(ringSystem.IsPlaying());

    root.PlayWithChildren();
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
}

}  // namespace
}  // namespace engine
