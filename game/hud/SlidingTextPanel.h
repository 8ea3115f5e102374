#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/Fader.h"
#include "graphics/Renderer.h"

namespace mw::graphics
{
class CFont;
class CSurface;
}

namespace game
{

// A font (not owned; null when the name is unknown) with the margins that a
// text keeps inside its background.
struct CMarginedFont
{
    void Set(const char* fontName, int32_t left, int32_t right, int32_t top, int32_t bottom);

    mw::graphics::CFont* font = nullptr;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// The height of a text laid out centred and word-wrapped in a box of the
// width: the bottom of its last character; 0 without a font or a text.
int32_t LaidOutTextHeight(const mw::graphics::CFont* font, std::u16string_view text, int32_t width);

// A text panel on a background that slides in from the top screen edge
// (side 0, hanging from it) or the bottom one (side 1, standing on it) with
// an eased speed, and cross-fades from one text to the next while it stays.
// Positions are design units; the panel is centred on the real screen.
class CSlidingTextPanel
{
public:
    static constexpr int32_t kTextCapacity = 512;
    using Text = mw::core::CFixedStringW<kTextCapacity>;

    enum ESide : int32_t
    {
        SideTop = 0,
        SideBottom = 1,
    };

    CSlidingTextPanel();
    virtual ~CSlidingTextPanel() = default;

    // The declared surface of the name (none when unknown).
    void SetBackground(const char* textureName);
    // The font of the name (none when unknown) and the text's margins inside the background.
    void SetFont(const char* fontName, int32_t left, int32_t right, int32_t top, int32_t bottom);
    // The panel goes to the side's hidden place at once.
    void SetSide(int32_t side);
    // How far the hidden side-1 panel stays above the bottom edge, in design units.
    void SetBottomOffset(float offset) { m_BottomOffset = -offset; }
    // A hidden panel slides in with the text; a shown one stays and fades
    // the old text out (150 ms) and the new one in (400 ms). A text longer
    // than the capacity is cut.
    void SetText(std::u16string_view text);
    // Only while shown: the panel slides to its hidden place and is then cleared.
    void SlideAway();
    void Update(uint32_t elapsedMs);
    // With a font, while shown or always drawn.
    void Render(mw::graphics::CRenderer& renderer);
    // Screen size in pixels and scale; the panel is laid out and put at its target at once.
    void Resize(int32_t width, int32_t height, float scale);
    // A screen point over the panel where it is now.
    bool HitTest(mw::core::CPointF point) const;
    // x, current y, width and height in design units.
    mw::graphics::RectF GetRect() const;
    bool IsSliding() const;
    void SetAlwaysDraw(bool always) { m_AlwaysDraw = always; }

    bool IsShown() const { return m_Shown; }
    const Text& GetText() const { return m_Text; }
    float GetCurrentY() const { return m_CurrentY; }
    int32_t GetTargetY() const { return m_Y; }
    float GetCurrentTextY() const { return m_CurrentTextY; }
    // x, target y, width, height of the text box in design units.
    mw::graphics::RectF GetTextRect() const;
    int32_t GetSide() const { return m_Side; }
    const CFader& GetFader() const { return m_Fader; }

private:
    // Runs only with a text and a background.
    void Layout();
    // The y the panel slides to when it leaves.
    float HiddenY() const;
    void Clear();

    bool m_Shown = false;
    bool m_AlwaysDraw = false;
    // The background is tiled as a nine-patch instead of drawn as one frame.
    bool m_NinePatch = false;
    // The panel in design units; m_Y is the target y.
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextX = 0;
    int32_t m_TextY = 0;
    int32_t m_TextWidth = 0;
    int32_t m_TextHeight = 0;
    CMarginedFont m_Font;
    // Slide speed: sin(remaining / distance) x distance / divisor, held
    // between the minimum and the maximum (design units per ms).
    float m_SpeedDivisor = 200.0f;
    float m_MinSpeed = 0.1f;
    float m_MaxSpeed = 0.3f;
    int32_t m_FadeOutMs = 150;
    int32_t m_FadeInMs = 400;
    float m_CurrentY = 0.0f;
    float m_CurrentTextY = 0.0f;
    // The distance at the start of the slide.
    float m_SlideDistance = 0.0f;
    Text m_Text;
    CFader m_Fader;
    // Drawn while the old text fades out.
    Text m_PreviousText;
    // Not owned.
    mw::graphics::CSurface* m_Background = nullptr;
    int32_t m_Side = SideTop;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Stored negated: the hidden side-1 panel's top is at 1080 + this.
    float m_BottomOffset = 0.0f;
};

} // namespace game
