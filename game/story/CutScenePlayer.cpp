/*
 * Runs one cut scene at a time as a chain of videos read from the settings document. Play copies
 * the matching cut scene into m_Entries and starts its first video through PlayEntry, which also
 * handles each later switch. Update moves the chain on when a video without choices has run out,
 * or when the short delay after a picked choice has passed; a skip click does so at once. Mouse
 * moves record the hovered choice that a click then takes. Resize has to supply the screen size
 * before the skip area and the choice mapping are right, and Stop brings the shared playing state
 * back to rest.
 */
#include "game/story/CutScenePlayer.h"

#include <climits>
#include <string_view>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "game/hud/HudLog.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameWindow.h"
#include "game/story/SceneMusicManager.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "graphics/TextRender.h"
#include "graphics/Video.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr const char* kSettingsPath = "properties/cutscenes.xml";
constexpr int32_t kSkipTextId = 617;
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;
// The voices that were speaking when a cut scene starts fade out over this.
constexpr float kVoiceStopMs = 500.0f;
// Only the music fades when a cut scene stops; its voice is cut at once.
constexpr float kMusicStopMs = 500.0f;
// A first video is one whose vid_id lies below this.
constexpr int32_t kFirstVideoBound = 32767;

mw::core::CLog& Log() { return mw::core::CLog::GetInstance(); }

void SetCursor(int32_t id) { mw::gui::CCursorManager::GetInstance().SetCursor(id); }

// The height of a line of the font: its glyphs' height and the gap to the
// next line (our fonts bake a gap of 0, which alone would make no area).
int32_t LineStep(const mw::graphics::CFont* font) { return font ? font->GetPixHeight() + font->GetLineGap() : 0; }

} // namespace

CCutScenePlayer::CCutScenePlayer()
{
    mw::core::CFontManager& fonts = mw::core::CFontManager::GetInstance();
    m_SkipFont = fonts.FindFont("font_24");
    m_ChoiceFont = fonts.FindFont("font36");
    // Without the string the text stays empty, which gives a skip area of zero width that no click
    // can hit.
    if (const char16_t* text = mw::core::CStringTable::GetInstance().GetString(kSkipTextId))
        m_SkipText = text;
    m_Document.LoadXml(kSettingsPath);
}

// Does not go through Stop, so neither the window nor the audio manager is touched during
// destruction.
CCutScenePlayer::~CCutScenePlayer()
{
    if (m_Video)
        m_Video->Close();
    m_Subtitles.Clear();
}

// Null until a window is set. Callers then leave the sound out, and the videos still play.
mw::sound::CAudioManager* CCutScenePlayer::Audio() const { return m_Window ? &m_Window->GetAudio() : nullptr; }

void CCutScenePlayer::Play(const mw::core::CFixedString& id)
{
    // Ends the running cut scene first, so that its voice and music handles are released before
    // the entries are overwritten.
    if (m_Playing)
        Stop();
    m_Id.AssignN(static_cast<const char*>(id.RawChars()), id.Length());
    // This comes before the lookup, so the voices fade even when the id turns out to be unknown.
    if (mw::sound::CAudioManager* audio = Audio())
        audio->StopGroup(mw::core::CFixedString88("voice"), kVoiceStopMs);
    const std::string_view wanted(static_cast<const char*>(id.RawChars()), id.Length());
    const mw::core::CSettingsGroup* cutscene = nullptr;
    if (const mw::core::CSettingsGroup* top = m_Document.FirstChild())
        cutscene = top->FindChildByValue(mw::core::CFixedString88("cutscene"), mw::core::CFixedString88("id"), wanted);
    if (!cutscene)
    {
        Log().Print("game", 2, "cut scene %s: no such cut scene in %s", m_Id.c_str(), kSettingsPath);
        return;
    }
    // Paired with Refresh(false) in Stop; Update repeats this call on every frame of the cut
    // scene.
    if (m_Window)
        m_Window->GetBackgroundSounds().Refresh(true);
    const std::string_view trigger = ValueOf(*cutscene, "trigger");
    m_Trigger = trigger == "save" ? TriggerSave : trigger == "load" ? TriggerLoad : TriggerNone;
    ReadEntries(*cutscene);

    int32_t first = -1;
    // Picks the lowest vid_id under the bound, and the earlier entry on a tie. Ids 3, 1 and 40000
    // start with 1; 40000 can only be reached through a next_vid or a choice. With no candidate
    // the index stays -1.
    for (int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[i].vidId < kFirstVideoBound && (first < 0 || m_Entries[i].vidId < m_Entries[first].vidId))
            first = i;
    // Playing from here on, so that an entry that is not there ends it all.
    m_Playing = true;
    m_SkipHover = false;
    m_ChoiceState = ChoiceIdle;
    m_ChoiceTimerMs = 0;
    m_ChosenChoice = -1;
    LogHudLine("cut scene started %s", m_Id.c_str());
    PlayEntry(first);
}

