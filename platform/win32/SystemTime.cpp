/*
 * Turns the system clock into local calendar fields with integer arithmetic. GetLocalTime adds a
 * stored UTC offset to the clock's seconds and passes the sum to CalendarFromSeconds. Outside
 * crash handling the offset is refreshed first; during a crash the last stored one serves, so no
 * time-zone lookup runs then.
 */
#include "platform/win32/SystemTime.h"

#include <atomic>
#include <ctime>

#include "platform/win32/Exceptions.h"

namespace
{

// Seconds east of UTC, as last read from the time-zone database.
std::atomic<int64_t> s_LocalOffset{0};

} // namespace

namespace mw::platform
{

void CalendarFromSeconds(int64_t seconds, WORD milliseconds, SYSTEMTIME& time)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so a time before 1970 needs its remainder brought into 0 to
    // 86399: -1 becomes day -1, second 86399, which is 1969-12-31 23:59:59.
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    // Days to a proleptic Gregorian date, with years starting in March so
    // that the leap day comes last.
    const int64_t shifted = days + 719468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    // Day 0 has dayOfEra 135080 in era 4, which gives yearOfEra 369, dayOfYear 306 and monthIndex
    // 10: 1 January, with 1 added to the year because January ends a March-based year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    // 1970-01-01 was a Thursday.
    time.wDayOfWeek = WORD(((days % 7) + 11) % 7);
    time.wHour = WORD(rest / 3600);
    time.wMinute = WORD(rest / 60 % 60);
    time.wSecond = WORD(rest % 60);
    time.wMilliseconds = milliseconds;
}

void RefreshLocalTimeOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        s_LocalOffset.store(local.tm_gmtoff, std::memory_order_relaxed);
}

} // namespace mw::platform

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    if (!mw::platform::IsHandlingCrash())
        mw::platform::RefreshLocalTimeOffset();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    mw::platform::CalendarFromSeconds(int64_t(now.tv_sec) + s_LocalOffset.load(std::memory_order_relaxed),
                                      WORD(now.tv_nsec / 1000000), *time);
}
