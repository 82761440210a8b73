#include <gtest/gtest.h>

#include "engine/services/Log.h"

namespace {

// Keeps the expected error lines of the tests off the terminal; captures still see them.
class QuietLogEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::Log::SetEcho(false); }
};

const auto* const quietLog = ::testing::AddGlobalTestEnvironment(new QuietLogEnvironment);

}  // namespace
