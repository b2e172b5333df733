// The time a damaged store's copy is named after: the same text as the C library's strftime
// gave it before, over the edges of the calendar.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/prefs/PrefsBackend.h"

namespace pl {
namespace {

TEST(DamagedStamp, ReadsAsStrftimeDidAcrossTheCalendar) {
    struct Case {
        std::time_t t;
        const char* stamp;
    };
    for (const Case& c : {
             Case{0, "19700101-000000Z"},
             Case{-1, "19691231-235959Z"},
             Case{951782400, "20000229-000000Z"},          // a leap day of a year divisible by 400
             Case{1798761599, "20261231-235959Z"},         // the last second of a year
             Case{1798761600, "20270101-000000Z"},
             Case{4107542400, "21000301-000000Z"},         // 2100 has no 29 February
             Case{253402300799, "99991231-235959Z"},
             Case{253402300800, "100000101-000000Z"},      // past four digits of year
         }) {
        EXPECT_EQ(DamagedStamp(c.t), c.stamp) << c.t;
        std::tm utc;
        ASSERT_NE(gmtime_r(&c.t, &utc), nullptr);
        char old[32];
        std::strftime(old, sizeof old, "%Y%m%d-%H%M%SZ", &utc);
        EXPECT_EQ(DamagedStamp(c.t), old) << c.t;
    }
    // Years past what the calendar's types hold (-32767 to 32767).
    EXPECT_EQ(DamagedStamp(std::numeric_limits<std::time_t>::max()), "unknown-time");
    EXPECT_EQ(DamagedStamp(std::numeric_limits<std::time_t>::min()), "unknown-time");
    EXPECT_EQ(DamagedStamp(971890963200), "unknown-time");  // 1 January 32768
    EXPECT_EQ(DamagedStamp(971890963199), "327671231-235959Z");
}

}  // namespace
}  // namespace pl
