/*
 * Runs a window: it takes its look from a template, fits its size to the background's tiles,
 * follows a drag and draws a tool tip over its contents. LoadFromXml fills the state that the
 * other methods use, above all the background and its recorded size. A drag starts in OnMouseDown,
 * moves the window in OnMouseMove and ends in OnMouseUp, through m_Dragging and the grab point.
 * The tool-tip label and its background are held apart from the children, so Update places that
 * background and Render draws both explicitly.
 */
#include "gui/Window.h"

#include <algorithm>
#include <cmath>

#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "gui/WidgetKindHooks.h"
#include "gui/WidgetMath.h"
#include "gui/WindowEffectRegistry.h"
#include "gui/XmlValues.h"
#include "sound/AudioManager.h"

namespace mw::gui
{

namespace
{

// The next multiple of step above middle, or middle when it is one already.
int64_t Snap(int64_t middle, int64_t step, bool& changed)
{
    // A step of 0 turns snapping off for the axis and must be tested first, since the modulo would
    // divide by zero. With step 16, a middle of 48 stays and 40 becomes 16 * (2 + 1) = 48.
    if (step == 0 || middle % step == 0)
        return middle;
    changed = true;
    return step * (middle / step + 1);
}

} // namespace

CWindow::CWindow() : CBaseWindow(core::CFixedString88()) {}

CWindow::~CWindow()
{
    m_ToolTipLabel.Reset();
    m_ToolTipBackground.Reset();
    m_Background.Reset();
}

void CWindow::SetSize(float width, float height)
{
    CBaseWindow::SetSize(width, height);
    if (m_Snapping || (m_TileStepX == 0 && m_TileStepY == 0) || !m_Background)
        return;
    // The corner thirds of the nine-patch are fixed; the middle tiles.
    const int64_t fixedX = (m_BackgroundWidth / 3) * 2;
    // A background 96 high has 64 fixed units. A height of 150 then leaves a middle of 86, which
    // step 16 raises to 96, so the window becomes 160 high.
    const int64_t fixedY = (m_BackgroundHeight / 3) * 2;
    bool changed = false;
    const int64_t middleX = Snap(int64_t(TruncToInt32(m_Width)) - fixedX, m_TileStepX, changed);
    const int64_t middleY = Snap(int64_t(TruncToInt32(m_Height)) - fixedY, m_TileStepY, changed);
    if (!changed)
        return;
    // The nested SetSize stores the snapped size and returns early on this flag, so the size is
    // not snapped again.
    m_Snapping = true;
    SetSize(float(fixedX + middleX), float(fixedY + middleY));
    m_Snapping = false;
}

CSizeF CWindow::GetContentSize() const
{
    if (!m_Background)
        return CSizeF{};
    // The size recorded when the background was loaded, not the size it has been stretched to
    // since.
    return CSizeF{float(m_BackgroundWidth), float(m_BackgroundHeight)};
}

bool CWindow::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    if (!m_Dragging)
        return CBaseWindow::OnMouseMove(point, modifiers, phase);
    // The move is made once, in the first phase: a root window gets the
    // same point in both phases and would otherwise move twice as far.
    if (phase != kPhaseHitTest)
        return true;
    // The point is relative to the window, so adding the absolute position gives the pointer's
    // place, and subtracting the grab point gives the window's new corner. At 100, grabbed at 20,
    // a point of 25 gives 105.
    const core::CPointF absolute = GetAbsolutePosition(true);
    float x = absolute.x + float(point.x) - m_GrabX;
    float y = absolute.y + float(point.y) - m_GrabY;
    const CGUIManager* manager = GetGUIManager();
    if (const graphics::CRenderer* renderer = manager ? manager->GetRenderer() : nullptr)
    {
        int screenWidth = 0, screenHeight = 0;
        renderer->GetSourceSize(screenWidth, screenHeight);
        // Between 0 and screen - size, whichever is smaller first: a window
        // larger than the screen still covers it.
        const float spanX = float(screenWidth) - m_Width;
        const float spanY = float(screenHeight) - m_Height;
        // On a screen 800 wide, a window of 300 stays within 0 to 500 and one of 1000 within -200
        // to 0. Without the min and max, the second case would hand clamp a reversed range, which
        // is undefined.
        x = std::clamp(x, std::min(0.0f, spanX), std::max(0.0f, spanX));
        y = std::clamp(y, std::min(0.0f, spanY), std::max(0.0f, spanY));
    }
    // The target is absolute while m_X and m_Y count from the parent, so only the difference is
    // added.
    SetPosition(m_X + (x - absolute.x), m_Y + (y - absolute.y));
    return true;
}

