/*
 * Draws the frames around a scene's rectangle and turns mouse input into a close event. The
 * handlers return true for input the frame takes and false for what is left to the scene; a button
 * is asked first, then points outside the area are claimed, and a release there sets the close id.
 * Resize only stores the scale for the frame rectangles, so Layout has to follow it before hit
 * tests and drawing fit the new size. Textures are found by name and may be missing, in which case
 * nothing is drawn for them.
 */
#include "game/hud/SceneFrames.h"

#include "core/FixedString.h"
#include "game/hud/DrawingHelpers.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Color.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

// In the order of the button's state values, because m_State indexes the surfaces loaded from this
// list.
constexpr const char* kCloseSurfaces[3] = {"windows_miniframe_button_closed_normal", "windows_miniframe_button_closed_on",
                                           "windows_miniframe_button_closed_press"};
constexpr const char* kFrameSurface = "windows_miniframe_miniframe";
// The scene whose maxiscene frame shows no button.
constexpr const char* kNoButtonScene = "ms_witches_house_fireplace_book_of_potion";
constexpr int32_t kMaxisceneCaption = 883;
constexpr const char* kMaxisceneFont = "font24_window_button";
// Design units the side panels cover of the scene on each side.
constexpr float kPanelWidth = 240.0f;

const mw::graphics::CSurface* FindSurface(const char* name)
{
    mw::core::CFixedString88 key(name);
    key.UpdateHash();
    return mw::graphics::CTextureManager::GetInstance().GetSurface(key);
}

// Cuts the fraction off, so parts scaled one by one can come out a pixel smaller than their sum
// scaled once.
int32_t Scaled(float units, float scale) { return int32_t(units * scale); }

void DrawStretched(mw::graphics::CRenderer& renderer, const mw::graphics::CSurface* surface, const CIntRect& rect)
{
    if (surface)
        mw::graphics::DrawSurfaceFrame(renderer, surface,
                                       {float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, 0,
                                       mw::graphics::kColorWhite);
}

// What every frame does with a point outside the scene's area.
bool TakeOutsideMove(const CIntRect& area, mw::core::CPointF point)
{
    if (RectContains(area, point))
        return false;
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    return true;
}

bool TakeOutsideRelease(const CIntRect& area, mw::core::CPointF point, CGameEvent& event)
{
    if (RectContains(area, point))
        return false;
    event.SetId(CFrameInterface::kCloseEventId);
    return true;
}

} // namespace

// The left and top edges belong to the rectangle, the right and bottom ones do not: with x 10 and
// width 5, 14.9 is inside and 15 is outside. A rectangle of zero size contains no point.
bool RectContains(const CIntRect& rect, mw::core::CPointF point)
{
    // Whole pixels, as the frames are laid out.
    const float x = point.x, y = point.y;
    return x >= float(rect.x) && x < float(rect.x + rect.width) && y >= float(rect.y) &&
           y < float(rect.y + rect.height);
}

// ---- the close button

CMinisceneCloseButton::CMinisceneCloseButton()
{
    for (int i = 0; i < 3; ++i)
        m_Surfaces[i] = FindSurface(kCloseSurfaces[i]);
}

void CMinisceneCloseButton::Render(mw::graphics::CRenderer& renderer)
{
    DrawStretched(renderer, m_Surfaces[m_State], m_Rect);
}

