#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "game/story/DialogueBase.h"

namespace game
{

// A conversation of the hero with one other character on the scene of its
// block (custom block "dialogue"). Both speakers are video objects of the
// scene: the speaker is lit and plays its talk video and voice, the listener
// stays grey in its idle video, and the line shows in a speech bubble whose
// arrow points at the speaker. Lines and layout come from the `dialogue`
// element of "properties/dialogue.xml" whose `id` is the block's `unique_id`.
//
// Each line lights its speaker up (700 ms), is said (the longer of its voice
// and wait_koeff ms a character; a click cuts it short) and dims (700 ms);
// lines of one speaker in a row go on without dimming. After the last line
// the dialogue closes (700 ms) and completes its block.
class CDialogue : public CDialogueBase
{
public:
    static constexpr int32_t kPhaseMs = 700;
    static constexpr int32_t kVoiceFadeMs = 300;
    // The bubble's text inset on every side.
    static constexpr int32_t kTextInset = 30;
    static constexpr int32_t kArrowGap = 44;
    static constexpr int32_t kBubbleRaise = 45;

    enum EPhase : int32_t
    {
        PhaseLightUp = 0,
        PhaseDim = 1,
        PhaseSpeaking = 2,
        PhaseClosing = 3,
    };

    struct SNode
    {
        bool isHero = false;
        std::u16string text;
        mw::core::CFixedString88 video;
        mw::core::CFixedString88 sound;
    };

    void Init() override;
    void Skip() override;

    void Update(int32_t elapsedMs) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseClick(mw::core::CPointF point) override;

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetTimer() const { return m_Timer; }
    int32_t GetAlpha() const { return m_Alpha; }
    float GetFade() const { return m_Fade; }
    int32_t GetLineDuration() const { return m_LineDuration; }
    const SNode& GetCurrentNode() const { return m_Current; }
    size_t GetQueuedNodeCount() const { return m_Nodes.size(); }
    // The lines said so far, counted from 1.
    int32_t GetLineNumber() const { return m_LineNumber; }
    float GetTextHeight() const { return m_TextHeight; }
    float GetShownHeight() const { return m_ShownHeight; }
    int32_t GetBubbleWidth() const { return m_BubbleWidth; }
    size_t GetVideoCount() const { return m_Videos.size(); }
    int GetVoiceHandle() const { return m_VoiceHandle; }

    // The bubble's height for a text: its wrapped lines at the font's line
    // step, plus the inset. A word wider than the text width takes a line of
    // its own. 0 lines' worth without a font.
    static float MeasureText(const mw::graphics::CFont* font, std::u16string_view text, int32_t bubbleWidth);

private:
    struct SVideo
    {
        qe::CVideoObject* object = nullptr;
        mw::core::CFixedString88 id;
    };

    void AddVideo(const mw::core::CFixedString& id);
    qe::CVideoObject* FindVideo(const mw::core::CFixedString& id) const;
    void NextNode();
    void SetPhase(int32_t phase);
    void StepPhase(int32_t elapsedMs);
    void RenderBubble(mw::graphics::CRenderer& renderer);
    void DrawVideo(mw::graphics::CRenderer& renderer, const mw::core::CFixedString& id);

    std::vector<SVideo> m_Videos;
    int32_t m_WaitKoeff = 0;
    mw::core::CFixedString88 m_HeroIdle;
    mw::core::CFixedString88 m_HeroTalk;
    mw::core::CFixedString88 m_CharacterIdle;
    mw::core::CFixedString88 m_CharacterTalk;
    int32_t m_HeroDirection = 0;
    int32_t m_CharacterDirection = 0;
    std::deque<SNode> m_Nodes;
    bool m_HasText = false;
    int32_t m_Alpha = 0;
    float m_Fade = 0.0f;
    int32_t m_Timer = -1;
    SNode m_Current;
    int32_t m_Phase = PhaseLightUp;
    int32_t m_LineDuration = 0;
    int m_VoiceHandle = 0;
    int32_t m_LineNumber = 0;
    int32_t m_HeroX = 0;
    int32_t m_HeroY = 0;
    int32_t m_CharacterX = 0;
    int32_t m_CharacterY = 0;
    // Not owned.
    mw::graphics::CSurface* m_Bubble = nullptr;
    mw::graphics::CSurface* m_Arrow = nullptr;
    mw::graphics::CFont* m_Font = nullptr;
    float m_TextHeight = 0.0f;
    float m_ShownHeight = 0.0f;
    int32_t m_BubbleWidth = 0;
    float m_ScreenScale = 1.0f;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_SceneOffset = 0.0f;
    float m_FadeSoundKoeff = 1.0f;
};

} // namespace game