// Fills the fixed array in document order. Surplus videos and choices are counted while reading
// and logged once at the end: nine videos leave seven entries and a report of two.
void CCutScenePlayer::ReadEntries(const mw::core::CSettingsGroup& cutscene)
{
    m_EntryCount = 0;
    int32_t refusedVideos = 0;
    for (const auto& child : cutscene.GetChildren())
    {
        if (std::string_view(static_cast<const char*>(child->GetName().RawChars()), child->GetName().Length()) != "video")
            continue;
        if (m_EntryCount == kMaxVideos)
        {
            ++refusedVideos;
            continue;
        }
        SEntry& entry = m_Entries[m_EntryCount++];
        // The slots are reused between cut scenes, so the old choices and their count must be
        // cleared before new ones are added.
        entry = SEntry();
        entry.vidId = ReadInt(ValueOf(*child, "vid_id"));
        entry.nextVid = ReadInt(ValueOf(*child, "next_vid"));
        entry.path = ValueOf(*child, "path");
        entry.sound = ValueOf(*child, "sound");
        entry.subtitles = ValueOf(*child, "subtitles");
        entry.skippable = ReadTrue(ValueOf(*child, "to_skip"));
        ReadName(ValueOf(*child, "start_music"), entry.startMusic);
        ReadName(ValueOf(*child, "stop_music"), entry.stopMusic);
        int32_t refusedChoices = 0;
        // Each child of a video is taken as a choice, whatever its element name.
        for (const auto& option : child->GetChildren())
        {
            if (entry.choiceCount == kMaxChoices)
            {
                ++refusedChoices;
                continue;
            }
            SChoice& choice = entry.choices[entry.choiceCount++];
            choice.vidId = ReadInt(ValueOf(*option, "vid_id"));
            choice.textId = ReadInt(ValueOf(*option, "text_id"));
            choice.posX = ReadInt(ValueOf(*option, "posx"));
            choice.posY = ReadInt(ValueOf(*option, "posy"));
        }
        if (refusedChoices > 0)
            Log().Print("game", 3, "cut scene %s: video %d has %d choices too many (at most %d); they are refused",
                        m_Id.c_str(), entry.vidId, refusedChoices, kMaxChoices);
    }
    if (refusedVideos > 0)
        Log().Print("game", 3, "cut scene %s: %d videos too many (at most %d); they are refused", m_Id.c_str(),
                    refusedVideos, kMaxVideos);
}

// When two entries share a vid_id, the first in document order is found.
int32_t CCutScenePlayer::FindEntry(int32_t vidId) const
{
    for (int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[i].vidId == vidId)
            return i;
    return -1;
}

