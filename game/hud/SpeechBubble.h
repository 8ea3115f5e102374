#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/IntRect.h"
#include "game/hud/SlidingTextPanel.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
class CSurface;
}

namespace game
{

class CSceneViewManager;

// A timed speech bubble whose arrow points at a spot of the top scene: it
// lies left of the spot (direction 0) or right of it, and lasts 50 ms a
// character or the minimum time given, whichever is longer.
class CSpeechBubble
{
public:
    static constexpr int32_t kTextCapacity = 512;
    static constexpr int32_t kMsPerCharacter = 50;

    // The manager (not owned) whose top view maps the anchor to the screen.
    void Init(CSceneViewManager* manager);
    // The declared surfaces of the names (none when unknown): the body, tiled
    // as a nine-patch, and the arrow.
    void SetSurfaces(const char* bodyName, const char* arrowName);
    // The font of the name (none when unknown) and the text's margins in the body.
    void SetFont(const char* fontName, int32_t left, int32_t right, int32_t top, int32_t bottom);
    // The anchor is a point of the top scene. A text longer than the capacity is cut.
    void Show(std::u16string_view text, int32_t anchorX, int32_t anchorY, int32_t direction, int32_t minimumMs);
    // Ends the bubble at once.
    void Hide();
    // The age grows until it reaches the duration; the next update ends the bubble.
    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    // Screen size in pixels and scale; the bubble is laid out again.
    void Resize(int32_t width, int32_t height, float scale);
    // A screen point over the bubble while it has a text.
    bool HitTest(mw::core::CPointF point) const;

    bool IsShown() const { return m_Age >= 0; }
    // Milliseconds; -1 when no bubble is shown.
    int32_t GetAge() const { return m_Age; }
    int32_t GetDuration() const { return m_DurationMs; }
    const mw::core::CFixedStringW<kTextCapacity>& GetText() const { return m_Text; }
    // Design units.
    const CIntRect& GetBubbleRect() const { return m_BubbleRect; }
    const CIntRect& GetTextRect() const { return m_TextRect; }
    // Screen pixels.
    const CIntRect& GetArrowRect() const { return m_ArrowRect; }

private:
    // Runs only with both surfaces and the manager.
    void Layout();

    mw::core::CFixedStringW<kTextCapacity> m_Text;
    CIntRect m_BubbleRect;
    CIntRect m_TextRect;
    CIntRect m_ArrowRect;
    // A point of the top scene.
    int32_t m_AnchorX = 0;
    int32_t m_AnchorY = 0;
    CMarginedFont m_Font;
    // None owned.
    CSceneViewManager* m_Manager = nullptr;
    mw::graphics::CSurface* m_Body = nullptr;
    mw::graphics::CSurface* m_Arrow = nullptr;
    // 0: the bubble lies left of the anchor; any other: right of it.
    int32_t m_Direction = 1;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    int32_t m_Age = -1;
    int32_t m_DurationMs = 0;
};

} // namespace game
