/*
 * Plays a conversation line by line: the speakers, videos and lines are read from the settings,
 * then a small state machine driven by Update runs them. Init queues the lines and calls NextNode,
 * which takes the front line, works out its duration and bubble height, and enters light-up or
 * speaking. StepPhase advances the shared timer and derives the fade and alpha that Render uses.
 * When a phase ends it picks the next phase or line, and an empty queue leads to closing and then
 * to Finish. Time stands still and nothing is drawn while the block's scene is not on top.
 */
#include "game/story/Dialogue.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/hud/TextLine.h"
#include "game/minigames/MinigameKit.h"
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

constexpr const char* kFontName = "font20_replica";
constexpr const char* kBubbleName = "windows_bubblehelp";
constexpr const char* kArrowName = "windows_bubblehelp_arrow";
// Brightness of a grey speaker. Render fades the lit speaker as fade * 155 + 100, so the fade
// starts and ends at this same level without a jump.
constexpr int16_t kGrey = 100;
constexpr uint32_t kTextFlags =
    mw::graphics::TextAlignCenter | mw::graphics::TextAlignMiddle | mw::graphics::TextWordWrap;

void ReadVideoId(const CSettingsGroup& group, const char* key, CFixedString88& id)
{
    ReadName(ValueOf(group, key), id);
}

int32_t Direction(const CSettingsGroup& group)
{
    return ValueOf(group, "direction") == "left" ? 0 : 1;
}

// The speaker's anchor: x in scene units, y in design units.
void ReadAnchor(const CSettingsGroup& group, int32_t& x, int32_t& y)
{
    const CPointI pos = ReadIntPair(ValueOf(group, "pos"));
    x = pos.x;
    y = pos.y;
}

mw::graphics::CColor Grey(int32_t level, int32_t alpha)
{
    return {int16_t(level), int16_t(level), int16_t(level), int16_t(alpha)};
}

} // namespace

void CDialogue::Init()
{
    // Read before NextNode below, because a dialogue without lines calls ShowHud at once and that
    // obeys m_HideGui.
    const char* hideGui = GetArgumentList().GetTextByKey("hide_gui");
    m_HideGui = hideGui && ReadTrue(hideGui);
    const CSettingsGroup* element = FindOwnSettings("dialogue", "id");
    // FindOwnSettings has already completed the block when it returns null, so m_Active just stays
    // false.
    if (!element)
        return;
    m_ScreenScale = float(m_ScreenHeight) / 1080.0f;

    const CSettingsGroup& settings = element->GetChild(CFixedString88("settings"));
    m_WaitKoeff = ReadInt(ValueOf(settings, "wait_koeff"));
    // Kept within 0 to 1, so a dialogue can lower the volumes or leave them, but not raise them.
    m_FadeSoundKoeff = std::clamp(ReadFloat(ValueOf(settings, "fade_sound_koeff")), 0.0f, 1.0f);
    const CSettingsGroup& hero = settings.GetChild(CFixedString88("hero"));
    const CSettingsGroup& character = settings.GetChild(CFixedString88("character"));
    ReadVideoId(hero, "iddle_video", m_HeroIdle);
    ReadVideoId(hero, "default_talk_video", m_HeroTalk);
    ReadVideoId(character, "iddle_video", m_CharacterIdle);
    ReadVideoId(character, "default_talk_video", m_CharacterTalk);
    m_HeroDirection = Direction(hero);
    m_CharacterDirection = Direction(character);
    ReadAnchor(hero, m_HeroX, m_HeroY);
    ReadAnchor(character, m_CharacterX, m_CharacterY);

    // These four go in without a duplicate check. An id whose object is missing is kept with a
    // null pointer, which DrawVideo passes over.
    for (const CFixedString88* id : {&m_HeroIdle, &m_HeroTalk, &m_CharacterIdle, &m_CharacterTalk})
    {
        qe::CScene* scene = GetScene();
        m_Videos.push_back({scene ? scene->GetVideoObject(*id) : nullptr, *id});
    }
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    for (const auto& node : element->GetChild(CFixedString88("nodes")).GetChildren())
    {
        SNode line;
        // Any value other than "hero" makes it the character's line.
        line.isHero = ValueOf(*node, "char") == "hero";
        if (const char16_t* text = strings.GetString(ReadInt(ValueOf(*node, "string"))))
            line.text = text;
        ReadName(ValueOf(*node, "video"), line.video);
        // The fallback depends on the speaker, so isHero has to be set before this.
        if (line.video.IsEmpty())
            line.video = line.isHero ? m_HeroTalk : m_CharacterTalk;
        ReadName(ValueOf(*node, "sound"), line.sound);
        AddVideo(line.video);
        m_Nodes.push_back(std::move(line));
    }

    mw::graphics::CTextureManager& textures = mw::graphics::CTextureManager::GetInstance();
    m_Bubble = textures.GetSurface(kBubbleName);
    m_Arrow = textures.GetSurface(kArrowName);
    m_Active = true;
    m_HasText = false;
    const int32_t arrowWidth = m_Arrow ? m_Arrow->GetWidth() : 0;
    // The bubble fills the space between the speakers less one arrow width at each end: anchors at
    // 400 and 1500 with an arrow 60 wide give 1100 - 120 = 980. Speakers standing close together
    // can make it negative; MeasureText and RenderBubble each clamp it.
    m_BubbleWidth = std::abs(m_HeroX - m_CharacterX) - 2 * arrowWidth;
    m_Font = mw::core::CFontManager::GetInstance().FindFont(kFontName);
    if (m_Context.hud)
        m_Context.hud->GetDescriptionLine().Hide();
    if (IsOnTop())
    {
        // Comes before NextNode: if there are no lines, NextNode starts the closing and ShowHud
        // must have the last word on volumes and HUD.
        Duck(m_FadeSoundKoeff);
        HideHud();
    }
    // Needs the queue, font, bubble width and wait factor set above, since the first line is
    // measured and timed right here.
    NextNode();
    Resize(m_ScreenWidth, m_ScreenHeight, m_ScreenScale);
}

