#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Point.h"
#include "game/hud/SlidingTextPanel.h"
#include "game/hud/SpeechBubble.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

class CSceneViewManager;

// The HUD's one place for short texts: a description panel that slides down
// from the top edge, or a timed speech bubble pointing at a spot of the top
// scene; one of the two at a time.
class CTextLine
{
public:
    // Click rules of a bubble: younger clicks are swallowed, older ones end it.
    static constexpr int32_t kBubbleClickGuardMs = 1000;

    CTextLine();
    virtual ~CTextLine() = default;

    // The string-table text in the panel.
    virtual void SetText(int32_t stringId);
    virtual void SetWideText(const std::u16string& text);
    // The last text given to the panel or the bubble, as shown (cut to the capacity).
    const std::u16string& GetText() const { return m_Text; }
    // The active-area highlight is hidden first; the anchor is a point of the top scene.
    virtual void ShowBubble(int32_t stringId, int32_t anchorX, int32_t anchorY, int32_t direction, int32_t minimumMs);
    virtual void ShowVoiceoverText(const std::u16string& text, int32_t anchorX, int32_t anchorY, int32_t direction,
                                   int32_t minimumMs);
    // A bubble ends at once; the panel slides away.
    virtual void Hide();

    // The bubble maps its anchor through the manager's top view (not owned).
    void Init(CSceneViewManager* manager);
    // Called when a bubble is shown: hides the game window's active-area highlight.
    void SetHighlightHider(std::function<void()> hide) { m_HideHighlight = std::move(hide); }
    // Screen size in pixels and scale (screen height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);

    // Screen points; true when taken.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);

    bool IsBubbleMode() const { return m_BubbleMode; }
    CSlidingTextPanel& GetPanel() { return m_Panel; }
    CSpeechBubble& GetBubble() { return m_Bubble; }

private:
    void KeepText(std::u16string_view text);

    CSpeechBubble m_Bubble;
    CSlidingTextPanel m_Panel;
    bool m_BubbleMode = false;
    std::u16string m_Text;
    std::function<void()> m_HideHighlight;
};

} // namespace game
