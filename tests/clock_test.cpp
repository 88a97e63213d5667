#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace rezed {
namespace {

TEST(Clock, GivesCalendarFields) {
    const std::time_t before = std::time(nullptr);
    const LocalTime now = local_time_now();
    // The month and the day as the C library writes them, unless a day ended in between.
    std::tm parts{};
    localtime_r(&before, &parts);
    char month_and_day[8];
    std::strftime(month_and_day, sizeof month_and_day, "%m.%d", &parts);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d.%02d", now.month, now.day);
    if (now.hour != 0 || now.minute != 0) {
        EXPECT_STREQ(shown, month_and_day);
    }
    EXPECT_GE(now.year, 2024); // a full year, not years since 1900
    EXPECT_GE(now.month, 1);   // months count from 1
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
}

} // namespace
} // namespace rezed
