#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "engine/services/ProcessState.h"
#include "tests/support/TempDirectory.h"

namespace engine {

// One piece of process-wide state: how a test leaves it, and whether it is as at start-up.
struct Leftover {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> leave;
    std::function<bool()> fresh;
};

inline void PrintTo(const Leftover& leftover, std::ostream* out) {
    *out << leftover.name;
}

// Fresh at the start, left changed, fresh again after ProcessState::ResetAll.
inline void ExpectResetClears(const Leftover& leftover) {
    TempDirectory folder;
    ASSERT_TRUE(leftover.fresh());
    leftover.leave(folder.Path());
    ASSERT_FALSE(leftover.fresh());

    ProcessState::ResetAll();

    EXPECT_TRUE(leftover.fresh());
}

}  // namespace engine
