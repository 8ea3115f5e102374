/*
 * Keeps the state of a developer readout and draws it over the running window. Layout keys pick an
 * aspect preset or step the height, and Apply turns both into a window size and a virtual screen
 * size. Pointer moves are stored in three coordinate systems, and clicks pair up into a measured
 * segment. Two countdowns, restarted by Apply and by the second click and run down by Update,
 * decide how long Render shows the aspect text and the segment. SetSceneView must follow Init,
 * which wipes the stored size, scale and view.
 */
#include "game/shell/DeveloperOverlay.h"

#include <cmath>
#include <cstdio>

#include "app/Application.h"
#include "graphics/Color.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "gui/WidgetTypes.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

struct SAspectPreset
{
    // The pair is only shown in the readout, unreduced as in 16/10; the window is sized from the
    // ratio.
    int32_t numerator;
    int32_t denominator;
    double ratio;
    // The virtual screen's width per unit of height: a 5:4 window keeps a
    // 4:3 virtual screen.
    double virtualRatio;
};

// Ordered from narrow to wide, so that a higher index is a wider window; HandleKey keeps m_Preset
// within this table.
constexpr SAspectPreset kPresets[CDeveloperOverlay::kPresetCount] = {
    {5, 4, 1.25, 4.0 / 3.0}, {4, 3, 4.0 / 3.0, 4.0 / 3.0}, {16, 10, 1.6, 1.6}, {15, 9, 5.0 / 3.0, 5.0 / 3.0},
    {16, 9, 16.0 / 9.0, 16.0 / 9.0},
};

// Below this a scale cannot turn screen units into design units.
constexpr float kMinScale = 0.0001f;

// Each byte becomes one UTF-16 unit, which is right only for ASCII text such as the readouts here.
std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

template <class... Args>
std::string Format(const char* format, Args... args)
{
    // Longer text is cut to 159 characters plus the terminator. The arguments go through C
    // varargs, so their types must match the format.
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, args...);
    return buffer;
}

} // namespace

bool IsDeveloperMode()
{
    const mw::core::CApplication* application = mw::core::GetApplication();
    return application && application->m_DebugLevel >= 1;
}

CDeveloperOverlay& CDeveloperOverlay::GetInstance()
{
    static CDeveloperOverlay overlay;
    return overlay;
}

// Assigning a fresh object keeps the address, so references from GetInstance stay valid while
// presets, countdowns and points start over.
void CDeveloperOverlay::Init()
{
    *this = CDeveloperOverlay();
    m_Font = mw::core::CFontManager::GetInstance().FindFont("font14_window_text");
}

void CDeveloperOverlay::SetSceneView(int32_t width, int32_t height, float scale, qe::CSceneView* view)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    m_View = view;
}

bool CDeveloperOverlay::HandleKey(uint32_t key, uint32_t modifiers)
{
    if (!IsDeveloperMode())
        return false;
    const bool equals = key == mw::gui::kKeyPlus;
    const bool minus = key == mw::gui::kKeyMinus;
    if (modifiers == mw::gui::kModCtrl && (equals || minus))
    {
        // At either end of the table the key is refused and nothing is applied: from the starting
        // preset 4, only the minus key has an effect.
        if (equals ? m_Preset >= kWidestPreset : m_Preset <= 0)
            return false;
        m_Preset += equals ? 1 : -1;
        Apply();
        return true;
    }
    if (modifiers == mw::gui::kModShift && (equals || minus))
    {
        // A height of 0 would ask the framework for full screen and leave
        // no virtual screen, so the last step down stops above it.
        if (equals ? m_VirtualHeight >= kMaxHeight
                   : m_VirtualHeight <= kMinHeight || m_VirtualHeight - kHeightStep <= 0.0)
            return false;
        // From 1030 in steps of 5 the height stays a multiple of 5, between 5 and 1200.
        m_VirtualHeight += equals ? kHeightStep : -kHeightStep;
        Apply();
        return true;
    }
    if (equals && modifiers != mw::gui::kModCtrl && modifiers != mw::gui::kModShift)
        m_MouseDisplay = !m_MouseDisplay;
    // Switching the mouse readout changes no layout, so the caller is not asked to lay itself out
    // again.
    return false;
}

void CDeveloperOverlay::Apply()
{
    const SAspectPreset& preset = kPresets[m_Preset];
    m_Numerator = preset.numerator;
    m_Denominator = preset.denominator;
    m_Ratio = preset.ratio;
    // The window takes the real ratio and the virtual screen its own. For 5:4 at height 1030 that
    // is 1287.5 against 1373.3, truncated to 1287 and 1373; for the other presets the two widths
    // agree.
    const double windowWidth = m_VirtualHeight * m_Ratio;
    m_VirtualWidth = m_VirtualHeight * preset.virtualRatio;
    if (mw::core::CApplication* application = mw::core::GetApplication())
    {
        application->ChangeScreenMode(false, true, int(unsigned(windowWidth)), int(unsigned(m_VirtualHeight)));
        application->m_Renderer.SetSourceSize(int(m_VirtualWidth), int(m_VirtualHeight));
    }
    // Restarts the full time, so the readout stays up while keys are pressed in quick succession.
    m_InfoMs = kShowMs;
}

