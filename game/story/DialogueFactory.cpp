/*
 * Offers the hero a list of replies, plays the character's answer to the closing one, and reports
 * the choice as a game event. Init collects the replies and Layout stacks their boxes; a block
 * with a click area waits for a click on it before OpenReplies shows them. A click on a box leads
 * to Choose, which concludes at once for an ordinary reply, or enters the reaction, timed by
 * Update, for the closing one. Every active ending goes through Conclude, which needs m_Chosen set
 * beforehand.
 */
#include "game/story/DialogueFactory.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

using mw::core::CFixedString88;
using mw::core::CSettingsGroup;

constexpr uint32_t kTextFlags =
    mw::graphics::TextAlignCenter | mw::graphics::TextAlignMiddle | mw::graphics::TextWordWrap;
constexpr int32_t kArrowGap = 44;
constexpr int32_t kBubbleWidth = 560;
constexpr int32_t kTextInset = 30;
constexpr float kVoiceFadeMs = 300.0f;
// The replies and the answer are written in dark ink on their light boxes;
// the font itself is white, as the cut scenes' skip text wants it.
constexpr mw::graphics::CColor kInk{0x3a, 0x28, 0x10, 255};

// A string that isn't in the table gives an empty text, so callers needn't check for null.
std::u16string StringOf(const CSettingsGroup& group, const char* key)
{
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(ReadInt(ValueOf(group, key)));
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

CDialogueFactory::CDialogueFactory()
{
    m_Font = mw::core::CFontManager::GetInstance().FindFont("font_24");
    mw::graphics::CTextureManager& textures = mw::graphics::CTextureManager::GetInstance();
    m_Window = textures.GetSurface("windows_window_replica");
    m_Bubble = textures.GetSurface("windows_bubblehelp");
    m_Arrow = textures.GetSurface("windows_bubblehelp_arrow");
}

void CDialogueFactory::Init()
{
    const CSettingsGroup* element = FindOwnSettings("dialogue_factory", "unique_id");
    if (!element)
        return;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    qe::CScene* scene = GetScene();
    CFixedString88 area;
    if (const char* name = arguments.GetTextByKey("click_area"))
        ReadName(name, area);
    // When no object is found m_ClickArea stays unset, and the replies open without waiting for a
    // click.
    if (scene && !area.IsEmpty())
        m_ClickArea = scene->FindObject(area);

    // The closing reply is held back and appended after the loop, so it ends up last wherever it
    // stands in the settings. Skip relies on that when it takes the last reply.
    SReply finish;
    bool hasFinish = false;
    for (const auto& child : element->GetChildren())
    {
        SReply reply;
        // A child without an id is passed over, as its choice couldn't be reported.
        if (!ReadName(ValueOf(*child, "id"), reply.id) || reply.id.IsEmpty())
            continue;
        ReadName(ValueOf(*child, "sound"), reply.sound);
        reply.text = StringOf(*child, "str_id");
        if (ValueOf(*child, "id") != kFinishId)
        {
            // The limit counts ordinary replies only; the closing one is added on top of it.
            if (m_Replies.size() < kMaxReplies)
                m_Replies.push_back(std::move(reply));
            else
                mw::core::CLog::GetInstance().Print("game", 3, "dialogue_factory \"%s\": more than %d replies",
                                                    m_UniqueId.c_str(), int(kMaxReplies));
            continue;
        }
        // Only the first closing reply counts, along with its reaction, position and videos.
        if (hasFinish)
            continue;
        hasFinish = true;
        finish = std::move(reply);
        m_ReactionText = StringOf(*child, "reaction_id");
        ReadName(ValueOf(*child, "reaction_sound"), m_ReactionSound);
        m_WaitKoeff = std::max(0, ReadInt(ValueOf(*child, "wait_koeff")));
        const CPointI pos = ReadIntPair(ValueOf(*child, "pos"));
        m_PosX = pos.x;
        m_PosY = pos.y;
        CFixedString88 video;
        if (scene && ReadName(ValueOf(*child, "video_iddle"), video) && !video.IsEmpty())
            m_IdleVideo = scene->GetVideoObject(video);
        if (scene && ReadName(ValueOf(*child, "video_say"), video) && !video.IsEmpty())
            m_SayVideo = scene->GetVideoObject(video);
    }
    if (hasFinish)
        m_Replies.push_back(std::move(finish));
    // Past this point an active block has at least one reply, which Skip needs for taking the last
    // one.
    if (m_Replies.empty())
    {
        mw::core::CLog::GetInstance().Print("game", 3, "Error: dialogue_factory \"%s\" offers no reply",
                                            m_UniqueId.c_str());
        Finish();
        return;
    }
    m_Active = true;
    // The boxes must exist before OpenReplies, which logs their screen positions.
    Layout();
    if (!m_ClickArea && IsOnTop())
        OpenReplies();
}

// Gives all boxes the width of the widest reply, in design units of 1920 by 1080. Text counts for
// at most 1700, and without a font the minimum width and a line height of 24 are used.
void CDialogueFactory::Layout()
{
    int32_t width = kMinBoxWidth;
    const int32_t lineHeight = m_Font ? m_Font->GetLineHeight() : 24;
    for (const SReply& reply : m_Replies)
        if (m_Font)
            width = std::max(width, int32_t(std::min(m_Font->GetTextWidth(reply.text), 1700u)) + 2 * kBoxPadding);
    const int32_t height = lineHeight + 2 * kBoxPadding;
    // Stacked upwards from the bottom margin: three boxes 60 high with gaps of 10 start 210 above
    // it, and the last one ends 10 above it.
    int32_t y = 1080 - kBottomMargin - int32_t(m_Replies.size()) * (height + kBoxGap);
    for (SReply& reply : m_Replies)
    {
        reply.box = {960 - width / 2, y, width, height};
        y += height + kBoxGap;
    }
}

// Used for both drawing and hit testing, so that a click lands on the box the player sees. The
// index must be valid. On a screen 1280 wide at scale 0.5, a box at design x 660 lands at 640 -
// 150 = 490; y is scaled from the top edge.
CIntRect CDialogueFactory::GetScreenBox(size_t index) const
{
    const CIntRect& box = m_Replies[index].box;
    // Design units about the design centre, scaled onto the screen's centre.
    const float left = float(m_ScreenWidth) / 2.0f + float(box.x - 960) * m_Scale;
    return {int32_t(left), int32_t(float(box.y) * m_Scale), int32_t(float(box.width) * m_Scale),
            int32_t(float(box.height) * m_Scale)};
}

void CDialogueFactory::OpenReplies()
{
    m_State = StateChoosing;
    HideHud();
    for (size_t i = 0; i < m_Replies.size(); ++i)
    {
        const CIntRect box = GetScreenBox(i);
        mw::core::CLog::GetInstance().Print("game", 1, "dialogue reply %s %d %d %d %d", m_Replies[i].id.c_str(),
                                            int(box.x), int(box.y), int(box.width), int(box.height));
    }
}

// A length can be asked for once the sound has been started, so a zero handle, meaning nothing
// plays, counts as 0 ms. The cap keeps the cast within int32_t.
int32_t CDialogueFactory::VoiceLength(const mw::core::CFixedString& sound, int handle) const
{
    if (!handle)
        return 0;
    const double length = Audio().GetTypeLength(sound);
    return length > 0 ? int32_t(std::min(length, 1e9)) : 0;
}

void CDialogueFactory::Choose(size_t index)
{
    SReply& reply = m_Replies[index];
    m_Chosen = reply.id;
    mw::core::CLog::GetInstance().Print("game", 1, "dialogue chose %s", m_Chosen.c_str());
    mw::sound::CAudioManager& audio = Audio();
    const int voice = reply.sound.IsEmpty() ? 0 : audio.Play(reply.sound);
    if (!m_Chosen.Equals(CFixedString88(kFinishId)))
    {
        // An ordinary reply has no reaction. Its voice handle isn't stored in m_VoiceHandle, so
        // Conclude doesn't fade that voice out.
        Conclude();
        return;
    }
    // The hero's last word, then the character's answer.
    const int32_t replyMs = VoiceLength(reply.sound, voice);
    if (voice)
        audio.StopSound(voice, kVoiceFadeMs);
    m_VoiceHandle = m_ReactionSound.IsEmpty() ? 0 : audio.Play(m_ReactionSound);
    const int64_t textMs = int64_t(m_WaitKoeff) * int64_t(m_ReactionText.size());
    // The longest of the three decides: a reply of 1200 ms, an answer of 3000 ms and 80 characters
    // at 50 ms each give 4000. The 64-bit sum is capped before it is narrowed.
    m_ReactionMs = int32_t(std::min<int64_t>(
        std::max<int64_t>({int64_t(VoiceLength(m_ReactionSound, m_VoiceHandle)), textMs, int64_t(replyMs)}),
        INT32_MAX));
    m_Timer = 0;
    m_State = StateReaction;
    if (m_SayVideo)
        m_SayVideo->Restart();
}

// The event carries the block's id and the chosen reply, and is fired before Finish completes the
// block. The HUD and the volumes are restored in between.
void CDialogueFactory::Conclude()
{
    if (m_VoiceHandle)
    {
        Audio().StopSound(m_VoiceHandle, kVoiceFadeMs);
        m_VoiceHandle = 0;
    }
    CGameEvent event(GameEventDialogueReply);
    event.SetName(0, m_UniqueId);
    event.SetTargetName(m_Chosen);
    CEventDispatcher::GetInstance().Fire(event);
    ShowHud();
    Finish();
}

void CDialogueFactory::Skip()
{
    // Skipped, the hero takes the closing reply, so that the script goes on as after it.
    if (!m_Active)
    {
        Complete();
        return;
    }
    // A reply already chosen is kept, so skipping during the reaction doesn't change the answer.
    if (m_Chosen.IsEmpty())
        m_Chosen = m_Replies.back().id;
    Conclude();
}

void CDialogueFactory::Update(int32_t elapsedMs)
{
    if (!m_Active || !IsOnTop() || m_State != StateReaction)
        return;
    // Tested before the time is added, so the reaction ends on the update after its limit is
    // reached. With nothing to say or hear it ends on the first update.
    if (m_Timer >= m_ReactionMs)
    {
        Conclude();
        return;
    }
    m_Timer = int32_t(std::min<int64_t>(int64_t(m_Timer) + std::max(0, elapsedMs), INT32_MAX));
}

void CDialogueFactory::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Active || !IsOnTop() || m_State == StateWaiting)
        return;
    renderer.PushState();
    if (m_State == StateChoosing)
    {
        for (size_t i = 0; i < m_Replies.size(); ++i)
        {
            const CIntRect box = GetScreenBox(i);
            const mw::graphics::RectF rect{float(box.x), float(box.y), float(box.width), float(box.height)};
            // Drawn before the scale is pushed, because the rectangle is already in screen pixels.
            if (m_Window)
                mw::graphics::DrawNinePatchFrame(renderer, m_Window, rect, 0, mw::graphics::kColorWhite);
            renderer.PushTransform();
            // The text is laid out at design size and scaled about the box's corner, so it wraps
            // alike at every resolution. At scale 0.5, a box 600 wide with a padding of 20 gets
            // text from 10 to 290 of its 300 pixels.
            renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(m_Scale, m_Scale, float(box.x), float(box.y)));
            const CIntRect& design = m_Replies[i].box;
            const mw::graphics::TextBox text{box.x + kBoxPadding, box.y, design.width - 2 * kBoxPadding, design.height};
            mw::graphics::DrawTextString(renderer, m_Font, m_Replies[i].text, text, kTextFlags, &kInk);
            renderer.PopTransform();
        }
        renderer.PopState();
        return;
    }
    // The reaction: the character's talk video and its bubble, in scene units.
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale));
    if (m_SayVideo)
        m_SayVideo->Draw(renderer);
    else if (m_IdleVideo)
        m_IdleVideo->Draw(renderer);
    if (m_Bubble && m_Arrow)
    {
        const float arrowWidth = float(m_Arrow->GetWidth());
        const float arrowHeight = float(m_Arrow->GetHeight());
        const float arrowX = float(m_PosX) - arrowWidth - float(kArrowGap);
        // Bubble and arrow share their right edge, 44 left of the anchor. With the anchor at 1400
        // and an arrow 60 wide, the arrow starts at 1296 and the bubble spans 796 to 1356. Near
        // the left edge the bubble stops at 0 while the arrow keeps its place.
        const float bubbleX = std::max(0.0f, arrowX - float(kBubbleWidth) + arrowWidth);
        const float height = std::max(float(m_Bubble->GetHeight()), 200.0f);
        // The bubble's lower edge sits at the anchor, where the arrow begins, unless the top edge
        // of the screen pushes it down.
        const float bubbleY = std::max(0.0f, float(m_PosY) - height);
        mw::graphics::DrawNinePatchFrame(renderer, m_Bubble, {bubbleX, bubbleY, float(kBubbleWidth), height}, 0,
                                         mw::graphics::kColorWhite);
        mw::graphics::DrawSurfaceFrame(renderer, m_Arrow, {arrowX, float(m_PosY), arrowWidth, arrowHeight}, 0,
                                       mw::graphics::kColorWhite);
        const mw::graphics::TextBox box{int32_t(bubbleX) + kTextInset, int32_t(bubbleY) + kTextInset,
                                        kBubbleWidth - 2 * kTextInset, int32_t(height) - 2 * kTextInset};
        mw::graphics::DrawTextString(renderer, m_Font, m_ReactionText, box, kTextFlags, &kInk);
    }
    renderer.PopState();
}

void CDialogueFactory::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (scale > 0.0f)
        m_Scale = scale;
}

bool CDialogueFactory::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Active || !IsOnTop())
        return false;
    switch (m_State)
    {
    case StateWaiting:
    {
        // A click that misses the area is not taken, so the scene can still use it while the block
        // waits.
        if (!m_ClickArea || !m_Context.window)
            return false;
        // The area is a scene object, so the point is converted from screen to scene units for the
        // test.
        const mw::core::CPointF scene =
            m_Context.window->GetSceneViewManager().GetTopView().ScreenToScene(point.x, point.y);
        if (!m_ClickArea->HitTest(int(scene.x), int(scene.y)))
            return false;
        OpenReplies();
        return true;
    }
    case StateChoosing:
        for (size_t i = 0; i < m_Replies.size(); ++i)
            if (GetScreenBox(i).Contains(int32_t(point.x), int32_t(point.y)))
            {
                Choose(i);
                // Choose may already have finished the block, so the loop must not go on. A click
                // beside the boxes is taken but chooses nothing.
                break;
            }
        return true;
    default:
        // Cuts the reaction short; the next Update concludes, not this click.
        m_Timer = m_ReactionMs;
        return true;
    }
}

} // namespace game
