#pragma once

#include <cstdint>

#include "gui/BaseWindow.h"

namespace game
{

// The strategy guide, opened over the game window as its modal child. It
// shows the unlocked chapters and keeps the current page in the game
// window's field while it is open.
class CStrategyGuideWindow : public mw::gui::CBaseWindow
{
public:
    // page: the game window's current guide page (-2 none), read and updated
    // while the guide is open; it must outlive the guide.
    CStrategyGuideWindow(int32_t unlockedChapters, int32_t& page, bool firstVisit);

    int32_t GetUnlockedChapters() const { return m_UnlockedChapters; }
    bool IsFirstVisit() const { return m_FirstVisit; }

private:
    int32_t m_UnlockedChapters;
    int32_t& m_Page;
    bool m_FirstVisit;
};

} // namespace game
