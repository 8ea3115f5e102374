// The game window's level flow: starting a game, entering and completing
// levels, the brewing level, the end of the game and the way back to the
// main menu, and the small operations scripts and the HUD call for it.

#include "app/Application.h"
#include "core/Log.h"
#include "game/menus/IngameMenu.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/StrategyGuideWindow.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GameWindowSections.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveFile.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr int32_t kEventProgressEntered = 11;
constexpr float kProgressVolumeFactor = 0.3f;

} // namespace

void CGameWindow::SetLevels(const std::vector<SLevelEntry>& levels)
{
    m_Levels = levels;
}

void CGameWindow::Start()
{
    if (LoadSaveFile() || StartNewGame())
        return;
    mw::core::ShowMessage("Error", "Cannot start the game.");
    // Nothing to play: the first update goes back to the main menu.
    m_NoLevel = true;
}

bool CGameWindow::StartNewGame()
{
    if (m_Database.GetQuestCount() == 0 || m_Levels.empty() || m_Levels.front().levelId.IsEmpty())
        return false;
    return GoToLevel(m_Levels.front().levelId, nullptr);
}

bool CGameWindow::GoToLevel(const mw::core::CFixedString88& levelId, const mw::core::CFixedString88* sceneId)
{
    // Everything is checked before the running level is touched: a level
    // that cannot be entered leaves the game as it was.
    std::unique_ptr<qe::CQuest> level = m_Database.CreateQuest(levelId, this, this);
    if (!level)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "the quest data holds no level \"%s\"", levelId.c_str());
        return false;
    }
    qe::CScene* scene = sceneId ? level->FindScene(*sceneId) : level->GetPlaceholderScene();
    if (!scene)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "level \"%s\" has no scene \"%s\"", levelId.c_str(),
                                            sceneId ? sceneId->c_str() : "(start)");
        return false;
    }

    // The brewing quest is built once per window and kept across levels.
    const bool newProgress = !m_ProgressQuest;
    if (newProgress)
    {
        m_Brewing.ClearMinigames();
        m_ProgressQuest = m_Database.CreateQuest(mw::core::CFixedString88(kProgressQuestId), this, this);
        if (!m_ProgressQuest)
        {
            mw::core::CLog::GetInstance().Print("game", 3, "the quest data holds no quest \"%s\"", kProgressQuestId);
            return false;
        }
    }

    m_Minigames.Clear();
    m_Hud.Reset();
    m_Listeners.Clear();
    if (m_LevelComplete)
        m_BackgroundSounds.ClearRestoreList();
    // The level left behind: its miniscenes close now, and its quest lives
    // on only while the main view still shows one of its scenes.
    m_MorphObjects.Clear();
    m_CustomBlocks.Clear();
    m_SceneViews.ChangeLevel(level.get());
    if (m_LevelQuest)
        m_ReplacedQuests.push_back(std::move(m_LevelQuest));
    m_LevelQuest = std::move(level);
    m_CurrentQuest = m_LevelQuest.get();

    m_Brewing.SetProgressLevel(m_ProgressQuest.get());
    if (newProgress)
        m_ProgressQuest->StartScripts();
    m_Brewing.LoadLevel(*m_LevelQuest, m_BonusChapter);

    if (m_LevelComplete)
        m_SceneViews.GetMainView().SetScene(scene);

    m_CutScenes.SetGameWindow(this);
    m_Hud.LoadLevel(*m_LevelQuest, *scene);
    // The HUD stays hidden from the reset until the level's script shows it.
    m_Hud.SetNotepadLevel(*m_LevelQuest);
    m_Hud.GetMap().MarkSceneVisited(*scene);
    m_SceneEffects.Clear();

    m_SaveImage.Allocate(CGameWindowSections(*this).All());
    m_BackgroundSounds.LoadLevel("properties/background_sounds.xml", *m_LevelQuest, m_ProgressQuest.get(), *scene);
    LoadSceneMusic(*scene);

    if (!m_LevelComplete)
        m_SceneViews.OpenScene(*scene, true);
    else
        OnSceneChanged();

    m_LevelQuest->StartScripts();
    m_Hud.RespawnHintMana();
    m_Hud.GetHintMana().OnSceneOpened(m_SceneViews.GetTopView());
    m_SavingStopped = false;
    ReleaseReplacedQuests();
    LogGameLine("level started %s scene %s", levelId.c_str(), scene->GetId().c_str());
    Serialize();
    m_Minigames.ActivateForScene(m_SceneViews.GetTopView());
    Layout();
    return true;
}

bool CGameWindow::GoToNextLevel()
{
    if (!m_LevelQuest)
        return false;
    for (size_t i = 0; i < m_Levels.size(); ++i)
    {
        if (m_Levels[i].levelId.IsEmpty())
            return false;
        if (!m_Levels[i].levelId.Equals(m_LevelQuest->GetId()))
            continue;
        if (i + 1 == m_Levels.size())
        {
            EndGame();
            return true;
        }
        const mw::core::CFixedString88 next = m_Levels[i + 1].levelId;
        if (next.IsEmpty() || !GoToLevel(next, nullptr))
            return false;
        m_LevelComplete = false;
        return true;
    }
    // A level that is not in the list has no successor: waiting for one
    // would ignore every click for ever.
    mw::core::CLog::GetInstance().Print("game", 3, "level \"%s\" is not in the level list",
                                        m_LevelQuest->GetId().c_str());
    return false;
}

