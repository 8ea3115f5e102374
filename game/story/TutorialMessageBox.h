#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
} // namespace mw::graphics

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CSceneView;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;

// The tutorial's speech box: a framed text with a skip link and an arrow
// from the box to the place it talks about, an optional second pointer
// arrow and an optional dimming picture. It fades in and out (510 ms),
// may close itself after a time limit, sits beside its arrow by the
// arrow's angle, and asks before the tutorial is switched off.
//
// A box is anchored to the screen (design units of the 1920 x 1080 layout;
// points right of the middle keep their distance from the right edge) or
// to the top scene view (scene units).
//
// The operations the tutorial calls are virtual so that tests can stand in
// a box whose point tests they control.
class CTutorialMessageBox
{
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kTextWrapWidth = 290;
    static constexpr int32_t kSkipStringId = 233;

    enum ESkipState : int32_t
    {
        kSkipNormal = 0,
        kSkipOver = 1,
        kSkipClicked = 2,
    };

    // Finds its clips, surfaces and fonts; hidden and closed.
    CTutorialMessageBox();
    // Releases the clips.
    virtual ~CTutorialMessageBox();
    CTutorialMessageBox(const CTutorialMessageBox&) = delete;
    CTutorialMessageBox& operator=(const CTutorialMessageBox&) = delete;

    // Not owned; the skip confirmation opens over it and its top view maps scene points.
    virtual void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // The view that maps scene points while set (the game window's top view).
    virtual void SetSceneView(qe::CSceneView* view) { m_View = view; }
    qe::CSceneView* GetSceneView() const { return m_View; }

    // The file's style: a font name that is found replaces the font, a
    // colour replaces the current one unless its alpha is 0.
    virtual void SetStyle(const mw::core::CFixedString88& textFont, const mw::core::CFixedString88& skipFont,
                          mw::graphics::CColor normal, mw::graphics::CColor over, mw::graphics::CColor clicked);
    // A new message: the text of the id, the point the arrow shows, its
    // angle in radians (0 points up from the point, the box above it), a
    // time limit in ms (-1 none).
    virtual void Show(int32_t textId, mw::core::CPointF point, float angle, int32_t timeLimit, bool screenAnchored,
                      bool showArrows, bool dim);
    // The second arrow of a step's later stage.
    virtual void ShowArrow(mw::core::CPointF point, float angle, bool screenAnchored);
    virtual void HideArrow() { m_PointerShown = false; }
    // Both fade out.
    virtual void Hide();
    // Closes at once, unless the box is wanted.
    virtual void Close();
    virtual bool IsClosed() const { return m_Closed; }

    // Places the arrows for the screen.
    virtual void Layout(int32_t width, int32_t height, float scale);
    // Fades and the time limit, by the frame's delta in ms.
    void Update(int32_t dt);
    // The same with the clips' clock's last delta.
    virtual void Update();
    virtual void Render(mw::graphics::CRenderer& renderer);

    // Points of the top scene view. OnClick: the skip link opens the
    // confirmation (false); elsewhere in the box, a fully shown box hides
    // (true). OnMouseMove: the link lights up under the pointer. OnMessageClick:
    // the event becomes id 5 (the link) or 4 (the box), second integer 5.
    virtual bool OnClick(mw::core::CPointF point);
    virtual bool OnMouseMove(mw::core::CPointF point);
    virtual bool OnMessageClick(mw::core::CPointF point, CGameEvent& event);

    // A scene point on the screen through the top view; unchanged without one.
    mw::core::CPointF SceneToScreen(mw::core::CPointF point) const;
    // A design point on the screen.
    mw::core::CPointF DesignToScreen(mw::core::CPointF point) const;