// Registers a video once per id. FindVideo returns null both for an unknown id and for a known one
// without an object, so the loop over the ids is still needed to keep the second kind from being
// added again for each line.
void CDialogue::AddVideo(const mw::core::CFixedString& id)
{
    if (FindVideo(id))
        return;
    for (const SVideo& video : m_Videos)
        if (video.id.Equals(id))
            return;
    qe::CScene* scene = GetScene();
    SVideo video;
    video.object = scene ? scene->GetVideoObject(id) : nullptr;
    video.id.AssignN(static_cast<const char*>(id.RawChars()), id.Length());
    m_Videos.push_back(video);
}

qe::CVideoObject* CDialogue::FindVideo(const mw::core::CFixedString& id) const
{
    for (const SVideo& video : m_Videos)
        if (video.id.Equals(id))
            return video.object;
    return nullptr;
}

// Ends the dialogue at once from whatever phase it is in; StepPhase also comes here when the
// closing fade has run out.
void CDialogue::Skip()
{
    Finish();
}

// Moves on to the next queued line, or to closing when none is left. The old line's voice is faded
// out here and not when its speaking phase ends, so it may sound on through the dimming.
void CDialogue::NextNode()
{
    mw::sound::CAudioManager& audio = Audio();
    if (m_VoiceHandle)
    {
        audio.StopSound(m_VoiceHandle, float(kVoiceFadeMs));
        m_VoiceHandle = 0;
    }
    if (m_Nodes.empty())
    {
        // m_Current is left alone, so the last line's bubble is what fades out. The HUD and the
        // volumes return as the fade starts, not when it ends.
        m_Timer = 0;
        m_Phase = PhaseClosing;
        m_Alpha = 255;
        m_Fade = 1.0f;
        ShowHud();
        return;
    }
    // Both are taken before m_Current is overwritten; they decide below whether the speaker
    // changes.
    const bool wasShown = m_HasText;
    const bool wasHero = m_Current.isHero;
    m_Current = std::move(m_Nodes.front());
    m_Nodes.pop_front();
    ++m_LineNumber;

    // The voice's length is known once it has played: a silent start tells it.
    int32_t voiceMs = 0;
    if (!m_Current.sound.IsEmpty())
    {
        // This start is only for measuring and is stopped at once; the audible one comes from
        // SetPhase when speaking begins, after any light-up.
        if (const int probe = audio.Play(m_Current.sound, mw::sound::kKeepF, 0.0f))
        {
            audio.StopSound(probe, 0.0f);
            const double length = audio.GetTypeLength(m_Current.sound);
            // The cap of 1e9 keeps the conversion within int32_t, and an unknown length counts as
            // 0, which leaves the timing to the text.
            voiceMs = length > 0 ? int32_t(std::min(length, 1e9)) : 0;
        }
    }
    // Computed in 64 bits so that a large factor or a long text can't overflow. With a factor of
    // 50, 40 characters give 2000 ms; a voice of 3500 ms then wins and the line lasts 3500. A
    // negative factor ends up as 0 at the least.
    const int64_t textMs = int64_t(m_WaitKoeff) * int64_t(m_Current.text.size());
    m_LineDuration = int32_t(std::clamp<int64_t>(std::max<int64_t>(voiceMs, textMs), 0, INT32_MAX));
    m_TextHeight = MeasureText(m_Font, m_Current.text, m_BubbleWidth);

    mw::core::CLog::GetInstance().Print("game", 1, "dialogue line %d %s", int(m_LineNumber),
                                        m_Current.isHero ? "hero" : "character");
    // The same speaker is already fully lit, so the line starts speaking directly. The first line
    // and a change of speaker go through light-up.
    if (wasShown && wasHero == m_Current.isHero)
        SetPhase(PhaseSpeaking);
    else
    {
        m_Phase = PhaseLightUp;
        m_Timer = 0;
        m_Alpha = 0;
        m_Fade = 0.0f;
    }
    m_HasText = true;
}