bool CWindow::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    // The base goes first, so a drag starts only with a press that it did not take.
    if (CBaseWindow::OnMouseDown(point, button, modifiers, phase))
        return true;
    if (phase != kPhaseHitTest)
        return false;
    if (!m_Moveable || !CBaseWidget::HitTest(point))
        return false;
    m_Dragging = true;
    m_GrabX = float(point.x);
    m_GrabY = float(point.y);
    return true;
}

bool CWindow::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    // Cleared before the base sees the release, whatever the button or phase, so no drag outlives
    // it.
    m_Dragging = false;
    return CBaseWindow::OnMouseUp(point, button, modifiers, phase);
}

// The order matters. The tile steps and the background must be in place before SetSize, which
// snaps by them, and the common keys come last so that child widgets are loaded into a window that
// already has its size.
void CWindow::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // 1. The template; a missing one reads as the empty node.
    const core::CSettingsGroup& look = templates.GetChildByValue(XmlName("window_template"), XmlName("id"),
                                                                 GetValueText(element, "window_template"));

    // 2. Sounds, effects, snapping and insets.
    const std::string& openSound = GetValueText(look, "open_sound");
    const std::string& closeSound = GetValueText(look, "close_sound");
    m_OpenSound.AssignN(openSound.data(), openSound.size());
    m_CloseSound.AssignN(closeSound.data(), closeSound.size());
    look.ReadValue(XmlName("show_effect"), m_ShowEffect);
    look.ReadValue(XmlName("hide_effect"), m_HideEffect);
    m_TileStepX = ReadIntegerValue("tile_step_x", GetValueText(look, "tile_step_x"));
    m_TileStepY = ReadIntegerValue("tile_step_y", GetValueText(look, "tile_step_y"));
    SetInsets(ReadInsets(look.GetChild(XmlName("insets"))));

    // 3. From the element itself.
    if (const std::string* moveable = FindValueText(element, "moveable"))
        m_Moveable = ReadFlagValue(*moveable);

    const CWidgetKindHooks& hooks = CWidgetKindHooks::Get();
    core::CFixedString88 surface;

    // 4. The background replaces the old one (which leaves the children).
    if (m_Background)
        CloseChild(m_Background.Get());
    m_Background.Reset();
    m_BackgroundWidth = m_BackgroundHeight = 0;
    if (hooks.MakeImage)
    {
        const std::string& background = GetValueText(look, "background");
        surface.AssignN(background.data(), background.size());
        m_Background = hooks.MakeImage(surface, 1u | 2u);
        if (m_Background)
        {
            // Recorded before the image is stretched, because snapping and GetContentSize need its
            // original size.
            m_BackgroundWidth = TruncToInt32(m_Background->GetWidth());
            m_BackgroundHeight = TruncToInt32(m_Background->GetHeight());
        }
    }

    // 5. The tool-tip look.
    if (!GetValueText(look, "label_template").empty() && hooks.MakeToolTipLabel)
    {
        m_ToolTipBackground.Reset();
        const std::string& toolTipSurface = GetValueText(look, "tool_tip_background");
        if (!toolTipSurface.empty() && hooks.MakeImage)
        {
            surface.AssignN(toolTipSurface.data(), toolTipSurface.size());
            m_ToolTipBackground = hooks.MakeImage(surface, 1u);
        }
        if (m_ToolTipBackground)
        {
            const CInsets insets = ReadInsets(look.GetChild(XmlName("tool_tip_background_insets")));
            m_ToolTipInsets = IntInsets{TruncToInt32(insets.left), TruncToInt32(insets.right),
                                        TruncToInt32(insets.top), TruncToInt32(insets.bottom)};
        }
        // Made after the tool-tip background, because the label is told whether there is one.
        m_ToolTipLabel = hooks.MakeToolTipLabel(look, templates, bool(m_ToolTipBackground));
        if (m_ToolTipLabel)
        {
            m_ToolTipLabel->SetFlags(kFlagHidden);
            m_ToolTipLabel->SetInsets(CInsets{});
        }
    }

    // 6. The window takes the background's size, and the background
    // stretches with the window from then on.
    if (m_Background)
    {
        SetSize(float(m_BackgroundWidth), float(m_BackgroundHeight));
        // SetSize may have snapped the window to more than the background's size, so the window's
        // actual size is used. The far margins are then 0, and the anchors keep them at 0 through
        // later resizes.
        m_Background->SetSize(m_Width, m_Height);
        m_Background->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
        AddChild(m_Background);
    }

    // 7. The common keys: id, position, colour, layout with the child widgets, tool tip.
    CBaseWidget::LoadFromXml(element, templates);
}

