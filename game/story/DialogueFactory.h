#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "game/hud/IntRect.h"
#include "game/story/DialogueBase.h"

namespace game
{

// The hero's reply choices (custom block "dialogue_factory"). Its block
// names the `dialogue_factory` element of "properties/dialogue.xml" by
// `unique_id`; the element holds `reply` elements (`id`, `sound`, `str_id`)
// and a closing one whose `id` is "finish" (`str_id`, `reaction_id`, `pos`,
// `video_iddle`, `video_say`, `wait_koeff`, `reaction_sound`, `sound`).
//
// The replies show as a column of boxes once the player clicks the block's
// `click_area` (at once without one). A reply plays its voice and ends the
// block; "finish" plays its voice and the character answers with its
// reaction in a speech bubble at `pos`, playing its talk video, until the
// reaction has been said or a click cuts it short. Either way the chosen id
// is fired as the game event "dialogue_reply" (subject the unique id,
// target the reply id), which an event listener of the script waits for,
// and the block completes.
class CDialogueFactory : public CDialogueBase
{
public:
    static constexpr size_t kMaxReplies = 4;
    static constexpr int32_t kBoxPadding = 24;
    static constexpr int32_t kBoxGap = 12;
    static constexpr int32_t kBottomMargin = 60;
    static constexpr int32_t kMinBoxWidth = 640;
    static constexpr const char* kFinishId = "finish";

    enum EState : int32_t
    {
        // Until the click area is clicked.
        StateWaiting = 0,
        StateChoosing = 1,
        // The character answers "finish".
        StateReaction = 2,
    };

    struct SReply
    {
        mw::core::CFixedString88 id;
        mw::core::CFixedString88 sound;
        std::u16string text;
        // Design units (1920 x 1080), centred on the screen.
        CIntRect box;
    };

    CDialogueFactory();

    void Init() override;
    void Skip() override;
    void Update(int32_t elapsedMs) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseClick(mw::core::CPointF point) override;

    int32_t GetState() const { return m_State; }
    // The replies, "finish" last.
    const std::vector<SReply>& GetReplies() const { return m_Replies; }
    // A reply's box on the screen, in pixels.
    CIntRect GetScreenBox(size_t index) const;
    // The chosen reply's id; empty until one is chosen.
    const mw::core::CFixedString88& GetChosen() const { return m_Chosen; }
    int32_t GetReactionDuration() const { return m_ReactionMs; }
    int32_t GetReactionTimer() const { return m_Timer; }
    const std::u16string& GetReactionText() const { return m_ReactionText; }

private:
    void OpenReplies();
    void Layout();
    void Choose(size_t index);
    void Conclude();
    int32_t VoiceLength(const mw::core::CFixedString& sound, int handle) const;

    std::vector<SReply> m_Replies;
    int32_t m_State = StateWaiting;
    mw::core::CFixedString88 m_Chosen;
    // Not owned.
    qe::CSceneObject* m_ClickArea = nullptr;
    qe::CVideoObject* m_IdleVideo = nullptr;
    qe::CVideoObject* m_SayVideo = nullptr;
    mw::graphics::CFont* m_Font = nullptr;
    mw::graphics::CSurface* m_Window = nullptr;
    mw::graphics::CSurface* m_Bubble = nullptr;
    mw::graphics::CSurface* m_Arrow = nullptr;
    // The closing reply's reaction.
    std::u16string m_ReactionText;
    mw::core::CFixedString88 m_ReactionSound;
    int32_t m_WaitKoeff = 0;
    int32_t m_PosX = 0;
    int32_t m_PosY = 0;
    int32_t m_ReactionMs = 0;
    int32_t m_Timer = 0;
    int m_VoiceHandle = 0;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