void CMinisceneCloseButton::Layout(const CIntRect& frame)
{
    // Repeats the constructor's lookup if it found no normal picture then.
    if (!m_Surfaces[StateNormal])
        for (int i = 0; i < 3; ++i)
            m_Surfaces[i] = FindSurface(kCloseSurfaces[i]);
    const mw::graphics::CSurface* normal = m_Surfaces[StateNormal];
    const float w = normal ? float(normal->GetWidth()) : 0.0f;
    const float h = normal ? float(normal->GetHeight()) : 0.0f;
    // Set in from the frame's right edge: a frame at x 100, 600 wide, with a 50-wide picture at
    // scale 1 puts the button at 640. Without a picture the size is zero, so the button cannot be
    // hit.
    m_Rect = {frame.x + frame.width - Scaled(10.0f, m_Scale) - Scaled(w, m_Scale), frame.y + Scaled(38.0f, m_Scale),
              Scaled(w, m_Scale), Scaled(h, m_Scale)};
    // OnMouseUp leaves the pressed state standing, so a new layout has to clear it.
    m_State = StateNormal;
}

void CMinisceneCloseButton::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
}

bool CMinisceneCloseButton::Contains(mw::core::CPointF point) const { return RectContains(m_Rect, point); }

bool CMinisceneCloseButton::OnMouseDown(mw::core::CPointF point)
{
    if (!Contains(point))
        return false;
    m_State = StatePressed;
    PlayHudSound("button_press");
    return true;
}

bool CMinisceneCloseButton::OnMouseMove(mw::core::CPointF point)
{
    if (!Contains(point))
    {
        m_State = StateNormal;
        return false;
    }
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    // Tested before the state changes, so the sound plays on entering and not on each further move
    // over the button.
    if (m_State != StateOver)
        PlayHudSound("button_over");
    m_State = StateOver;
    return true;
}

bool CMinisceneCloseButton::OnMouseUp(mw::core::CPointF point, CGameEvent& event)
{
    if (!Contains(point))
        return false;
    event.SetId(CFrameInterface::kCloseEventId);
    return true;
}

// ---- the small frame

CMinisceneFrame::CMinisceneFrame() : m_Surface(FindSurface(kFrameSurface)) {}

// The button goes first, so the frame's picture lies over it where they overlap.
void CMinisceneFrame::Render(mw::graphics::CRenderer& renderer)
{
    m_Close.Render(renderer);
    DrawStretched(renderer, m_Surface, m_Rect);
}

void CMinisceneFrame::Layout(const CIntRect& view)
{
    if (!m_Surface)
        m_Surface = FindSurface(kFrameSurface);
    const float s = m_Scale;
    // The border reaches 45 units left, 58 above, 65 right and 30 below the view; width and height
    // add both sides. At scale 0.75 the x moves by 33 pixels and the width grows by 82. The button
    // is placed from this rectangle, so it has to be set first.
    m_Rect = {view.x - Scaled(45.0f, s), view.y - Scaled(58.0f, s), view.width + Scaled(65.0f + 45.0f, s),
              view.height + Scaled(30.0f + 58.0f, s)};
    m_Close.Layout(m_Rect);
}

void CMinisceneFrame::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_Close.Resize(width, height, scale);
}

bool CMinisceneFrame::OnMouseDown(mw::core::CPointF point)
{
    return m_Close.OnMouseDown(point) || !RectContains(m_Rect, point);
}

// The button must see every move, even one outside it, because that is how it drops its over
// state. Points on the border count as inside, since m_Rect is the whole frame and not just the
// view.
bool CMinisceneFrame::OnMouseMove(mw::core::CPointF point)
{
    return m_Close.OnMouseMove(point) || TakeOutsideMove(m_Rect, point);
}

bool CMinisceneFrame::OnMouseUp(mw::core::CPointF point, CGameEvent& event)
{
    return m_Close.OnMouseUp(point, event) || TakeOutsideRelease(m_Rect, point, event);
}

// ---- the large frame

CMaxisceneFrame::CMaxisceneFrame(const char* leftPanel, mw::core::CPointF leftCentre, const char* rightPanel,
                                 mw::core::CPointF rightCentre)
{
    for (auto [panel, name, centre] :
         {std::tuple{&m_LeftPanel, leftPanel, leftCentre}, std::tuple{&m_RightPanel, rightPanel, rightCentre}})
    {
        panel->CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        mw::core::CFixedString88 key(name);
        key.UpdateHash();
        // A panel the data lacks stays empty; the frame still takes its input.
        if (FindSurface(name))
            panel->Load(key);
        panel->SetPosition(centre);
    }
    m_Button.SetText(kMaxisceneFont, kMaxisceneCaption, 35.0f, 25.0f, 0.0f, 0.0f);
    m_Button.SetMirrored(true);
}