void CCutScenePlayer::PlayEntry(int32_t index)
{
    // The common end for a broken chain: a next_vid or choice that names no entry arrives here as
    // -1. Stop does nothing unless m_Playing is set, which is why Play sets it before the first
    // call.
    if (index < 0 || index >= m_EntryCount)
    {
        Log().Print("game", 3, "cut scene %s: no video to play next; the cut scene ends", m_Id.c_str());
        StopAndResumeMusic();
        return;
    }
    const SEntry& entry = m_Entries[index];
    if (m_Video)
        m_Video->Close();
    m_Video.reset(mw::graphics::CreateOpaqueVideo(entry.path.c_str()));
    m_Current = index;
    m_Skippable = entry.skippable;
    m_HasChoices = entry.choiceCount > 0;
    // The areas change with the video, so the pointer has to move before a click can pick one of
    // the new choices.
    m_HoveredChoice = -1;
    m_ChoiceState = m_HasChoices ? ChoicesShown : ChoiceIdle;
    if (m_HasChoices)
        LayoutChoices(index);
    // A video with choices has no end of its own; it repeats until the player picks one, and
    // Update does not test its position.
    m_Video->SetLooping(m_HasChoices);

    if (mw::sound::CAudioManager* audio = Audio())
    {
        if (m_Voice)
            audio->StopSound(m_Voice, 0.0f);
        // The voice repeats endlessly (-1) along with a looping video. A handle of 0 stands for no
        // voice.
        m_Voice = entry.sound.empty()
                      ? 0
                      : audio->Play(mw::core::CFixedString88(entry.sound.c_str()), mw::sound::kKeepF,
                                    mw::sound::kKeepF, mw::sound::kKeep,
                                    m_HasChoices ? -1 : mw::sound::kKeep);
    }

    // Cleared even when the new video names no clip, or the previous video's subtitles would stay
    // on the screen.
    m_Subtitles.Clear();
    if (!entry.subtitles.empty() && m_Subtitles.Load(mw::core::CFixedString88(entry.subtitles.c_str()), true))
    {
        m_Subtitles.SetSize({kDesignWidth, kDesignHeight});
        // The clip is as large as the design space and is placed by its centre, at 960, 540.
        m_Subtitles.SetPosition({kDesignWidth / 2.0f, kDesignHeight / 2.0f});
        m_Subtitles.Seek(0);
        m_Subtitles.Play();
    }
    m_Playing = true;

    if (mw::sound::CAudioManager* audio = Audio())
    {
        if (!entry.startMusic.IsEmpty())
            m_Music = audio->Play(entry.startMusic, mw::sound::kKeepF,
                                  mw::sound::kKeepF, mw::sound::kKeep, -1);
        // Handled after start_music, so in an entry with both the stop comes last. With the handle
        // set to 0, Stop has no music left to fade.
        if (!entry.stopMusic.IsEmpty())
        {
            m_Music = 0;
            audio->StopSoundsOfType(entry.stopMusic, 0.0f);
        }
    }
    LogHudLine("cut scene video %d", entry.vidId);
    LogClickAreas();
}

// At most one kind of area is logged, since a video with choices offers no skip click even when
// its data allows skipping.
void CCutScenePlayer::LogClickAreas() const
{
    if (!m_HasChoices && m_Skippable)
        LogHudLine("cut scene skip %d %d %d %d", int(m_SkipRect.x), int(m_SkipRect.y), int(m_SkipRect.width),
                   int(m_SkipRect.height));
    if (m_HasChoices)
        LogChoices();
}

// Expects an index that PlayEntry has already checked. The areas are in design units, so a new
// screen size does not call for a new layout.
void CCutScenePlayer::LayoutChoices(int32_t index)
{
    const SEntry& entry = m_Entries[index];
    for (int32_t k = 0; k < entry.choiceCount; ++k)
    {
        const SChoice& choice = entry.choices[k];
        const char16_t* text = mw::core::CStringTable::GetInstance().GetString(choice.textId);
        const float w = m_ChoiceFont && text ? float(m_ChoiceFont->GetTextWidth(text)) : 0.0f;
        const float h = float(LineStep(m_ChoiceFont));
        // posX is the centre: at 960 a text 300 wide starts at 810. A missing font or text gives
        // width 0, and Contains is then false for every point.
        m_ChoiceRects[k] = SRect{float(choice.posX) - w / 2.0f, float(choice.posY), w, h};
    }
}

void CCutScenePlayer::LogChoices() const
{
    if (m_Current < 0)
        return;
    // In screen units, where the video shows the choice.
    const float offset = (float(m_ScreenHeight) - kDesignHeight * m_HorizontalScale) * 0.5f;
    for (int32_t k = 0; k < m_Entries[m_Current].choiceCount; ++k)
    {
        const SRect& r = m_ChoiceRects[k];
        LogHudLine("cut scene choice %d %d %d %d %d", k, int(r.x * m_HorizontalScale),
                   int(r.y * m_HorizontalScale + offset), int(r.width * m_HorizontalScale),
                   int(r.height * m_HorizontalScale));
    }
}

mw::core::CPointF CCutScenePlayer::ToDesign(mw::core::CPointF screen) const
{
    // The inverse of Render's transform: the design space fills the screen's
    // width and is centred vertically.
    const float hs = m_HorizontalScale > 0.0f ? m_HorizontalScale : 1.0f;
    // Here the offset is in design units, so the screen height is divided by the scale first. On
    // 960x720 it is (1440 - 1080) / 2 = 180, and the screen point 480, 360 becomes 960, 540.
    const float offset = (float(m_ScreenHeight) / hs - kDesignHeight) * 0.5f;
    return {float(int(screen.x / hs)), float(int(screen.y / hs - offset))};
}