void CGameWindow::EndGame()
{
    if (CProfileManager* profiles = CProfileManager::GetInstance())
    {
        if (CProfile* profile = profiles->GetCurrentProfile())
        {
            std::u16string path;
            if (GetSavePath(path))
                DeleteSavePair(path);
            profiles->DeleteSaveFiles(profile, m_BonusChapter);
            if (!m_BonusChapter && !profile->m_GameCompleted)
            {
                profile->m_GameCompleted = true;
                profile->m_UnlockPending = true;
                profiles->SaveSettings();
            }
        }
    }
    m_SaveImage.Free();
    m_LevelComplete = false;
    m_GameEnded = true;
    m_SavingStopped = true;
    m_Hud.GetItemInHand().Drop();
    LogGameLine("game ended %s%s", m_LevelQuest ? m_LevelQuest->GetId().c_str() : "", "");
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(true)));
}

void CGameWindow::ReturnToMainMenu()
{
    Serialize();
    SwitchToMainMenu();
}

void CGameWindow::SwitchToMainMenu()
{
    mw::misc::CCountedRef<mw::gui::CBaseWindow> menu(new CMainMenuWindow());
    AddFlags(mw::gui::kFlagDisabled);
    ForgetInstance();
    if (mw::core::CApplication* app = mw::core::GetApplication())
        app->SetActiveWindow(menu);
}

void CGameWindow::LoadSceneMusic(qe::CScene& scene)
{
    // The brewing level's scenes have their music too; the level's delays are read last.
    if (m_ProgressQuest)
        m_Music.LoadLevel(*m_ProgressQuest, scene);
    m_Music.LoadLevel(*m_LevelQuest, scene);
}

void CGameWindow::EnterProgressLevel()
{
    if (!m_ProgressQuest)
        return;
    qe::CScene* scene = m_ProgressQuest->FindScene(mw::core::CFixedString88(kBrewingSceneId));
    if (!scene)
    {
        mw::core::ShowMessageFormat("Error", "Scene not found: '%s'.", kBrewingSceneId);
        return;
    }
    m_Brewing.Open();
    m_Hud.EnterProgressMode();
    m_CurrentQuest = m_ProgressQuest.get();
    m_SceneViews.SetQuest(m_CurrentQuest);
    m_Hud.GetHintButton().SetSceneAndInventory(&m_SceneViews, &m_Brewing.GetInventory());

    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(kEventProgressEntered);
    m_Tutorial.OnGameEvent(event);
    const CGameEvent fired = event;
    dispatcher.Fire(fired);

    m_SceneViews.OpenScene(*scene, true);
    m_QuestSwitched = true;
    m_BackgroundSounds.SetVolumeFactor(kProgressVolumeFactor);
}

void CGameWindow::LeaveProgressLevel()
{
    m_Brewing.Close();
    m_Hud.LeaveProgressMode();
    m_Hud.GetHintButton().SetSceneAndInventory(&m_SceneViews, &m_Hud.GetInventory());
    m_CurrentQuest = m_LevelQuest.get();
    m_SceneViews.SetQuest(m_CurrentQuest);
    m_QuestSwitched = true;
    m_BackgroundSounds.SetVolumeFactor(1.0f);
}

void CGameWindow::PlayCutScene(const mw::core::CFixedString& id)
{
    m_Music.Stop();
    if (const int clip = m_Music.GetCurrentClip())
        m_Audio.StopSound(clip, 0.0f);
    m_CutScenes.Play(id);
}

void CGameWindow::OpenStrategyGuide()
{
    const bool firstVisit = m_BonusChapter && !m_GuideOpened;
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(
        new CStrategyGuideWindow(m_GuideChapters, m_GuidePage, firstVisit)));
    m_GuideOpened = true;
}

void CGameWindow::OpenIngameMenu()
{
    m_Hud.GetItemInHand().Drop();
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(false)));
}

void CGameWindow::OnMenuButton()
{
    if (m_CutScenes.IsPlaying())
        return;
    m_Audio.PauseAll(true);
    m_Audio.Play(mw::core::CFixedString88("button_press"));
    OpenIngameMenu();
}

void CGameWindow::ReleaseReplacedQuests()
{
    std::erase_if(m_ReplacedQuests, [this](const std::unique_ptr<qe::CQuest>& quest) {
        if (m_SceneViews.ShowsQuest(quest.get()) || m_SceneViews.IsSwitchPending())
            return false;
        // Nothing keeps a scene of the quest that goes.
        m_Highlight.ForgetQuest(*quest);
        return true;
    });
}

} // namespace game
