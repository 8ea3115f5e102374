#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "core/Settings.h"
#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
class CVideo;
} // namespace mw::graphics

namespace mw::sound
{
class CAudioManager;
}

namespace game
{

class CGameWindow;

// Plays the cut scenes of "properties/cutscenes.xml" over the game window: a
// chain of full-screen videos on black, each with its voice, its subtitles
// clip and its music changes. A video may be skipped (when its data allows
// it) or offer up to three choices, click areas over the looping video, that
// select the video that follows. While a cut scene plays it takes all input.
// Main thread only; nothing of it is saved.
class CCutScenePlayer
{
public:
    static constexpr int32_t kMaxVideos = 7;
    static constexpr int32_t kMaxChoices = 3;
    // The design space the videos and the choices are laid out in.
    static constexpr float kDesignWidth = 1920.0f;
    static constexpr float kDesignHeight = 1080.0f;
    // From a click on a choice to its video.
    static constexpr int32_t kChoiceDelayMs = 100;

    enum EChoiceState : int32_t
    {
        ChoiceIdle = 0,
        ChoicesShown = 1,
        ChoiceTaken = 2,
        ChoiceSwitching = 3,
    };
    enum ETrigger : int32_t
    {
        TriggerSave = 0,
        TriggerLoad = 1,
        TriggerNone = 2,
    };

    struct SChoice
    {
        // The video the choice leads to.
        int32_t vidId = 0;
        // The string-table text whose width in "font36" is the click area's.
        int32_t textId = 0;
        // The area's horizontal centre and top, in design units.
        int32_t posX = 0;
        int32_t posY = 0;
    };
    struct SEntry
    {
        int32_t vidId = 0;
        // 0: the cut scene ends after this video.
        int32_t nextVid = 0;
        std::string path;
        std::string sound;
        std::string subtitles;
        mw::core::CFixedString88 startMusic;
        mw::core::CFixedString88 stopMusic;
        SChoice choices[kMaxChoices];
        int32_t choiceCount = 0;
        bool skippable = false;
    };
    // A click area in design units.
    struct SRect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool Contains(float px, float py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    };

    // Looks the fonts and the skip text up and loads "properties/cutscenes.xml".
    CCutScenePlayer();
    virtual ~CCutScenePlayer();
    CCutScenePlayer(const CCutScenePlayer&) = delete;
    CCutScenePlayer& operator=(const CCutScenePlayer&) = delete;

    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // Plays the cut scene of the id (nothing when no cut scene has it); the
    // voices stop and the shown scenes' background sounds go quiet.
    virtual void Play(const mw::core::CFixedString& id);
    // Ends the cut scene; the background sounds come back.
    virtual void Stop();
    virtual bool IsPlaying() const { return m_Playing; }
    const mw::core::CFixedString88& GetCutSceneId() const { return m_Id; }

    // Advances the choice timer by the frame's ms, the video and the
    // subtitles; a video that has played through gives way to the next.
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    // The screen size and the game window's scale (screen height / 1080).
    virtual void Resize(int width, int height, float scale);
    // A click (screen point) that skips the video or picks a choice; true
    // while a cut scene plays.
    virtual bool OnMouseClick(mw::core::CPointF point);
    virtual bool OnMouseMove(mw::core::CPointF point);

    // ---- what a test or a log reader can see
    int32_t GetEntryCount() const { return m_EntryCount; }
    const SEntry& GetEntry(int32_t index) const { return m_Entries[index]; }
    // -1 when none.
    int32_t GetCurrentIndex() const { return m_Current; }
    int32_t GetChoiceState() const { return m_ChoiceState; }
    int32_t GetTriggerMode() const { return m_Trigger; }
    int32_t GetHoveredChoice() const { return m_HoveredChoice; }
    const SRect& GetChoiceRect(int32_t k) const { return m_ChoiceRects[k]; }
    // x, y, width, height in screen units.
    const SRect& GetSkipRect() const { return m_SkipRect; }
    bool IsSkipHovered() const { return m_SkipHover; }
    mw::graphics::CVideo* GetVideo() const { return m_Video.get(); }
    int GetVoiceHandle() const { return m_Voice; }
    int GetMusicHandle() const { return m_Music; }
    // The point in design units, as the video is drawn.
    mw::core::CPointF ToDesign(mw::core::CPointF screen) const;

private:
    // Reads the cut scene's videos into the entries; logs what is refused.
    void ReadEntries(const mw::core::CSettingsGroup& cutscene);
    // Starts the entry's video; an index that names no entry ends the cut scene.
    void PlayEntry(int32_t index);
    void LayoutChoices(int32_t index);
    // The entry that carries the vid_id, or -1.
    int32_t FindEntry(int32_t vidId) const;
    // The current entry's next video; false when it names none.
    bool NextVideo();
    void SwitchToChoice();
    // Stop, and the scene's music again at once.
    void StopAndResumeMusic();
    // "cut scene skip x y w h" and "cut scene choice k x y w h" in screen
    // units, for what the current video offers.
    void LogClickAreas() const;
    void LogChoices() const;
    mw::sound::CAudioManager* Audio() const;

    // Not owned.
    CGameWindow* m_Window = nullptr;
    mw::core::CFixedString88 m_Id;
    mw::core::CSettings m_Document;

    int32_t m_Trigger = TriggerNone;
    // The start_music sound playing endlessly; 0 none.
    int m_Music = 0;
    int32_t m_ChoiceState = ChoiceIdle;
    // Milliseconds until the choice state moves on; 0 unset.
    int32_t m_ChoiceTimerMs = 0;

    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    std::u16string m_SkipText;
    // Not owned; null when the data has no such font.
    mw::graphics::CFont* m_SkipFont = nullptr;
    mw::graphics::CFont* m_ChoiceFont = nullptr;
    SRect m_SkipRect;
    bool m_SkipHover = false;

    std::unique_ptr<mw::graphics::CVideo> m_Video;
    mw::misc::anim::CClip m_Subtitles;
    int m_Voice = 0;

    SEntry m_Entries[kMaxVideos];
    int32_t m_EntryCount = 0;
    bool m_Playing = false;
    bool m_HasChoices = false;
    bool m_Skippable = false;
    int32_t m_Current = -1;
    int32_t m_HoveredChoice = -1;
    SRect m_ChoiceRects[kMaxChoices];
    int32_t m_ChosenChoice = -1;
    // Screen width / 1920.
    float m_HorizontalScale = 1.0f;
    // The game window's scale: screen height / 1080.
    float m_Scale = 1.0f;
};

} // namespace game