    const std::u16string& GetText() const { return m_Text; }
    int32_t GetBoxX() const { return m_BoxX; }
    int32_t GetBoxY() const { return m_BoxY; }
    int32_t GetBoxWidth() const { return m_BoxWidth; }
    int32_t GetBoxHeight() const { return m_BoxHeight; }
    mw::core::CPointF GetAnchor() const { return {m_AnchorX, m_AnchorY}; }
    int32_t GetSkipX() const { return m_SkipX; }
    int32_t GetSkipY() const { return m_SkipY; }
    int32_t GetSkipWidth() const { return m_SkipWidth; }
    int32_t GetSkipHeight() const { return m_SkipHeight; }
    int32_t GetAlpha() const { return m_Alpha; }
    int32_t GetTimeLeft() const { return m_TimeLeft; }
    int32_t GetSkipState() const { return m_SkipState; }
    const mw::graphics::CColor& GetSkipColor(int32_t state) const { return m_SkipColors[state]; }
    bool IsShown() const { return m_Shown; }
    bool IsScreenAnchored() const { return m_ScreenAnchored; }
    bool IsDimmed() const { return m_Dim; }
    bool IsPointerShown() const { return m_PointerShown; }
    int32_t GetPointerAlpha() const { return m_PointerAlpha; }
    mw::core::CPointF GetPointer() const { return {m_PointerX, m_PointerY}; }
    float GetScale() const { return m_Scale; }
    const mw::graphics::CFont* GetTextFont() const { return m_TextFont; }
    const mw::graphics::CFont* GetSkipFont() const { return m_SkipFont; }
    const mw::misc::anim::CClip& GetArrowClip() const { return *m_Arrow; }
    const mw::misc::anim::CClip& GetPointerClip() const { return *m_PointerArrow; }
    const mw::misc::anim::CClip& GetDimClip() const { return *m_DimClip; }

protected:
    // Not owned.
    qe::CSceneView* m_View = nullptr;
    CGameWindow* m_Window = nullptr;
    // Wanted on screen (fading in or shown).
    bool m_Shown = false;
    // Faded out completely; so at construction.
    bool m_Closed = true;
    bool m_PointerShown = false;

private:
    // The box's corner on the screen.
    mw::core::CPointF BoxToScreen(mw::core::CPointF point) const;
    // A point of the top scene view in the box's units.
    mw::core::CPointF ToBoxUnits(mw::core::CPointF point) const;
    bool InBox(mw::core::CPointF at) const;
    bool InSkipLink(mw::core::CPointF at) const;
    // Skip width and height from the skip font.
    void MeasureSkip();
    // The arrow's height, or 0 without a clip.
    float ArrowHeight() const;
    // Opens the yes/no question before the tutorial is switched off.
    void OpenSkipConfirmation();
    void PlaceArrows();

    std::u16string m_Text;
    int32_t m_BoxX = 0;
    int32_t m_BoxY = 0;
    int32_t m_BoxWidth = kWidth;
    int32_t m_BoxHeight = 0;
    float m_AnchorX = 0.0f;
    float m_AnchorY = 0.0f;
    int32_t m_SkipX = 0;
    int32_t m_SkipY = 0;
    int32_t m_SkipWidth = 0;
    int32_t m_SkipHeight = 0;
    int32_t m_Alpha = 0;
    int32_t m_TimeLeft = -1;
    int32_t m_SkipState = kSkipNormal;
    mw::graphics::CColor m_SkipColors[3];
    bool m_ScreenAnchored = false;
    bool m_Dim = false;
    int32_t m_PointerAlpha = 0;
    float m_PointerX = 0.0f;
    float m_PointerY = 0.0f;
    bool m_PointerScreenAnchored = false;
    float m_Scale = 1.0f;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    bool m_ShowArrows = true;
    std::unique_ptr<mw::misc::anim::CClip> m_Arrow;
    std::unique_ptr<mw::misc::anim::CClip> m_DimClip;
    std::unique_ptr<mw::misc::anim::CClip> m_PointerArrow;
    // The font manager's; not owned.
    mw::graphics::CFont* m_TextFont = nullptr;
    mw::graphics::CFont* m_SkipFont = nullptr;
};


} // namespace game
