/*
 * Drives a counter window through its display time, fade and slide. Load must come first, since it
 * enables the window and the other calls use the clip it loads. Show starts the countdown; Update
 * raises the alpha while it runs and lowers it once the countdown is back at -1, and Slide derives
 * the offset from that alpha. A Show during the fade-out therefore turns the window round from
 * where it is.
 */
#include "game/hud/FloatWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "anim/Clip.h"
#include "game/hud/DrawingHelpers.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

constexpr mw::core::CPointF kDesignCentre{960.0f, 540.0f};
// The slide's reach: a window at alpha 0 is 199 units away (the truncated product).
constexpr float kSlideDistance = 200.0f;
constexpr float kAlphaPerMs = 0.25f;

} // namespace

CFloatWindow::CFloatWindow() = default;

void CFloatWindow::Load(const char* templateName, int32_t maximum, mw::core::CPointF basePosition, int32_t direction)
{
    m_DisplayLeftMs = -1;
    m_Count = 0;
    m_Maximum = maximum;
    m_Enabled = true;
    m_Scale = 1.0f;
    m_Direction = direction;
    m_Base = basePosition;
    m_Current = basePosition;
    mw::core::CFixedString88 name(templateName);
    name.UpdateHash();
    CSelfScalingClip::Load(name);
    CreateRect(PlacementGUI, nullptr);
    SetPosition(kDesignCentre + m_Base);
    GetRect()->SetPositionKnown();
    // The scale is the screen height over the design height, so 1440 lines give 1.333.
    SetScreen(m_ScreenWidth, m_ScreenHeight, float(m_ScreenHeight) / 1080.0f);
    OnPlacementChanged();
    SetAlpha(0);
}

void CFloatWindow::Show()
{
    if (!m_Enabled)
        return;
    ++m_Count;
    char text[32];
    std::snprintf(text, sizeof text, "%i / %i", m_Count, m_Maximum);
    SetTextOfNamedTextObjects(*GetClip(), "_numbers", text);
    m_DisplayLeftMs = kDisplayMs;
}

uint8_t CFloatWindow::GetAlpha()
{
    return GetClip()->GetColor().a;
}

void CFloatWindow::SetAlpha(uint8_t alpha)
{
    GetClip()->SetColor({255, 255, 255, alpha});
}

void CFloatWindow::Resize(int32_t width, int32_t height, float scale)
{
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    // Stored before the enabled check, so a window loaded later starts with the current screen
    // size.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (!m_Enabled)
        return;
    m_Scale = scale;
    // width / scale is the visible width in design units. On a 2560 x 1080 screen at scale 1, a
    // base x of 600 becomes 2560 * 600 / 1920 = 800.
    m_Current.x = float(width) * m_Base.x / (scale * 1920.0f);
    GetRect()->SetRelativePosition(m_Current);
    SetScreen(width, height, scale);
    OnPlacementChanged();
}

void CFloatWindow::Update(uint32_t elapsedMs)
{
    if (!m_Enabled)
        return;
    CSelfScalingClip::Update(elapsedMs);
    const int32_t step = int32_t(float(elapsedMs) * kAlphaPerMs);
    const int32_t alpha = GetAlpha();
    if (m_DisplayLeftMs == -1)
    {
        if (alpha > 0)
        {
            const uint8_t faded = uint8_t(std::max(alpha - step, 0));
            SetAlpha(faded);
            Slide(faded);
        }
        return;
    }
    // Hovering stops the countdown but not the fade-in below.
    if (!m_Hovered)
    {
        // The cap keeps a huge elapsed time from turning negative in the conversion, and the floor
        // of 0 keeps the countdown from landing on -1 by itself.
        m_DisplayLeftMs = std::max(m_DisplayLeftMs - int32_t(std::min<uint32_t>(elapsedMs, INT32_MAX)), 0);
        if (m_DisplayLeftMs == 0)
        {
            m_DisplayLeftMs = -1;
            return;
        }
    }
    if (alpha < 255)
    {
        const uint8_t shown = uint8_t(std::min(alpha + step, 255));
        SetAlpha(shown);
        Slide(shown);
    }
}

void CFloatWindow::Slide(uint8_t alpha)
{
    // A quarter sine wave: alpha 255 gives 0, and alpha 127 gives sin(pi / 4) * 200, truncated to
    // 141.
    const float d = std::trunc(std::sin(float(255 - alpha) / 512.0f * 3.14159274f) * kSlideDistance);
    // Works on a copy, so m_Current stays the resting place and the offsets do not add up over the
    // updates.
    mw::core::CPointF at = m_Current;
    switch (m_Direction)
    {
    case Up:
        at.y += d;
        break;
    case Down:
        at.y -= d;
        break;
    case Left:
        at.x += d;
        break;
    default:
        at.x -= d;
        break;
    }
    GetRect()->SetRelativePosition(at);
    GetRect()->Recompute();
    OnPlacementChanged();
}

void CFloatWindow::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Enabled)
        CSelfScalingClip::Render(renderer);
}

bool CFloatWindow::HitsShownWindow(mw::core::CPointF point)
{
    // The point goes through the main view's mapping when a game runs.
    if (CGameWindow* window = CGameWindow::GetInstance())
        point = window->GetSceneViewManager().GetMainView().SceneToScreen(point.x, point.y);
    point = {std::trunc(point.x), std::trunc(point.y)};
    // A window that is fading out no longer counts as showing, so pointing at it clears the hover.
    m_Hovered = IsShowing() && HitTestClipPixels(*GetClip(), point, m_Scale);
    return m_Hovered;
}

bool CFloatWindow::OnClick(mw::core::CPointF point)
{
    return m_Enabled && HitsShownWindow(point);
}

bool CFloatWindow::OnMouseMove(mw::core::CPointF point)
{
    // Hovering pauses the display, which only a running game has.
    return m_Enabled && CGameWindow::GetInstance() && HitsShownWindow(point);
}

} // namespace game
