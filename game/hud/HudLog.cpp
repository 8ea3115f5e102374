#include "game/hud/HudLog.h"

#include "core/Log.h"
#include "game/hud/ScreenPlacement.h"

namespace game
{

void LogHudBox(const char* what, const CScreenPlacement& box)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "%s %d %d %d %d", what, int(box.left), int(box.top), int(box.rectWidth),
              int(box.rectHeight));
    log.Flush();
}

} // namespace game
