/*
 * Checks ENGINE_ASSERT in both kinds of build: with NDEBUG the condition is not even evaluated,
 * otherwise it is evaluated once and a false one aborts.
 */
#include <gtest/gtest.h>

#include "engine/services/Assertion.h"

namespace {

int evaluations = 0;
bool Counted(bool value) {
    ++evaluations;
    return value;
}

TEST(Assertion, AHoldingConditionIsEvaluatedAtMostOnceAndLetsTheProgramGoOn) {
    evaluations = 0;
    ENGINE_ASSERT(Counted(true), "never shown");
#ifdef NDEBUG
    EXPECT_EQ(evaluations, 0);
#else
    EXPECT_EQ(evaluations, 1);
#endif
}

TEST(Assertion, ABrokenConditionNamesItselfTheMessageAndThePlaceThenAborts) {
#ifdef NDEBUG
    evaluations = 0;
    ENGINE_ASSERT(Counted(false), "compiled out");
    EXPECT_EQ(evaluations, 0);
#else
    // The threadsafe style starts the test binary anew for the dying child and does not rely on a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the escaped plus and brackets; the folder
    // before the file name is left open.
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "assertion failed: 1 \\+ 1 == 3: arithmetic is broken \\(.*AssertionTest\\.cpp:[0-9]+\\)");
#endif
}

}  // namespace
