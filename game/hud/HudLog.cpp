/*
 * Formats the HUD's log lines: LogHudBox cuts a box's float fields down to whole numbers and
 * passes them to LogHudLine, which prints the line and flushes the log.
 */
#include "game/hud/HudLog.h"

#include <cstdarg>

#include "core/Log.h"
#include "game/hud/ScreenPlacement.h"

namespace game
{

void LogHudLine(const char* format, ...)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    va_list args;
    va_start(args, format);
    log.PrintV("game", 1, format, args);
    va_end(args);
    log.Flush();
}

void LogHudBox(const char* what, const CScreenPlacement& box)
{
    LogHudLine("%s %d %d %d %d", what, int(box.left), int(box.top), int(box.rectWidth), int(box.rectHeight));
}

} // namespace game
