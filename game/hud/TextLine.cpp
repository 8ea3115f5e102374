/*
 * Shows one line of text either in a panel sliding from the top edge or in a speech bubble, and
 * m_BubbleMode tells which one is drawn and gets the input. Setting a text picks the mode and
 * keeps a copy of what the chosen display holds. Both displays are resized and updated whatever
 * the mode.
 */
#include "game/hud/TextLine.h"

#include "core/StringTable.h"

namespace game
{

CTextLine::CTextLine()
{
    m_Panel.SetBackground("windows_window_replica");
    m_Panel.SetFont("font20_replica", 60, 60, 17, 52);
    // Comes after SetFont because the hidden text position is worked out from the top margin.
    m_Panel.SetSide(CSlidingTextPanel::SideTop);
    m_Bubble.SetSurfaces("windows_bubblehelp", "windows_bubblehelp_arrow");
    m_Bubble.SetFont("font20_replica", 40, 40, 7, 7);
}

void CTextLine::KeepText(std::u16string_view text)
{
    // Keeps at most 511 characters, one less than the capacity; a shorter text is kept whole.
    m_Text.assign(text.substr(0, CSlidingTextPanel::kTextCapacity - 1));
}

void CTextLine::SetText(int32_t stringId)
{
    SetWideText(mw::core::CStringTable::GetInstance().GetString(stringId));
}

void CTextLine::SetWideText(const std::u16string& text)
{
    m_Panel.SetText(text);
    // Read back from the panel, so the copy matches the text after any cut.
    KeepText(m_Panel.GetText().view());
    m_BubbleMode = false;
}

void CTextLine::ShowBubble(int32_t stringId, int32_t anchorX, int32_t anchorY, int32_t direction, int32_t minimumMs)
{
    ShowVoiceoverText(mw::core::CStringTable::GetInstance().GetString(stringId), anchorX, anchorY, direction,
                      minimumMs);
}

void CTextLine::ShowVoiceoverText(const std::u16string& text, int32_t anchorX, int32_t anchorY, int32_t direction,
                                  int32_t minimumMs)
{
    // The callback is optional and runs before the bubble appears.
    if (m_HideHighlight)
        m_HideHighlight();
    m_Bubble.Show(text, anchorX, anchorY, direction, minimumMs);
    KeepText(m_Bubble.GetText().view());
    m_BubbleMode = true;
}

void CTextLine::Hide()
{
    if (m_BubbleMode)
        m_Bubble.Hide();
    else
        m_Panel.SlideAway();
}

void CTextLine::Init(CSceneViewManager* manager)
{
    m_Bubble.Init(manager);
}

void CTextLine::Resize(int32_t width, int32_t height, float scale)
{
    m_Bubble.Resize(width, height, scale);
    m_Panel.Resize(width, height, scale);
}

void CTextLine::Update(uint32_t elapsedMs)
{
    // The display not in use still gets its time, so a panel can finish its slide and a bubble can
    // expire.
    m_Panel.Update(elapsedMs);
    m_Bubble.Update(elapsedMs);
}

void CTextLine::Render(mw::graphics::CRenderer& renderer)
{
    if (m_BubbleMode)
        m_Bubble.Render(renderer);
    else
        m_Panel.Render(renderer);
}

bool CTextLine::OnClick(mw::core::CPointF point)
{
    if (!m_BubbleMode)
    {
        // A click on the panel is taken and leaves it open; a click elsewhere sends it away and is
        // passed on.
        if (m_Panel.HitTest(point))
            return true;
        m_Panel.SlideAway();
        return false;
    }
    if (!m_Bubble.IsShown())
        return false;
    // A shown bubble takes a click anywhere on the screen, but closes only once it is older than
    // the guard time.
    if (m_Bubble.GetAge() > kBubbleClickGuardMs)
        m_Bubble.Hide();
    return true;
}

bool CTextLine::OnMouseMove(mw::core::CPointF point)
{
    if (!m_BubbleMode)
        return m_Panel.HitTest(point);
    return m_Bubble.IsShown() && m_Bubble.HitTest(point);
}

bool CTextLine::OnMouseUp(mw::core::CPointF point)
{
    return !m_BubbleMode && m_Panel.HitTest(point);
}

} // namespace game
