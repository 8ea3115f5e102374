#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneView;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;

// The tutorial's message box, anchored to a scene view.
//
// What the tutorial calls is here with the box's state of being shown and
// closed; the drawing, the layout and the point tests follow in the box's
// own source. The operations are virtual so that tests can stand in a box
// whose point tests they control.
class CTutorialMessageBox
{
public:
    virtual ~CTutorialMessageBox() = default;

    virtual void SetSceneView(qe::CSceneView* view) { m_View = view; }
    qe::CSceneView* GetSceneView() const { return m_View; }
    virtual void SetGameWindow(CGameWindow* window) { m_Window = window; }

    // The fonts and skip-link colours of the messages file; an empty or
    // unknown font and a colour whose alpha is 0 keep the current one.
    virtual void SetStyle(const mw::core::CFixedString88& textFont, const mw::core::CFixedString88& skipFont,
                          mw::graphics::CColor normal, mw::graphics::CColor over, mw::graphics::CColor clicked)
    {
        (void)textFont;
        (void)skipFont;
        (void)normal;
        (void)over;
        (void)clicked;
    }

    // Shows the text of the string id with its arrow at the point (angle in
    // radians); timeLimitMs -1: no limit.
    virtual void Show(int32_t textId, mw::core::CPointF point, float angle, int32_t timeLimitMs, bool screenAnchored,
                      bool showArrows, bool dim)
    {
        (void)textId;
        (void)point;
        (void)angle;
        (void)timeLimitMs;
        (void)screenAnchored;
        (void)showArrows;
        (void)dim;
        m_Shown = true;
        m_Closed = false;
        m_PointerShown = false;
    }
    // The second arrow, pointing at the point.
    virtual void ShowArrow(mw::core::CPointF point, float angle, bool screenAnchored)
    {
        (void)point;
        (void)angle;
        (void)screenAnchored;
        m_PointerShown = true;
    }
    virtual void HideArrow() { m_PointerShown = false; }
    // The box and the second arrow fade out.
    virtual void Hide()
    {
        m_Shown = false;
        m_PointerShown = false;
    }
    // Closed at once, only when the box is not shown.
    virtual void Close()
    {
        if (!m_Shown)
            m_Closed = true;
    }
    // Faded out completely.
    virtual bool IsClosed() const { return m_Closed; }
    bool IsShown() const { return m_Shown; }
    bool IsPointerShown() const { return m_PointerShown; }

    virtual void Layout(int32_t width, int32_t height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    // Fades and the time limit, by the frame's delta.
    virtual void Update()
    {
        if (!m_Shown)
            m_Closed = true;
    }
    virtual void Render(mw::graphics::CRenderer& renderer) { (void)renderer; }

    // Points in the top scene view's coordinates. OnClick: a click inside the
    // shown box, not on the skip link (which opens the skip confirmation).
    virtual bool OnClick(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    // Inside the shown box: the event becomes id 5 (the skip link) or 4, with
    // second integer 5 and no subject; true.
    virtual bool OnMessageClick(mw::core::CPointF point, CGameEvent& event)
    {
        (void)point;
        (void)event;
        return false;
    }

protected:
    // Not owned.
    qe::CSceneView* m_View = nullptr;
    CGameWindow* m_Window = nullptr;
    // Wanted on screen (fading in or shown).
    bool m_Shown = false;
    // Faded out completely; so at construction.
    bool m_Closed = true;
    bool m_PointerShown = false;
};

} // namespace game
