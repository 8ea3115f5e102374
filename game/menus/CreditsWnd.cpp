/*
 * Shows a window filled from a template, plus a close button that is not a child widget but a
 * member this class draws, updates and hit-tests by hand. OnOpen computes m_Scale and places the
 * button from it, so Render and ToButton work in the right units only after it has run. Mouse
 * points go from window space to screen pixels and then to the button's design units.
 */
#include "game/menus/CreditsWnd.h"

#include <algorithm>

#include "anim/ClipObject.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "core/Matrix3.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kWindowId = "credits_window";
constexpr const char* kFont = "font24_window_button";
constexpr int32_t kCloseText = 332;
constexpr float kPadding = 25.0f;
// The close button sits this far past the screen's left and top edges.
constexpr float kLeftOffset = -4.0f;
constexpr float kTopOffset = -2.0f;

} // namespace

CCreditsWnd::CCreditsWnd()
{
    m_CloseButton.Resize(1920, 1080, 1.0f);
    m_CloseButton.SetText(kFont, kCloseText, kPadding, kPadding, kPadding, kPadding);
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), kWindowId, "game");
}

void CCreditsWnd::OnOpen()
{
    UpdateLayout();
    if (const mw::gui::CBaseWindow* parent = GetParentWindow())
        SetPosition((parent->GetWidth() - GetWidth()) * 0.5f, (parent->GetHeight() - GetHeight()) * 0.5f);

    int width = 0;
    int height = 0;
    GetScreenSize(width, height);
    // On 3840x2160 the scale is 2 and the design size 1920x1080, so the button's centre goes to x
    // = -960 + half its width - 4 and y = -540 + half its height - 2. The half sizes are needed
    // because the position is that of the centre.
    m_Scale = float(height) / 1080.0f;
    const int32_t designWidth = int32_t(float(width) / m_Scale);
    const int32_t designHeight = int32_t(float(height) / m_Scale);
    m_CloseButton.Resize(designWidth, designHeight, 1.0f);
    const CScreenPlacement& box = m_CloseButton.GetButtonRect().GetLogical();
    const float wd = float(designWidth);
    const float hd = float(designHeight);
    m_CloseButton.SetPosition({(1920.0f - wd) * 0.5f - wd * 0.5f + box.width * box.scaleX * 0.5f + kLeftOffset,
                               -hd * 0.5f + box.height * box.scaleY * 0.5f + kTopOffset});
    mw::gui::LogWidgetLayout(*this, "game", kWindowId);
    // Read again after SetPosition, so that the log gets the final box. Its centre is turned into
    // the top-left corner and multiplied by the scale to give pixels.
    const CScreenPlacement& drawn = m_CloseButton.GetButtonRect().GetLogical();
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "layout credits_window close_button %d %d %d %d",
              int((drawn.centre.x - drawn.width * drawn.scaleX * 0.5f) * m_Scale),
              int((drawn.centre.y - drawn.height * drawn.scaleY * 0.5f) * m_Scale),
              int(drawn.width * drawn.scaleX * m_Scale), int(drawn.height * drawn.scaleY * m_Scale));
    log.Flush();
}

void CCreditsWnd::Render(mw::graphics::CRenderer& renderer)
{
    mw::gui::CWindow::Render(renderer);
    // The button is placed on the design screen, whatever windows hold this one.
    mw::core::CMatrix3 inverse;
    // A transform without an inverse leaves the button undrawn; returning before PushTransform
    // keeps the pushes and pops balanced.
    if (!mw::core::Invert(renderer.GetTransform(), inverse))
        return;
    renderer.PushTransform();
    // The inverse cancels the transform in force, which leaves only the scale from design units to
    // pixels.
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale) * inverse);
    m_CloseButton.Render(renderer);
    renderer.PopTransform();
}

void CCreditsWnd::Update()
{
    mw::gui::CWindow::Update();
    // A negative delta is raised to 0 first, since the cast would turn -5 into 4294967291 ms.
    m_CloseButton.Update(uint32_t(std::max(0, mw::misc::anim::GetClipTimeManager().GetLastDelta())));
}

mw::core::CPointF CCreditsWnd::ToButton(mw::gui::CPoint point) const
{
    const mw::core::CPointF screen = LocalToScreen({float(point.x), float(point.y)});
    return {screen.x / m_Scale, screen.y / m_Scale};
}

bool CCreditsWnd::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    // The window's own children get the press first; the button sees only what they leave.
    if (mw::gui::CWindow::OnMouseDown(point, button, modifiers, phase))
        return true;
    if (phase != 0)
        return false;
    const mw::core::CPointF at = ToButton(point);
    if (!m_CloseButton.OnClick(int32_t(at.x), int32_t(at.y)))
        return false;
    if (m_Parent)
        m_Parent->OnEvent("credits_close", nullptr);
    return true;
}

bool CCreditsWnd::OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    if (mw::gui::CWindow::OnMouseMove(point, modifiers, phase))
        return true;
    if (phase != 0)
        return false;
    const mw::core::CPointF at = ToButton(point);
    return m_CloseButton.OnMouseMove(int32_t(at.x), int32_t(at.y));
}

} // namespace game