void CDeveloperOverlay::OnMouseMove(mw::core::CPointF point, int phase)
{
    if (phase != 0)
        return;
    m_ScreenPoint = point;
    // At scale 0.5 a screen x of 480 is 960 in design units. Before SetSceneView the scale is 0
    // and the design point keeps its last value.
    if (m_Scale > kMinScale)
        m_DesignPoint = {point.x / m_Scale, point.y / m_Scale};
    m_ScenePoint = m_View ? m_View->ScreenToScene(point.x, point.y) : mw::core::CPointF{};
}

bool CDeveloperOverlay::OnClick(mw::core::CPointF point)
{
    if (!m_MouseDisplay)
        return false;
    // Clicks cycle through three steps: the first sets the start, the second measures, and a third
    // while the result still shows only dismisses it. Once the countdown has run out, the next
    // click starts a new segment.
    if (m_SegmentMs > 0)
        m_SegmentMs = 0;
    else if (m_FirstPending)
    {
        m_SecondX = int32_t(point.x);
        m_SecondY = int32_t(point.y);
        // Clicks at (100, 50) and (340, 20) measure 240 x 30; the order of the two points does not
        // matter.
        m_SegmentSize = {float(std::abs(m_SecondX - m_FirstX)), float(std::abs(m_SecondY - m_FirstY))};
        m_SegmentMs = kShowMs;
        m_FirstPending = false;
    }
    else
    {
        m_FirstX = int32_t(point.x);
        m_FirstY = int32_t(point.y);
        m_FirstPending = true;
    }
    return false;
}

void CDeveloperOverlay::Update(int32_t ms)
{
    // Comparing before subtracting stops a long frame from going below 0: 10 ms left and a 16 ms
    // frame give 0.
    m_InfoMs = m_InfoMs > ms ? m_InfoMs - ms : 0;
    m_SegmentMs = m_SegmentMs > ms ? m_SegmentMs - ms : 0;
}

std::string CDeveloperOverlay::GetInfoText() const
{
    return Format("Aspect ratio: %d/%d\nResolution:    %.1f x %.1f", m_Numerator, m_Denominator, m_VirtualWidth,
                  m_VirtualHeight);
}

std::string CDeveloperOverlay::GetMouseLine(int index) const
{
    switch (index)
    {
    case 0:
        return Format("Mouse screen pos: %.2f %.2f", double(m_ScreenPoint.x), double(m_ScreenPoint.y));
    case 1:
        return Format("Mouse logic pos (scaled): %.2f %.2f", double(m_DesignPoint.x), double(m_DesignPoint.y));
    case 2:
        return Format("Mouse logic pos (from scene view): %.2f %.2f", double(m_ScenePoint.x), double(m_ScenePoint.y));
    case 3: {
        // The centre of the screen in design units.
        const double scale = m_Scale > kMinScale ? double(m_Scale) : 1.0;
        // The centre is half the screen size divided by the scale: a width of 960 at scale 0.5 has
        // its centre at 960 design units. Negative values lie left of or above it.
        return Format("Mouse logic offset from center: %.2f %.2f", double(m_DesignPoint.x) - m_Width / 2.0 / scale,
                      double(m_DesignPoint.y) - m_Height / 2.0 / scale);
    }
    default:
        return {};
    }
}

std::string CDeveloperOverlay::GetSegmentText() const
{
    return Format("Segment length: %.0fx%.0f", double(m_SegmentSize.x), double(m_SegmentSize.y));
}

void CDeveloperOverlay::Render(mw::graphics::CRenderer& renderer)
{
    // Developer mode is asked again each frame, so a readout switched on earlier disappears when
    // the mode ends.
    if (!m_Font || !IsDeveloperMode())
        return;
    if (m_InfoMs > 0)
    {
        const mw::graphics::CColor colour{250, 250, 210, 255};
        mw::graphics::DrawTextString(renderer, m_Font, Widen(GetInfoText()), {10, 100, 300, 100}, 0, &colour);
    }
    if (!m_MouseDisplay)
        return;
    const mw::graphics::CColor white = mw::graphics::kColorWhite;
    for (int i = 0; i < 4; ++i)
        mw::graphics::DrawTextAlignedString(renderer, m_Font, Widen(GetMouseLine(i)), float(m_Width - 450),
                                            float(50 + 50 * i), 2, 2, 0, &white);
    if (m_SegmentMs > 0)
    {
        const mw::graphics::CColor red{255, 0, 0, 255};
        renderer.DrawLine({float(m_FirstX), float(m_FirstY)}, {float(m_SecondX), float(m_SecondY)}, red);
        mw::graphics::DrawTextString(renderer, m_Font, Widen(GetSegmentText()),
                                     {int32_t(m_VirtualWidth) - 220, 60, 200, 50}, 0, &white);
    }
}

} // namespace game
