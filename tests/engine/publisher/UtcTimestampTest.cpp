/*
 * Checks that UtcTimestamp::Format writes a time point as ISO 8601 UTC text with exactly three
 * decimals, dropping anything finer than a millisecond.
 */
#include "engine/publisher/UtcTimestamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using namespace std::chrono;

TEST(UtcTimestampTest, FormatsUtcWithMillisecondsFlooringFractions) {
    // One millisecond before the epoch must borrow from the day, giving 23:59:59.999. The 2038
    // case is 2^31 seconds, one more than a signed 32-bit count holds.
    const std::vector<std::pair<system_clock::time_point, const char*>> cases = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {system_clock::time_point{} - milliseconds(1), "1969-12-31T23:59:59.999Z"},
        {sys_days{2024y / February / 29} + 23h + 59min + 59s + 999ms + 999us, "2024-02-29T23:59:59.999Z"},
        {sys_days{2000y / March / 1} + 7h + 5min + 3s + 40ms, "2000-03-01T07:05:03.040Z"},
        {sys_days{2038y / January / 19} + 3h + 14min + 8s, "2038-01-19T03:14:08.000Z"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(UtcTimestamp::Format(time), text);
    }
}

}  // namespace
}  // namespace engine
