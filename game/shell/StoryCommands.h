#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/InstantCommand.h"

namespace game
{

class CDrawAttentionEffect;
class CGameWindow;
class CSceneEffectManager;
class CTextLine;

// The game's script commands that tell the story and drive sound: cut
// scenes, the two scene effects, lines and bubbles of the description line,
// voice-overs, music tracks and background sounds. Four of them stay in
// their tree over frames; the others act while the tree is built. With an
// argument count they do not expect, or without a game window, they do
// nothing and finish.

// Voice sounds are named by a prefix and a string id: "<prefix><id>".
constexpr const char* kDefaultVoicePrefix = "voices_eveline_";
// The sound name of a voice; an empty prefix takes the default.
std::string VoiceSoundName(const char* prefix, int32_t stringId);

// "cut_scene" (cut-scene id): plays it, counts one step of the level's
// progress and finishes once the cut scene has ended.
class CCutSceneCommand : public qe::scripts::CCommandBase
{
public:
    CCutSceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

private:
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

// "draw_attention": keys "center_pos_x", "center_pos_y" (scene point; both
// or neither), "time_in", "time_stop", "time_out" (ms) and "enlarge_coef"
// (percent); -1 keeps a default. The zoom runs in the game window's scene
// effects and the command finishes when it ends; while the game window is
// not the application's root the effect goes nowhere and the command
// finishes at once.
class CDrawAttentionCommand : public qe::scripts::CCommandBase
{
public:
    CDrawAttentionCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

    const std::shared_ptr<CDrawAttentionEffect>& GetEffect() const { return m_Effect; }
    // The manager the effect went to; null for none.
    CSceneEffectManager* GetManager() const { return m_Manager; }

private:
    std::shared_ptr<CDrawAttentionEffect> m_Effect;
    // Not owned.
    CSceneEffectManager* m_Manager = nullptr;
};

// "start_shake_scene": keys "shake_template_id", "label" and "scene" (a scene
// of the quest, else the command's): a shake that outlives the command, while
// the game window is the application's root.
MW_GAME_INSTANT_COMMAND(CStartShakeSceneCommand);
// "stop_shake_scene" (label): removes the shakes of the label.
MW_GAME_INSTANT_COMMAND(CStopShakeSceneCommand);
// "say": exactly one argument, a string id for the description line.
MW_GAME_INSTANT_COMMAND(CSayCommand);

// "say_bubble": exactly four keys "sre_id", "x", "y" (an anchor of the top
// scene) and "direction" ("left" lays the bubble left of the anchor); the
// command finishes once the bubble is gone.
class CSayBubbleCommand : public qe::scripts::CCommandBase
{
public:
    CSayBubbleCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

private:
    // Not owned.
    CTextLine* m_Line = nullptr;
};

// "voiceover": exactly five keys "sre_id", "x", "y", "sound_prefix" and
// "direction": the text as a bubble at (x, y), or on the description line
// when x is -1; then the voice plays.
MW_GAME_INSTANT_COMMAND(CVoiceoverCommand);

// "voiceover_sleep": the five keys of "voiceover" and "not_skip": the voice
// plays, then its text shows for the longer of the voice and 60 ms per
// character; a click ends it early unless not_skip is "true".
class CVoiceoverSleepCommand : public qe::scripts::CCommandBase
{
public:
    static constexpr int32_t kMsPerCharacter = 60;

    CVoiceoverSleepCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

    int32_t GetDurationMs() const { return m_DurationMs; }

private:
    // Milliseconds.
    int32_t m_DurationMs = 0;
    int64_t m_ElapsedMs = 0;
    bool m_NotSkip = false;
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

// "event_track" (track, follow-up track): the music plays the track now.
MW_GAME_INSTANT_COMMAND(CEventTrackCommand);
// "play_bgsound" / "stop_bgsound": exactly one argument, a background-sound
// entry of the level, enabled or disabled.
MW_GAME_INSTANT_COMMAND(CPlayBGSoundCommand);
MW_GAME_INSTANT_COMMAND(CStopBGSoundCommand);

} // namespace game