// Enters a phase from its beginning with the timer at 0. Speaking leaves alpha and fade alone,
// because StepPhase sets them to full on its next run.
void CDialogue::SetPhase(int32_t phase)
{
    m_Timer = 0;
    m_Phase = phase;
    switch (phase)
    {
    case PhaseSpeaking:
        // The talk video is restarted together with the voice so that both begin at the same
        // moment.
        if (qe::CVideoObject* video = FindVideo(m_Current.video))
            video->Restart();
        m_VoiceHandle = m_Current.sound.IsEmpty() ? 0 : Audio().Play(m_Current.sound);
        break;
    case PhaseDim:
    case PhaseClosing:
        m_Alpha = 255;
        m_Fade = 1.0f;
        break;
    default:
        m_Alpha = 0;
        m_Fade = 0.0f;
        break;
    }
}

void CDialogue::Update(int32_t elapsedMs)
{
    if (!m_Active || !IsOnTop())
        return;
    StepPhase(std::max(0, elapsedMs));
    // StepPhase may have finished the dialogue.
    if (!m_Active)
        return;
    // The bubble closes half of the remaining gap per update, whatever the elapsed time, and snaps
    // once less than a unit is left: a gap of 40 goes 20, 10, 5, 2.5, 1.25 and then 0. The snap
    // makes the two heights exactly equal, which RenderBubble waits for before it draws text.
    if (m_ShownHeight != m_TextHeight)
    {
        m_ShownHeight += (m_TextHeight - m_ShownHeight) * 0.5f;
        if (std::fabs(m_TextHeight - m_ShownHeight) < 1.0f)
            m_ShownHeight = m_TextHeight;
    }
}

// The end is tested before the elapsed time is added, so a phase ends on the update after its
// timer has reached the limit and its last frame is still shown. Halfway through light-up, at 350
// of 700 ms, the fade is 0.5 and alpha 127.
void CDialogue::StepPhase(int32_t elapsedMs)
{
    if (m_Timer == -1)
        return;
    float f = 1.0f;
    bool ended = false;
    switch (m_Phase)
    {
    case PhaseLightUp:
        ended = m_Timer >= kPhaseMs;
        f = ended ? 1.0f : float(m_Timer) / float(kPhaseMs);
        break;
    case PhaseSpeaking:
        ended = m_Timer >= m_LineDuration;
        break;
    // Dimming and closing both run from 1 down to 0.
    default:
        ended = m_Timer >= kPhaseMs;
        f = ended ? 0.0f : 1.0f - float(m_Timer) / float(kPhaseMs);
        break;
    }
    f = std::clamp(f, 0.0f, 1.0f);
    m_Fade = f;
    m_Alpha = int32_t(f * 255.0f);
    if (!ended)
    {
        m_Timer = int32_t(std::min<int64_t>(int64_t(m_Timer) + elapsedMs, INT32_MAX));
        return;
    }
    // Marks the timer as spent. NextNode and SetPhase set it back to 0; after Skip it stays at -1
    // and the guard at the top stops further steps.
    m_Timer = -1;
    switch (m_Phase)
    {
    case PhaseLightUp:
        SetPhase(PhaseSpeaking);
        break;
    case PhaseDim:
        NextNode();
        break;
    case PhaseSpeaking:
        // Looks at the next line without taking it: dimming is left out when the same speaker goes
        // on. After the last line the speaker dims first, and NextNode then finds the queue empty.
        if (!m_Nodes.empty() && m_Nodes.front().isHero == m_Current.isHero)
            NextNode();
        else
            SetPhase(PhaseDim);
        break;
    default:
        Skip();
        break;
    }
}

