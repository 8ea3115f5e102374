#pragma once

#include <cstdint>
#include <string>

#include "core/Point.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
} // namespace mw::graphics

namespace qe
{
class CSceneView;
}

namespace game
{

// Whether the application's debug setting (`debug` of "game.xml") is 1 or
// more; false without an application.
bool IsDeveloperMode();

// Aids for the people who build the game's data, shared by the game window
// and the main menu (both feed it their size, view, moves, clicks, keys and
// frames): readouts of the mouse position in screen, design and scene
// units, a measured segment between two clicks, and keys that switch the
// window through five aspect ratios and any height to check layouts. Keys
// act and the overlay draws only in developer mode. Main thread only.
class CDeveloperOverlay
{
public:
    static constexpr int32_t kPresetCount = 5;
    static constexpr int32_t kWidestPreset = kPresetCount - 1;
    static constexpr double kInitialHeight = 1030.0;
    // The height the Shift keys change in steps, and its limits.
    static constexpr double kHeightStep = 5.0;
    static constexpr double kMaxHeight = 1200.0;
    static constexpr double kMinHeight = 3.0;
    // How long the aspect readout and a measured segment stay, in ms.
    static constexpr int32_t kShowMs = 3000;

    // The one overlay of the process.
    static CDeveloperOverlay& GetInstance();

    // Back to the start state; finds the font "font14_window_text".
    void Init();
    // The virtual screen size, the scale (height / 1080) and the view whose
    // scene the scene readout is in (not owned; may be null).
    void SetSceneView(int32_t width, int32_t height, float scale, qe::CSceneView* view);
    // Forgets the view when it is the one stored (it is going away).
    void ForgetSceneView(const qe::CSceneView* view)
    {
        if (m_View == view)
            m_View = nullptr;
    }
    // The layout keys (kKeyPlus is the equals key): Ctrl steps the aspect
    // preset, Shift the height; true when the screen changed and the caller
    // lays itself out again. The equals key with any other modifiers
    // switches the mouse readout. Nothing outside developer mode.
    bool HandleKey(uint32_t key, uint32_t modifiers);
    // Records the pointer (virtual-screen point); phase 0 only.
    void OnMouseMove(mw::core::CPointF point, int phase);
    // Measures segments while the mouse readout is on; never takes the click.
    bool OnClick(mw::core::CPointF point);
    // Counts both countdowns down, not below 0.
    void Update(int32_t ms);
    void Render(mw::graphics::CRenderer& renderer);

    // ---- what Render shows
    // "Aspect ratio: n/d\nResolution:    w x h".
    std::string GetInfoText() const;
    // The four readouts: screen, design, scene and offset from the centre.
    std::string GetMouseLine(int index) const;
    // "Segment length: WxH".
    std::string GetSegmentText() const;

    int32_t GetPreset() const { return m_Preset; }
    int32_t GetNumerator() const { return m_Numerator; }
    int32_t GetDenominator() const { return m_Denominator; }
    double GetRatio() const { return m_Ratio; }
    double GetVirtualWidth() const { return m_VirtualWidth; }
    double GetVirtualHeight() const { return m_VirtualHeight; }
    int32_t GetInfoCountdown() const { return m_InfoMs; }
    int32_t GetSegmentCountdown() const { return m_SegmentMs; }
    bool IsMouseDisplayOn() const { return m_MouseDisplay; }
    bool IsFirstPointPending() const { return m_FirstPending; }
    mw::core::CPointF GetScreenPoint() const { return m_ScreenPoint; }
    mw::core::CPointF GetDesignPoint() const { return m_DesignPoint; }
    mw::core::CPointF GetScenePoint() const { return m_ScenePoint; }
    mw::core::CPointF GetSegmentSize() const { return m_SegmentSize; }

private:
    // Takes the preset's ratio and the height to the window and the virtual screen.
    void Apply();

    // Not owned; null without the font (nothing is drawn then).
    mw::graphics::CFont* m_Font = nullptr;
    // 0 5:4 (virtual screen 4:3), 1 4:3, 2 16:10, 3 15:9, 4 16:9.
    int32_t m_Preset = kWidestPreset;
    int32_t m_Numerator = 0;
    int32_t m_Denominator = 0;
    double m_Ratio = 16.0 / 9.0;
    double m_VirtualHeight = kInitialHeight;
    double m_VirtualWidth = kInitialHeight * 16.0 / 9.0;
    int32_t m_InfoMs = 0;
    bool m_MouseDisplay = false;
    int32_t m_SegmentMs = 0;
    bool m_FirstPending = false;
    // From SetSceneView: virtual-screen size, scale, the view (not owned).
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Scale = 0.0f;
    qe::CSceneView* m_View = nullptr;
    mw::core::CPointF m_ScreenPoint;
    mw::core::CPointF m_DesignPoint;
    mw::core::CPointF m_ScenePoint;
    // Virtual-screen points of the two clicks, truncated.
    int32_t m_FirstX = 0;
    int32_t m_FirstY = 0;
    int32_t m_SecondX = 0;
    int32_t m_SecondY = 0;
    mw::core::CPointF m_SegmentSize;
};

} // namespace game