bool ShowsMaxisceneButton(const qe::CScene* top) { return !top || top->GetId().CompareText(kNoButtonScene) != 0; }

bool CMaxisceneFrame::IsButtonDrawn() const
{
    return !m_Window || ShowsMaxisceneButton(m_Window->GetSceneViewManager().GetTopView().GetScene());
}

// A negative time becomes zero; converted directly, -1 would turn into more than four billion
// milliseconds.
void CMaxisceneFrame::Update(int32_t ms) { m_Button.Update(uint32_t(ms > 0 ? ms : 0)); }

void CMaxisceneFrame::Render(mw::graphics::CRenderer& renderer)
{
    m_LeftPanel.Render(renderer);
    m_RightPanel.Render(renderer);
    if (IsButtonDrawn())
        m_Button.Render(renderer);
}

void CMaxisceneFrame::Layout(const CIntRect& view)
{
    // What the side panels leave free: a view 960 wide at scale 0.5 gives an area starting 120
    // pixels in and 720 wide, at full height.
    m_Inner = {view.x + Scaled(kPanelWidth, m_Scale), view.y, view.width - Scaled(2.0f * kPanelWidth, m_Scale),
               view.height};
}

void CMaxisceneFrame::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (CSelfScalingTexture* panel : {&m_LeftPanel, &m_RightPanel})
    {
        panel->SetScreen(width, height, scale);
        panel->OnPlacementChanged();
    }
    m_Button.Resize(width, height, scale);
    // Its top-left corner at (1513, -2) of the design screen.
    const CScreenPlacement& button = m_Button.GetButtonRect().GetLogical();
    const float w = button.width * button.scaleX;
    const float h = button.height * button.scaleY;
    // Positions count from the centre of the 1920 by 1080 design screen and name the button's
    // centre. So 553 is 1513 - 960, -542 is -2 - 540, and half the button's size is added: a width
    // of 200 gives x 653.
    m_Button.SetPosition({553.0f + w / 2.0f, -542.0f + h / 2.0f});
}

bool CMaxisceneFrame::OnMouseDown(mw::core::CPointF point)
{
    return m_Button.OnClick(int32_t(point.x), int32_t(point.y)) || !RectContains(m_Inner, point);
}

bool CMaxisceneFrame::OnMouseMove(mw::core::CPointF point)
{
    return m_Button.OnMouseMove(int32_t(point.x), int32_t(point.y)) || TakeOutsideMove(m_Inner, point);
}

bool CMaxisceneFrame::OnMouseUp(mw::core::CPointF point, CGameEvent& event)
{
    // Tested before the area, because the button starts at design x 1513 while the free area of a
    // full-width view reaches to 1680. A release on that part counts as inside and would not close
    // the scene by itself.
    if (m_Button.HitTest(int32_t(point.x), int32_t(point.y)))
    {
        event.SetId(kCloseEventId);
        return true;
    }
    return TakeOutsideRelease(m_Inner, point, event);
}

// ---- the frame without GUI

bool CNoGUIFrame::OnMouseDown(mw::core::CPointF point) { return !RectContains(m_Rect, point); }

bool CNoGUIFrame::OnMouseMove(mw::core::CPointF point) { return TakeOutsideMove(m_Rect, point); }

// With no button here, a release outside the rectangle is the one input that sets the close id.
bool CNoGUIFrame::OnMouseUp(mw::core::CPointF point, CGameEvent& event)
{
    return TakeOutsideRelease(m_Rect, point, event);
}

} // namespace game