void CDialogue::DrawVideo(mw::graphics::CRenderer& renderer, const mw::core::CFixedString& id)
{
    if (qe::CVideoObject* video = FindVideo(id))
        video->Draw(renderer);
}

// Draws the grey listener, then the speaker, then the bubble over both. State, colour and
// transform pushes must stay paired, or the changes would leak into whatever is drawn next.
void CDialogue::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Active || !IsOnTop())
        return;
    renderer.PushState();
    if (m_Context.window)
    {
        // The top view's own mapping, so that the videos cover the scene's
        // objects whatever the view's fit (letterboxed, panned).
        const qe::CSceneView& view = m_Context.window->GetSceneViewManager().GetTopView();
        const mw::core::CPointF origin = view.SceneToScreen(0.0f, 0.0f);
        const mw::core::CPointF scale = view.GetScale();
        // The translation comes first, so that the scale works about the scene's origin and not
        // about the screen's corner.
        renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(origin.x, origin.y));
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(scale.x, scale.y));
    }
    else
    {
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_ScreenScale, m_ScreenScale));
        renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(-m_SceneOffset, 0.0f));
    }
    renderer.PushColor();
    const bool hero = m_Current.isHero;
    if (m_Phase == PhaseClosing)
    {
        // Both speakers are idle and grey by now and fade out together with the bubble.
        renderer.SetColor(Grey(kGrey, m_Alpha));
        DrawVideo(renderer, m_CharacterIdle);
        DrawVideo(renderer, m_HeroIdle);
    }
    else
    {
        renderer.SetColor(Grey(kGrey, 255));
        DrawVideo(renderer, hero ? m_CharacterIdle : m_HeroIdle);
    }
    renderer.PopColor();
    // Until the line is spoken the speaker shows the idle video, only brighter: a fade of 0.5
    // gives a level of 177. The talk video takes over in the speaking phase.
    if (m_Phase == PhaseLightUp || m_Phase == PhaseDim)
    {
        renderer.PushColor();
        renderer.SetColor(Grey(int32_t(m_Fade * 155.0f + 100.0f), 255));
        DrawVideo(renderer, hero ? m_HeroIdle : m_CharacterIdle);
        renderer.PopColor();
    }
    else if (m_Phase == PhaseSpeaking)
        DrawVideo(renderer, m_Current.video);
    if (m_Phase == PhaseClosing)
    {
        renderer.PushColor();
        // RenderBubble takes its colour from the renderer, so this alpha reaches the frame, the
        // arrow and the text.
        renderer.SetColor(Grey(255, m_Alpha));
        RenderBubble(renderer);
        renderer.PopColor();
    }
    else
        RenderBubble(renderer);
    renderer.PopState();
}

void CDialogue::RenderBubble(mw::graphics::CRenderer& renderer)
{
    if (!m_HasText || !m_Bubble || !m_Arrow)
        return;
    const bool hero = m_Current.isHero;
    // True when the speaker stands on the left. The two comparisons are exact opposites, so even
    // with equal anchors the hero and the character get different sides.
    const bool left = hero ? m_HeroX < m_CharacterX : m_HeroX >= m_CharacterX;
    const int32_t speakerX = hero ? m_HeroX : m_CharacterX;
    const int32_t speakerY = hero ? m_HeroY : m_CharacterY;
    const float arrowWidth = float(m_Arrow->GetWidth());
    const float arrowHeight = float(m_Arrow->GetHeight());
    // With anchors at 400 and 1500 and an arrow 60 wide, the arrow starts at 444 for the left
    // speaker and at 1500 - 60 - 44 = 1396 for the right one.
    const float arrowX = left ? float(speakerX + kArrowGap) : float(speakerX) - arrowWidth - float(kArrowGap);
    const float arrowY = float(speakerY);
    const mw::graphics::CColor colour = renderer.GetColor();

    const float x = float(std::min(m_HeroX, m_CharacterX)) + arrowWidth;
    // The top hangs on the higher of the two anchors and doesn't depend on the speaker, so the
    // bubble keeps its place between lines and grows downwards.
    const float y = float(std::min(m_HeroY, m_CharacterY) - kBubbleRaise);
    const float width = float(std::max(m_BubbleWidth, 0));
    const float height = float(int32_t(std::max(m_ShownHeight, float(m_Bubble->GetHeight()))));
    mw::graphics::DrawNinePatchFrame(renderer, m_Bubble, {x, y, width, height}, 0, colour);

    renderer.PushTransform();
    // Flipped about its own centre, so the mirrored arrow covers the same rectangle.
    if (left)
        renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(-1.0f, 1.0f, arrowX + arrowWidth / 2.0f, arrowY));
    mw::graphics::DrawSurfaceFrame(renderer, m_Arrow, {arrowX, arrowY, arrowWidth, arrowHeight}, 0, colour);
    renderer.PopTransform();

    // While the height is still settling the frame is drawn empty, so that text doesn't spill out
    // of it.
    if (m_ShownHeight != m_TextHeight || !m_Font)
        return;
    const int32_t inset = kTextInset;
    // The same inset as in MeasureText; the measured wrapping fits the drawn box only as long as
    // the two agree.
    const mw::graphics::TextBox box{int32_t(x) + inset, int32_t(y) + inset, int32_t(width) - 2 * inset,
                                    int32_t(height) - 2 * inset};
    mw::graphics::DrawTextString(renderer, m_Font, m_Current.text, box, kTextFlags, &colour);
}

