#include "game/menus/StrategyGuideWindow.h"

namespace game
{

CStrategyGuideWindow::CStrategyGuideWindow(int32_t unlockedChapters, int32_t& page, bool firstVisit)
    : mw::gui::CBaseWindow(mw::core::CFixedString88("strategy_guide")), m_UnlockedChapters(unlockedChapters),
      m_Page(page), m_FirstVisit(firstVisit)
{
    (void)m_Page;
}

} // namespace game