void CCutScenePlayer::Update(int32_t ms)
{
    CMemberCalls::Record("CutScenes.Update");
    if (!m_Playing)
        return;
    if (m_Window)
        m_Window->GetBackgroundSounds().Refresh(true);
    if (m_ChoiceTimerMs > 0)
    {
        // Counts down from 100 after a click; with frames of 16 ms the seventh one brings it to
        // -12 and makes the switch.
        m_ChoiceTimerMs -= ms;
        if (m_ChoiceTimerMs <= 0)
        {
            m_ChoiceTimerMs = 0;
            if (m_ChoiceState == ChoiceTaken)
            {
                m_ChoiceState = ChoiceSwitching;
                SwitchToChoice();
                // The chosen video may not exist, in which case the switch has already ended the
                // cut scene and nothing is left to advance.
                if (!m_Playing)
                    return;
            }
            else if (m_ChoiceState == ChoiceSwitching)
                m_ChoiceState = ChoiceIdle;
        }
    }
    if (m_Video)
        m_Video->Update();
    m_Subtitles.Update();
    // NextVideo is false only when no next video is named. If the named one is missing, PlayEntry
    // has ended the cut scene itself and true comes back, so Stop is not called again. This end
    // does not restart the scene's music, as a skip past the last video does.
    if (m_Video && !m_HasChoices && m_Video->GetPosition() >= m_Video->GetDuration() && !NextVideo())
        Stop();
}

void CCutScenePlayer::SwitchToChoice()
{
    const int32_t chosen = m_ChosenChoice;
    // Cleared before PlayEntry, so the pick cannot carry over to the next video's choices.
    m_ChosenChoice = -1;
    const int32_t next =
        m_Current >= 0 && chosen >= 0 && chosen < m_Entries[m_Current].choiceCount
            ? FindEntry(m_Entries[m_Current].choices[chosen].vidId)
            : -1;
    PlayEntry(next);
}

bool CCutScenePlayer::NextVideo()
{
    if (m_Current < 0 || m_Entries[m_Current].nextVid == 0)
        return false;
    // The next id is looked up before PlayEntry runs, because that call replaces m_Current.
    PlayEntry(FindEntry(m_Entries[m_Current].nextVid));
    return true;
}

void CCutScenePlayer::Stop()
{
    // Makes a repeated call harmless: the sounds are refreshed and the end is logged once per cut
    // scene.
    if (!m_Playing)
        return;
    if (m_Video)
    {
        m_Video->Close();
        m_Video.reset();
    }
    m_Subtitles.Stop();
    m_Subtitles.Clear();
    if (mw::sound::CAudioManager* audio = Audio())
    {
        if (m_Voice)
            audio->StopSound(m_Voice, 0.0f);
        if (m_Music)
            audio->StopSound(m_Music, kMusicStopMs);
    }
    // Reset even without an audio manager, so an old handle is never stopped during a later cut
    // scene.
    m_Voice = 0;
    m_Music = 0;
    m_Playing = false;
    m_Current = -1;
    m_HasChoices = false;
    m_Skippable = false;
    m_ChoiceState = ChoiceIdle;
    m_ChoiceTimerMs = 0;
    m_HoveredChoice = -1;
    m_ChosenChoice = -1;
    if (m_Window)
        m_Window->GetBackgroundSounds().Refresh(false);
    // m_Id and the entries survive the stop; only the playing state is reset.
    LogHudLine("cut scene ended %s", m_Id.c_str());
}

void CCutScenePlayer::StopAndResumeMusic()
{
    Stop();
    if (m_Window)
        m_Window->GetSceneMusic().PlayForScene(true, false);
}

bool CCutScenePlayer::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Playing)
        return false;
    // The skip area is in screen units, so the point is compared as it comes, without ToDesign.
    if (m_SkipRect.Contains(point.x, point.y) && !m_HasChoices && m_Skippable)
    {
        if (mw::sound::CAudioManager* audio = Audio())
            audio->Play(mw::core::CFixedString88("button_press"));
        if (!NextVideo())
            StopAndResumeMusic();
        return true;
    }
    // Takes the choice found by the last mouse move and does not test the click's own point. Once
    // the state is ChoiceTaken, further clicks during the delay change nothing.
    if (m_HasChoices && m_HoveredChoice >= 0 && m_ChoiceState == ChoicesShown)
    {
        SetCursor(kPointerCursor);
        m_ChoiceTimerMs = kChoiceDelayMs;
        m_ChoiceState = ChoiceTaken;
        m_ChosenChoice = m_HoveredChoice;
        LogHudLine("cut scene chose %d", m_ChosenChoice);
    }
    // A click that hits nothing is still consumed, so it does not reach what lies beneath the cut
    // scene.
    return true;
}