void CWindow::Render(graphics::CRenderer& renderer)
{
    CBaseWindow::Render(renderer);
    // The counted copy keeps the label alive while it is drawn. The base has already drawn, so the
    // tip lies on top, its background beneath its text.
    const misc::CCountedRef<CWidget> label = m_ToolTipLabel;
    if (!label || label->HasFlags(kFlagHidden))
        return;
    if (const misc::CCountedRef<CWidget> background = m_ToolTipBackground)
        background->RenderChild(renderer);
    label->RenderChild(renderer);
}

bool CWindow::GetToolTipBox(core::CPointF& origin, CSizeF& size) const
{
    if (!m_ToolTipLabel)
        return false;
    // The corners may be turned or scaled by the label's transform, so the smallest upright box
    // around all four is taken.
    const auto corners = m_ToolTipLabel->GetCorners();
    core::CPointF low = corners[0];
    core::CPointF high = corners[0];
    for (const core::CPointF& corner : corners)
    {
        low = core::CPointF{std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = core::CPointF{std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    // Positive insets shrink the box and negative ones widen it: a label from 100 to 180 with -4
    // on the left and right gives origin 96 and width 88.
    const IntInsets insets = m_ToolTipBackground ? m_ToolTipInsets : IntInsets{};
    origin = core::CPointF{low.x + float(insets.left), low.y + float(insets.top)};
    size = CSizeF{high.x - low.x - float(insets.left + insets.right), high.y - low.y - float(insets.top + insets.bottom)};
    return true;
}

void CWindow::Update()
{
    core::CPointF origin;
    CSizeF size;
    if (m_ToolTipBackground && GetToolTipBox(origin, size))
    {
        // The background follows the label at every update, cut to whole units, so moving or
        // resizing the label is enough to move the tip.
        m_ToolTipBackground->SetPosition(std::trunc(origin.x), std::trunc(origin.y));
        m_ToolTipBackground->SetSize(std::trunc(size.width), std::trunc(size.height));
    }
    CBaseWindow::Update();
}

void CWindow::PlaySound(const core::CFixedString88& sound)
{
    // An empty name plays nothing; the sound output is not even opened for it.
    if (!sound.IsEmpty())
        sound::CAudioManager::GetInstance().Play(sound);
}

// Clears the name it is given, even when the registry makes no effect, so each loaded effect name
// is used at most once; opening the window again starts nothing until a name is set anew.
void CWindow::StartEffect(std::u16string& name)
{
    if (name.empty())
        return;
    if (misc::CCountedRef<CWidgetEffect> effect = CWindowEffectRegistry::GetInstance().Create(name))
        AddEffect(effect);
    name.clear();
}

void CWindow::OnOpen()
{
    PlaySound(m_OpenSound);
    StartEffect(m_ShowEffect);
}

bool CWindow::OnClose()
{
    PlaySound(m_CloseSound);
    StartEffect(m_HideEffect);
    return true;
}

} // namespace mw::gui
