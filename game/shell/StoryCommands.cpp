#include "game/shell/StoryCommands.h"

#include <algorithm>
#include <cstring>

#include "app/Application.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "core/TimeManager.h"
#include "game/hud/Hud.h"
#include "game/hud/TextLine.h"
#include "game/hud/VoiceoverPlayer.h"
#include "game/shell/GameWindow.h"
#include "game/shell/WorldCommands.h"
#include "game/story/SceneEffect.h"
#include "game/story/SceneEffectManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/scripts/EngineCommands.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using qe::scripts::CArgumentList;

// The command's game window while it is the application's root window; null otherwise.
CGameWindow* RootGameWindow(void* gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    const mw::core::CApplication* application = mw::core::GetApplication();
    if (!window || !application)
        return nullptr;
    return application->GetActiveWindow().Get() == window ? window : nullptr;
}

// 0 lays a bubble left of its anchor, 1 right of it.
int32_t BubbleDirection(const CArgumentList& arguments)
{
    return std::strcmp(arguments.GetTextByKey("direction"), "left") == 0 ? 0 : 1;
}

const char16_t* StringText(int32_t id)
{
    return mw::core::CStringTable::GetInstance().GetString(id);
}

// The keyed integer, or the default when the key is absent or gives -1.
int32_t KeyedOrDefault(const CArgumentList& arguments, const char* key, int32_t fallback)
{
    if (!arguments.FindValue(key))
        return fallback;
    const int32_t value = int32_t(arguments.GetIntByKey(key));
    return value == -1 ? fallback : value;
}

} // namespace

std::string VoiceSoundName(const char* prefix, int32_t stringId)
{
    return std::string(prefix && *prefix ? prefix : kDefaultVoicePrefix) + std::to_string(stringId);
}

// ---- cut_scene

CCutSceneCommand::CCutSceneCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow), m_Window(CommandGameWindow(gameWindow))
{
    if (!m_Window)
    {
        SetFinished();
        return;
    }
    m_Window->PlayCutScene(arguments.GetValue(0));
    m_Window->GetHud().GetMap().AddProgress(1);
}

void CCutSceneCommand::Update()
{
    if (!m_Window || !m_Window->IsCutScenePlaying())
        SetFinished();
}

// ---- draw_attention

CDrawAttentionCommand::CDrawAttentionCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow), m_Effect(std::make_shared<CDrawAttentionEffect>(scene))
{
    CDrawAttentionEffect::SParameters& parameters = m_Effect->GetParameters();
    if (arguments.FindValue("center_pos_x") && arguments.FindValue("center_pos_y"))
    {
        const int32_t x = int32_t(arguments.GetIntByKey("center_pos_x"));
        const int32_t y = int32_t(arguments.GetIntByKey("center_pos_y"));
        if (x != -1 && y != -1)
        {
            parameters.centerX = x;
            parameters.centerY = y;
        }
    }
    parameters.timeIn = KeyedOrDefault(arguments, "time_in", parameters.timeIn);
    parameters.timeStop = KeyedOrDefault(arguments, "time_stop", parameters.timeStop);
    parameters.timeOut = KeyedOrDefault(arguments, "time_out", parameters.timeOut);
    if (arguments.FindValue("enlarge_coef") && arguments.GetIntByKey("enlarge_coef") != -1)
        parameters.enlargeCoef = float(arguments.GetIntByKey("enlarge_coef")) / 100.0f;

    // An effect handed to nobody never ends: the command must not wait for it.
    CGameWindow* window = RootGameWindow(gameWindow);
    if (!window)
    {
        SetFinished();
        return;
    }
    m_Manager = &window->GetSceneEffects();
    m_Manager->AddEffect(m_Effect);
    // Written out at once: the real-window tests catch the zoom by it.
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "draw attention %s %d %d", scene ? scene->GetId().c_str() : "", parameters.centerX,
              parameters.centerY);
    log.Flush();
}

void CDrawAttentionCommand::Update()
{
    if (m_Effect->IsFinished())
        SetFinished();
}

// ---- start_shake_scene, stop_shake_scene

CStartShakeSceneCommand::CStartShakeSceneCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                 void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = RootGameWindow(gameWindow);
    if (!window)
        return;
    const auto effect = std::make_shared<CShakeSceneEffect>(scene);
    window->GetSceneEffects().AddEffect(effect);
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const mw::core::CFixedString& key = arguments.GetKey(i);
        const mw::core::CFixedString& value = arguments.GetValue(i);
        if (key.CompareText(1, "shake_template_id") == 0)
        {
            effect->SetTemplate(value);
        }
        else if (key.CompareText(1, "label") == 0)
        {
            effect->SetLabel(value);
        }
        else if (key.CompareText(1, "scene") == 0)
        {
            qe::CQuest* quest = scene ? scene->GetQuest() : nullptr;
            effect->SetScene(quest ? quest->FindScene(value) : nullptr);
        }
    }
}

