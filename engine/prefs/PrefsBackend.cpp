#include "engine/prefs/PrefsBackend.h"

#include <chrono>
#include <cstdio>

namespace pl {

std::string DamagedStamp(std::time_t t) {
    using namespace std::chrono;
    constexpr int64_t kDay = 86400;
    const int64_t secs = int64_t(t), day = secs / kDay - (secs % kDay < 0 ? 1 : 0);  // rounded down
    // The years the calendar's types hold.
    constexpr int64_t kFirst = sys_days{year::min() / January / 1}.time_since_epoch().count();
    constexpr int64_t kLast = sys_days{year::max() / December / 31}.time_since_epoch().count();
    if (day < kFirst || day > kLast) return "unknown-time";
    const year_month_day date{sys_days{days{day}}};
    const int64_t s = secs - day * kDay;
    char stamp[80];  // room for any int the fields may hold
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(s / 3600), int(s / 60 % 60), int(s % 60));
    return stamp;
}

}  // namespace pl
