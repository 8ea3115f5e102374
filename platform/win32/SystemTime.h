#pragma once

// The calendar time of the Windows-shaped layer.

#include "platform/win32/Base.h"

struct SYSTEMTIME
{
    WORD wYear = 0;
    // 1 to 12.
    WORD wMonth = 0;
    // 0 Sunday to 6 Saturday.
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// The local date and time. Async-signal-safe while a crash is being handled:
// it then adds the local time zone's offset from the latest call outside a
// crash (or from the installation of the exception filter) to the clock
// instead of asking the time-zone database.
void GetLocalTime(SYSTEMTIME* time);

namespace mw::platform
{

// The calendar fields of seconds since 1970-01-01 00:00 (no time zone applied).
void CalendarFromSeconds(int64_t seconds, WORD milliseconds, SYSTEMTIME& time);
// Reads the local time zone's current offset and keeps it for GetLocalTime
// during a crash.
void RefreshLocalTimeOffset();

} // namespace mw::platform
