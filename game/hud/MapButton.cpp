/*
 * Runs the map button: moves inside the hit area switch its state and cursor, and a click opens
 * the notepad through m_Hud.
 */
#include "game/hud/MapButton.h"

#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{
// The notepad's map page.
constexpr int32_t kMapPage = 3;
} // namespace

CMapButton::CMapButton()
    : CPanelButton({"gui_map_normal", "gui_map_over"}, {115.0f, 115.0f}, {{0.0f, 0.0f}, {-907.0f, 230.0f}},
                   {{240.0f, 0.0f}, {-667.0f, 230.0f}}, false)
{
    m_LogName = "hud map_button";
}

bool CMapButton::OnMouseMove(mw::core::CPointF point)
{
    if (!Inside(point))
    {
        m_State = Normal;
        return false;
    }
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    // The state still holds the previous move's result here, so the sound plays once on entering
    // and not on each move inside.
    if (m_State != Over)
        PlayHudSound("gui_click");
    m_State = Over;
    return true;
}

bool CMapButton::OnClick(mw::core::CPointF point)
{
    if (!Inside(point) || TutorialWaitsForNotebook() || !m_Hud)
        return false;
    m_Hud->GetNotepad().Open(kMapPage);
    PlayHudSound("notepad_scroll");
    return true;
}

bool CMapButton::OnMouseUp(mw::core::CPointF point)
{
    // A null m_Hud skips this test, leaving the hit area alone to decide.
    if (m_Hud && m_Hud->GetNotepad().IsOpen())
        return false;
    return Inside(point);
}

} // namespace game