// Walks the text word by word, measuring from the start of the line to the end of the current
// word. With room for 100 and letters 10 wide, "aaaa bbbb cccc dd" breaks before "cccc", as 14
// characters need 140, and "cccc dd" fits: 2 lines. An empty text counts as one line.
float CDialogue::MeasureText(const mw::graphics::CFont* font, std::u16string_view text, int32_t bubbleWidth)
{
    if (!font)
        return float(2 * kTextInset);
    // A bubble too narrow for any text still lays words out, one a line.
    const unsigned textWidth = unsigned(std::max(1, bubbleWidth - 2 * kTextInset));
    int32_t lines = 1;
    size_t lineStart = 0;
    size_t wordStart = 0;
    while (wordStart < text.size())
    {
        size_t wordEnd = text.find(u' ', wordStart);
        if (wordEnd == std::u16string_view::npos)
            wordEnd = text.size();
        const bool last = wordEnd >= text.size();
        // The first word of a line is exempt, as breaking before it would only leave an empty
        // line.
        if (wordStart > lineStart && font->GetTextWidth(text.substr(lineStart, wordEnd - lineStart)) > textWidth)
        {
            lines += last ? 2 : 1;
            lineStart = wordStart;
        }
        // A word wider than the text width fills its line alone; the next word starts a new one.
        if (wordStart == lineStart && !last && font->GetTextWidth(text.substr(wordStart, wordEnd - wordStart)) > textWidth)
        {
            ++lines;
            lineStart = wordEnd + 1;
        }
        wordStart = wordEnd + 1;
    }
    const int32_t step = font->GetPixHeight() - font->GetPaddingTop() - font->GetPaddingBottom() - font->GetBaseline();
    return float(lines * (step + font->GetLineGap()) + 2 * kTextInset);
}

void CDialogue::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (scale > 0.0f)
        m_ScreenScale = scale;
    if (!m_Context.window)
        return;
    qe::CSceneView& view = m_Context.window->GetSceneViewManager().GetTopView();
    const int32_t halfWidth = view.GetViewWidth() / 2;
    const mw::core::CPointF centre = view.ScreenToScene(float(halfWidth), float(view.GetViewHeight() / 2));
    // A float outside the int32_t range must not be cast, so a wild or non-finite centre is tamed
    // first.
    const float x = std::isfinite(centre.x) ? std::clamp(centre.x, -1e6f, 1e6f) : 0.0f;
    m_SceneOffset = float(int32_t(x)) - float(halfWidth) / m_ScreenScale;
}

// Takes the click in every phase but shortens only speaking; light-up, dimming and closing run
// their full time.
bool CDialogue::OnMouseClick(mw::core::CPointF point)
{
    (void)point;
    if (!m_Active || !IsOnTop())
        return false;
    if (m_Phase == PhaseSpeaking)
    {
        if (m_Context.hud)
            m_Context.hud->GetDescriptionLine().Hide();
        // The line isn't ended here: the next StepPhase finds the timer at its limit and goes the
        // usual way on.
        m_Timer = m_LineDuration;
    }
    return true;
}

} // namespace game
