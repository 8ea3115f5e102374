#pragma once

#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A window built from a window template ("window_template" elements of the
// templates group): a background image stretched over the window, open and
// close sounds, show and hide effects, dragging with the mouse, a tool-tip
// look (a label and an optional nine-patch background, drawn above
// everything and not children of the window) and size snapping for tiled
// backgrounds. Every window of the game but the one that runs a level
// derives from it.
class CWindow : public CBaseWindow
{
public:
    // Tool-tip background insets in whole units.
    struct IntInsets
    {
        int32_t left = 0;
        int32_t right = 0;
        int32_t top = 0;
        int32_t bottom = 0;
    };

    // An empty id; moveable.
    CWindow();
    // Releases the tool-tip label, the tool-tip background and the background.
    ~CWindow() override;

    // The base, then tile-step snapping: with a background and a tile step,
    // the part between the background's corner thirds grows to the next
    // multiple of the step.
    void SetSize(float width, float height) override;
    // The background surface's size; (0, 0) without background.
    CSizeF GetContentSize() const override;
    // Dragging: a press that nothing inside took starts a drag (phase 0,
    // moveable window, point inside), moves then move the window within
    // the virtual screen, a release ends it.
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    // The template's keys, "moveable", the background, then the common keys.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // As the base window, then the tool tip when it is shown.
    void Render(graphics::CRenderer& renderer) override;
    // Fits the tool-tip background around the label, then as the base window.
    void Update() override;
    // Plays the open sound; starts the show effect at most once in the window's life.
    void OnOpen() override;
    // Plays the close sound; starts the hide effect at most once; true.
    bool OnClose() override;

    // The box the tool-tip background takes around the label, in the
    // window's space: the label's bounding box moved by the left and top
    // insets and shrunk by both pairs; the label's own box without a
    // background; false without a label.
    bool GetToolTipBox(core::CPointF& origin, CSizeF& size) const;

    bool IsMoveable() const { return m_Moveable; }
    void SetMoveable(bool moveable) { m_Moveable = moveable; }
    bool IsDragging() const { return m_Dragging; }
    const misc::CCountedRef<CWidget>& GetBackground() const { return m_Background; }
    const misc::CCountedRef<CWidget>& GetToolTipBackground() const { return m_ToolTipBackground; }
    const misc::CCountedRef<CWidget>& GetToolTipLabel() const { return m_ToolTipLabel; }
    const IntInsets& GetToolTipBackgroundInsets() const { return m_ToolTipInsets; }
    const core::CFixedString88& GetOpenSound() const { return m_OpenSound; }
    const core::CFixedString88& GetCloseSound() const { return m_CloseSound; }
    const std::u16string& GetShowEffect() const { return m_ShowEffect; }
    const std::u16string& GetHideEffect() const { return m_HideEffect; }
    int32_t GetTileStepX() const { return m_TileStepX; }
    int32_t GetTileStepY() const { return m_TileStepY; }

protected:
    // Also a child of the window (the first, layer 1).
    misc::CCountedRef<CWidget> m_Background;
    // The background surface's shown size in pixels, as the image was made.
    int32_t m_BackgroundWidth = 0;
    int32_t m_BackgroundHeight = 0;
    // Not a child.
    misc::CCountedRef<CWidget> m_ToolTipBackground;
    IntInsets m_ToolTipInsets;
    // Not a child; hidden until a tool tip is shown.
    misc::CCountedRef<CWidget> m_ToolTipLabel;
    bool m_Moveable = true;
    bool m_Dragging = false;
    // The window's point where the drag started.
    float m_GrabX = 0.0f;
    float m_GrabY = 0.0f;
    // Window effect names; cleared once the effect has been started.
    std::u16string m_ShowEffect;
    std::u16string m_HideEffect;
    // Sound-type names.
    core::CFixedString88 m_OpenSound;
    core::CFixedString88 m_CloseSound;
    // 0: no snapping on that axis.
    int32_t m_TileStepX = 0;
    int32_t m_TileStepY = 0;

private:
    void PlaySound(const core::CFixedString88& sound);
    // Attaches the named effect when it is registered, and forgets the name.
    void StartEffect(std::u16string& name);

    // Set during the one extra SetSize that snapping makes.
    bool m_Snapping = false;
};

} // namespace mw::gui
