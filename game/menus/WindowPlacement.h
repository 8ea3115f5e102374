#pragma once

namespace mw::gui
{
class CBaseWindow;
}

namespace game
{

// Windows are laid out on a design screen 1080 units high; these place one
// for the renderer's source size W x H (scale s = H / 1080, design width
// W / s). None of them keeps state; a null window is left alone.

// The renderer's source size W x H; 1920 x 1080 without a renderer.
void GetScreenSize(int& width, int& height);
// Centres the window on the screen, in the coordinates of an unscaled
// parent, and scales it by s.
void CenterWindow(mw::gui::CBaseWindow* window);
// Centres the window on the design screen inside a parent that is already
// scaled; the window's own transform is kept.
void CenterWindowUnscaled(mw::gui::CBaseWindow* window);
// Moves the direct children "left_group" and "right_group" so that they keep
// to the screen's sides on any aspect; the window itself stays.
void AlignWindowGroups(mw::gui::CBaseWindow* window);
// CenterWindow, then lets the window's modal child place itself again.
void CenterWindowAndModal(mw::gui::CBaseWindow* window);

} // namespace game