CStopShakeSceneCommand::CStopShakeSceneCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = RootGameWindow(gameWindow))
        window->GetSceneEffects().RemoveByLabel(arguments.GetValue(0));
}

// ---- say, say_bubble

CSayCommand::CSayCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->GetHud().GetDescriptionLine().SetText(int32_t(arguments.GetInt(0)));
}

CSayBubbleCommand::CSayBubbleCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 4)
    {
        SetFinished();
        return;
    }
    m_Line = &window->GetHud().GetDescriptionLine();
    m_Line->ShowBubble(int32_t(arguments.GetIntByKey("sre_id")), int32_t(arguments.GetIntByKey("x")),
                       int32_t(arguments.GetIntByKey("y")), BubbleDirection(arguments), 0);
}

void CSayBubbleCommand::Update()
{
    if (!m_Line || m_Line->GetBubble().GetAge() == -1)
        SetFinished();
}

// ---- voiceover, voiceover_sleep

CVoiceoverCommand::CVoiceoverCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 5)
        return;
    const int32_t id = int32_t(arguments.GetIntByKey("sre_id"));
    const int32_t x = int32_t(arguments.GetIntByKey("x"));
    CTextLine& line = window->GetHud().GetDescriptionLine();
    if (x == -1)
        line.SetWideText(StringText(id));
    else
        line.ShowVoiceoverText(StringText(id), x, int32_t(arguments.GetIntByKey("y")), BubbleDirection(arguments), 0);
    window->GetHud().GetVoiceoverPlayer().Play(
        CFixedString88(VoiceSoundName(arguments.GetTextByKey("sound_prefix"), id).c_str()));
}

CVoiceoverSleepCommand::CVoiceoverSleepCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow), m_Window(CommandGameWindow(gameWindow))
{
    if (!m_Window || arguments.GetCount() != 6)
    {
        SetFinished();
        return;
    }
    m_NotSkip = arguments.GetBoolByKey("not_skip");
    const int32_t id = int32_t(arguments.GetIntByKey("sre_id"));
    m_Window->BeginVoiceover();
    CFixedString88 voice = CFixedString88(VoiceSoundName(arguments.GetTextByKey("sound_prefix"), id).c_str());
    voice.UpdateHash();
    m_Window->GetHud().GetVoiceoverPlayer().Play(voice);

    const std::u16string text = StringText(id);
    const double voiceMs = m_Window->GetAudio().GetTypeLength(voice);
    const int64_t textMs = int64_t(text.size()) * kMsPerCharacter;
    m_DurationMs = int32_t(std::min<int64_t>(std::max<int64_t>(voiceMs > 0 ? int64_t(voiceMs) : 0, textMs), INT32_MAX));

    const int32_t x = int32_t(arguments.GetIntByKey("x"));
    CTextLine& line = m_Window->GetHud().GetDescriptionLine();
    if (x == -1)
        line.SetWideText(text);
    else
        line.ShowVoiceoverText(text, x, int32_t(arguments.GetIntByKey("y")), BubbleDirection(arguments), m_DurationMs);
}

void CVoiceoverSleepCommand::Update()
{
    if (IsFinished())
        return;
    m_ElapsedMs += std::max(0, qe::scripts::GetCommandTimeManager().GetLastDelta());
    if (m_ElapsedMs <= m_DurationMs && (m_NotSkip || !m_Window->WasClickedDuringVoiceover()))
        return;
    CVoiceoverPlayer& voice = m_Window->GetHud().GetVoiceoverPlayer();
    if (voice.IsEnabled())
        voice.Stop();
    m_Window->GetHud().GetDescriptionLine().Hide();
    SetFinished();
    m_Window->SetVoiceoverActive(false);
}

// ---- event_track, play_bgsound, stop_bgsound

CEventTrackCommand::CEventTrackCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetSceneMusic().PlayEventTrack(arguments.GetValue(0), arguments.GetValue(1));
}

CPlayBGSoundCommand::CPlayBGSoundCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->PlayBackgroundSound(arguments.GetValue(0));
}

CStopBGSoundCommand::CStopBGSoundCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->StopBackgroundSound(arguments.GetValue(0));
}

} // namespace game
