/*
 * Checks that operations registered for a type can be looked up by name and invoked on an instance
 * with a text and number argument. Both tests go through the shared TypeRegistry, so they register
 * the types first and do not mind if another test already has.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/animation/AnimationTestComponents.h"

namespace {

TEST(OperationRegistryTest, OperationsAreFoundByNameAndPassTheirArgument) {
    RegisterAnimationTestTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("EventRecorder");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FindOperation("Jump"), nullptr);

    EventRecorder recorder;
    // Every argument carries both a text and a number, and the operation's parameter type decides
    // which is used. Hit ignores both, Say takes the text, and Particle rounds to the nearest int,
    // so 2.6 becomes 3, not 2.
    const struct {
        const char* operation;
        engine::OperationArgument argument;
        const char* expected;
    } cases[] = {
        {"Hit", {"ignored", 4.0f}, "Hit"},         {"Say", {"hello", 4.0f}, "hello"},
        {"Amount", {"", 2.5f}, "Amount 2.500000"}, {"Particle", {"", 2.6f}, "Particle 3"},
        {"Particle", {"", -1.0f}, "Particle -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const engine::OperationInfo* operation = type->FindOperation(c.operation);
        ASSERT_NE(operation, nullptr);
        recorder.calls.clear();
        operation->invoke(recorder, c.argument);
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.expected});
    }
}

TEST(OperationRegistryTest, RegisteringAgainKeepsOneEntryPerOperation) {
    RegisterAnimationTestTypes();
    RegisterAnimationTestTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("HitCounter");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->operations.size(), 1u);
    HitCounter counter;
    type->FindOperation("Hit")->invoke(counter, {});
    EXPECT_EQ(counter.hits, 1);
}

}  // namespace
