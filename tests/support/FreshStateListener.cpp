#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/services/ProcessState.h"
#include "engine/services/Random.h"
#include "engine/services/Validation.h"

namespace {

// The seed every test starts from, so that a test's random draws do not depend on the tests
// that ran before it in the same process.
constexpr std::uint64_t kTestSeed = 20240607;

void FailCurrentTest(std::string_view problem) {
    ADD_FAILURE() << problem;
}

// At each test's start: every process-wide state back to its start-up value (the owners' resets,
// including the game's when the game is linked), a fixed random seed, and the consistency
// checks of worlds and physics switched on, failing the test that breaks them.
class FreshStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        engine::ProcessState::ResetAll();
        engine::Random::Seed(kTestSeed);
        engine::Validation::SetEnabled(true);
        engine::Validation::SetFailureHandler(&FailCurrentTest);
    }
};

::testing::TestEventListener* Install() {
    auto* listener = new FreshStateListener;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}

const ::testing::TestEventListener* const freshState = Install();

}  // namespace
