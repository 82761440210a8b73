/*
 * Splits an instant into a calendar date and a time of day with the C++20 chrono types, and prints
 * both at fixed widths.
 */
#include "engine/publisher/UtcTimestamp.h"

#include <cstdio>

namespace engine {

std::string UtcTimestamp::Format(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Floor, not truncation, so that instants before 1970 still land in the right second.
    const auto ms = floor<milliseconds>(time);
    // Flooring to the day keeps ms - day from going negative: one millisecond before 1970 gives
    // 1969-12-31 and 23:59:59.999.
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{ms - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace engine