bool CCutScenePlayer::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Playing)
        return false;
    if (m_SkipRect.Contains(point.x, point.y) && m_Skippable)
    {
        // The sound and the hand cursor come only on entering the area, not with each move inside
        // it.
        if (!m_SkipHover)
        {
            if (mw::sound::CAudioManager* audio = Audio())
                audio->Play(mw::core::CFixedString88("button_over"));
            SetCursor(kHandCursor);
        }
        m_SkipHover = true;
        return true;
    }
    m_SkipHover = false;
    SetCursor(kPointerCursor);
    if (m_HasChoices && m_Current >= 0)
    {
        // The choice areas are in design units, so the screen point has to be converted first.
        const mw::core::CPointF design = ToDesign(point);
        m_HoveredChoice = -1;
        // The loop runs on after a hit, so where areas overlap the last choice wins.
        for (int32_t k = 0; k < m_Entries[m_Current].choiceCount; ++k)
            if (m_ChoiceRects[k].Contains(design.x, design.y))
                m_HoveredChoice = k;
        // After a pick the plain pointer stays, even over a choice, as no other can be taken then.
        if (m_HoveredChoice >= 0)
            SetCursor(m_ChoiceState == ChoiceTaken ? kPointerCursor : kHandCursor);
    }
    return true;
}

void CCutScenePlayer::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("CutScenes.Render");
    if (!m_Playing)
        return;
    const mw::core::CPointF screen[4] = {{0.0f, 0.0f},
                                         {float(m_ScreenWidth), 0.0f},
                                         {float(m_ScreenWidth), float(m_ScreenHeight)},
                                         {0.0f, float(m_ScreenHeight)}};
    // Blackens the whole screen first, because on a screen taller than 16:9 the video leaves bars
    // above and below.
    renderer.FillQuad(screen, mw::graphics::CColor{0, 0, 0, 255});
    const float hs = m_HorizontalScale > 0.0f ? m_HorizontalScale : 1.0f;
    renderer.PushTransform();
    // The shift is in design units and the scale applies to it too. On a 1920x800 screen it is
    // (800 - 1080) / 2 = -140, so the video loses 140 units at the top and at the bottom.
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(0.0f, (float(m_ScreenHeight) / hs - kDesignHeight) * 0.5f) *
                               mw::core::MakeScaleMatrix(hs, hs));
    if (m_Video)
        m_Video->Render(renderer, 0.0f, 0.0f, kDesignWidth, kDesignHeight);
    // Drawn inside the same transform as the video, so the subtitles scale and move with it.
    m_Subtitles.Render(renderer);
    renderer.PopTransform();
    // Comes after PopTransform, because the skip area is kept in screen units.
    if (!m_HasChoices && m_Skippable && m_SkipFont)
    {
        const mw::graphics::TextBox box{int32_t(m_SkipRect.x), int32_t(m_SkipRect.y), int32_t(m_SkipRect.width),
                                        int32_t(m_SkipRect.height)};
        const mw::graphics::CColor white = mw::graphics::kColorWhite;
        mw::graphics::DrawTextString(renderer, m_SkipFont, m_SkipText, box, mw::graphics::TextUnderline, &white);
    }
}

void CCutScenePlayer::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("CutScenes.Resize");
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_HorizontalScale = float(width) / kDesignWidth;
    const int32_t w = m_SkipFont ? int32_t(m_SkipFont->GetTextWidth(m_SkipText)) : 0;
    const int32_t gap = LineStep(m_SkipFont);
    // Centred, with its top two line steps above the bottom edge: on 1920x1080 a text 200 wide
    // with a step of 24 gets x 860, y 1032 and height 24. Without the font the area is empty.
    m_SkipRect = SRect{float((width - w) / 2), float(height - 2 * gap), float(w), float(gap)};
    // Both kinds of area have moved on the screen, so their logged positions are renewed for the
    // running video.
    if (m_Playing)
        LogClickAreas();
}

} // namespace game
