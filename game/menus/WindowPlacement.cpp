/*
 * Works out window positions and scales from the renderer's size, which GetScreen reads afresh for
 * each placement. CenterWindow calculates in source pixels and puts the scale on the window
 * itself, while CenterWindowUnscaled and AlignWindowGroups calculate in design units and leave the
 * transform alone. Both centring functions subtract the parent's position, because a window is
 * placed relative to its parent.
 */
#include "game/menus/WindowPlacement.h"

#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "gui/GUIManager.h"
#include "gui/Widget.h"

namespace game
{
namespace
{

constexpr float kDesignHeight = 1080.0f;

struct SScreen
{
    float width = 1920.0f;
    float height = kDesignHeight;
    float scale = 1.0f;
    // The screen's width in design units.
    float designWidth = 1920.0f;
};

// Only the height sets the scale: 2560 x 1440 gives 1.333 and a design width of 1920, while 2560 x
// 1080 gives 1 and 2560. GetScreenSize yields positive sizes, so neither division meets zero.
SScreen GetScreen()
{
    SScreen screen;
    int width = 0;
    int height = 0;
    GetScreenSize(width, height);
    screen.width = float(width);
    screen.height = float(height);
    screen.scale = screen.height / kDesignHeight;
    screen.designWidth = screen.width / screen.scale;
    return screen;
}

mw::core::CPointF ParentPosition(const mw::gui::CBaseWindow& window)
{
    if (const mw::gui::CBaseWindow* parent = window.GetParentWindow())
        return parent->GetAbsolutePosition(true);
    return {0.0f, 0.0f};
}

// The parent's position in its own design units.
mw::core::CPointF ParentDesignPosition(const mw::gui::CBaseWindow& window)
{
    const mw::gui::CBaseWindow* parent = window.GetParentWindow();
    if (!parent)
        return {0.0f, 0.0f};
    const mw::core::CPointF position = parent->GetAbsolutePosition(true);
    // The horizontal scale serves both axes, which relies on a uniform scale such as CenterWindow
    // sets. At scale 1.5 a position of 300 becomes 200 design units.
    const float k = parent->GetTransform().m00;
    if (k == 0.0f)
        return position;
    return {position.x / k, position.y / k};
}

void MoveGroup(mw::gui::CBaseWindow& window, const char* id, float x, float y)
{
    if (mw::misc::CCountedRef<mw::gui::CWidget> group = window.FindChild(mw::core::CFixedString88(id), false))
        group->SetPosition(x, y);
}

} // namespace

void GetScreenSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
            renderer->GetSourceSize(width, height);
    // Also covers a renderer that reports an empty size; both values are replaced even if only one
    // is unusable.
    if (width <= 0 || height <= 0)
    {
        width = 1920;
        height = 1080;
    }
}

void CenterWindow(mw::gui::CBaseWindow* window)
{
    if (!window)
        return;
    const SScreen screen = GetScreen();
    const mw::core::CPointF parent = ParentPosition(*window);
    const mw::gui::CSizeF size = window->GetSize();
    // With a 2560 x 1440 screen, a 1200 x 900 window and a parent at 0, the scaled window is 1600
    // x 1200 and lands at (480, 120).
    window->SetPosition((screen.width - screen.scale * size.width) * 0.5f - screen.scale * parent.x,
                        (screen.height - screen.scale * size.height) * 0.5f - screen.scale * parent.y);
    window->SetTransform(mw::core::MakeScaleMatrix(screen.scale, screen.scale));
}

void CenterWindowUnscaled(mw::gui::CBaseWindow* window)
{
    if (!window)
        return;
    const SScreen screen = GetScreen();
    const mw::core::CPointF parent = ParentDesignPosition(*window);
    const mw::gui::CSizeF size = window->GetSize();
    window->SetPosition((screen.designWidth - size.width) * 0.5f - parent.x,
                        (kDesignHeight - size.height) * 0.5f - parent.y);
}

void AlignWindowGroups(mw::gui::CBaseWindow* window)
{
    if (!window)
        return;
    const SScreen screen = GetScreen();
    const mw::gui::CSizeF size = window->GetSize();
    // On a 2560 x 1080 screen a window 1920 wide gives dx 320, so the groups go to -320 and 320.
    // These are positions, not offsets, so repeated calls do not add up. On a screen narrower than
    // the window dx is negative and the groups move inwards.
    const float dx = (screen.designWidth - size.width) * 0.5f;
    const float dy = (kDesignHeight - size.height) * 0.5f;
    MoveGroup(*window, "left_group", -dx, -dy);
    MoveGroup(*window, "right_group", dx, dy);
}

void CenterWindowAndModal(mw::gui::CBaseWindow* window)
{
    if (!window)
        return;
    CenterWindow(window);
    // The modal window comes second so that its OnOpen finds this window already moved and scaled.
    if (mw::misc::CCountedRef<mw::gui::CBaseWindow> modal = window->GetModalWindow())
        modal->OnOpen();
}

} // namespace game
