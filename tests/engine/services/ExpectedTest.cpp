#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/services/Expected.h"

namespace engine {
namespace {

struct Offset {
    int at = 0;
};

// A message reaches an Expected only as Unexpected, so a function returning a text or a path
// cannot hand back its error as the value.
static_assert(!std::is_convertible_v<std::string, Expected<std::filesystem::path>>);
static_assert(!std::is_convertible_v<const char*, Status>);
static_assert(std::is_convertible_v<Offset, Expected<std::string, Offset>>);

TEST(ExpectedTest, ATextValueAndAMessageStayApart) {
    const Expected<std::string> text(std::string("cannot open"));
    const Expected<std::string> failure = Unexpected("cannot open");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "cannot open");
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.GetError(), "cannot open");
}

TEST(ExpectedTest, AMoveOnlyValueMovesOut) {
    Expected<std::unique_ptr<int>> held(std::make_unique<int>(7));
    const std::unique_ptr<int> taken = std::move(held).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace engine
