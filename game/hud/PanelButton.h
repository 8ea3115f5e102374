#pragma once

#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "game/hud/HudPiece.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"

namespace game
{

class CHud;

// A button of the HUD's side panels: full-design-size clips (the button's
// art inside a 1920x1080 picture, placed by its centre), one drawn per
// state, and a small invisible hit area tested in screen pixels. The clips
// and the hit area sit at offsets from the design centre that follow the
// real screen's edge, or the maxiscene frame while the button is in it.
class CPanelButton : public CHudPiece
{
public:
    // Loads the clips and sizes the hit area; the HUD is not owned.
    void Init(CHud* hud);
    // Stores the screen and re-places everything (in the frame when it is there).
    void Resize(int32_t width, int32_t height, float scale) override;
    // The current state's clip advances.
    void Update(int32_t ms) override;
    // The current state's clip.
    void Render(mw::graphics::CRenderer& renderer) override;
    // Into the maxiscene frame (or back to the panel); unless forced, nothing
    // happens when the button is already there.
    void EnterFrame(bool force);
    void LeaveFrame(bool force);
    void Dock() override { EnterFrame(false); }
    void Undock() override { LeaveFrame(false); }

    int32_t GetState() const { return m_State; }
    bool IsInFrame() const { return m_InFrame; }
    const CSelfScalingGUIRect& GetHitArea() const { return m_HitArea; }
    CSelfScalingClip& GetStateClip(int32_t state) { return m_Clips[size_t(state)]; }
    size_t GetClipCount() const { return m_Clips.size(); }

protected:
    struct Layout
    {
        // Design units from the design centre; x is added to the screen's
        // edge offset on the panel.
        mw::core::CPointF clip;
        mw::core::CPointF hitArea;
    };

    // Clip template names by state, the hit area's size, and where the
    // clips and hit area go on the panel and in the frame. A right-panel
    // button mirrors the edge offset.
    CPanelButton(std::vector<const char*> clipNames, mw::core::CPointF hitSize, Layout panel, Layout frame,
                 bool rightEdge);

    // The point (screen pixels) in the hit area.
    bool Inside(mw::core::CPointF point) const;
    // The state's clip restarts from time 0.
    void RestartClip(int32_t state);
    // The design x of the real screen's left edge: 0 on 16:9, negative on wider screens.
    float Edge() const;
    void Place(mw::core::CPointF clipOffset, mw::core::CPointF hitOffset);
    // True while the HUD's tutorial waits for the player to open the notebook.
    bool TutorialWaitsForNotebook() const;

    std::vector<const char*> m_ClipNames;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_ScreenScale = 1.0f;
    std::vector<CSelfScalingClip> m_Clips;
    CSelfScalingGUIRect m_HitArea;
    // Not owned; null until Init.
    CHud* m_Hud = nullptr;
    // Indexes the clips.
    int32_t m_State = 0;
    bool m_InFrame = false;
    // Logged with the hit area's box each time it is placed; null for none.
    const char* m_LogName = nullptr;

private:
    Layout m_Panel;
    Layout m_Frame;
    bool m_RightEdge = false;
};

} // namespace game
