// The game window's saved game: the image of the running game, its writes
// and the restore of a saved file.

#include "core/Log.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GameWindowSections.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveFile.h"
#include "game/shell/SaveSection.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace game
{

int32_t CGameWindow::GetSaveSize()
{
    CGameWindowSections owners(*this);
    const SaveSections sections = owners.All();
    std::array<int32_t, SaveSectionCount> budgets{};
    for (size_t i = 0; i < sections.size(); ++i)
        budgets[i] = sections[i]->GetSaveSize();
    const int64_t size = GetFullSaveSize(budgets);
    return size < 0 || size > INT32_MAX ? -1 : int32_t(size);
}

bool CGameWindow::Serialize()
{
    if (!m_LevelComplete && (!m_LevelQuest || !m_ProgressQuest || m_LevelQuest->IsScriptRunning() ||
                             m_ProgressQuest->IsScriptRunning() || IsBusy()))
        return false;
    if (!m_LevelQuest || !m_ProgressQuest)
        return false;
    const SGuideState guide{m_GuideChapters, m_GuidePage, m_GuideOpened};
    qe::CScene* main = m_SceneViews.GetMainView().GetScene();
    const mw::core::CFixedString88 sceneId = main ? main->GetId() : mw::core::CFixedString88();
    CGameWindowSections sections(*this);
    if (!m_SaveImage.Serialize(guide, m_LevelQuest->GetId(), sceneId, sections.All()))
        return false;
    m_ImageLevelId = m_LevelQuest->GetId();
    m_ImageSceneId = sceneId;
    WriteSaveFile();
    return true;
}

bool CGameWindow::GetSavePath(std::u16string& path) const
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    CProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (!profile)
        return false;
    char16_t buffer[CProfileManager::kCheckPathCapacity];
    if (!profiles->GetSaveFilePath(profile, buffer, CProfileManager::kCheckPathCapacity, m_BonusChapter))
        return false;
    path = buffer;
    return true;
}

bool CGameWindow::WriteSaveFile()
{
    if (!m_SaveImage.IsReady() || m_SavingStopped)
        return false;
    std::u16string path;
    if (!GetSavePath(path))
        return false;
    CMemberCalls::Record("Window.WriteSaveFile");
    if (!game::WriteSaveFile(path, m_SaveImage.GetData(), m_SaveImage.GetSize()))
        return false;
    LogGameLine("game saved %s scene %s", m_ImageLevelId.c_str(), m_ImageSceneId.c_str());
    return true;
}

bool CGameWindow::LoadSaveFile()
{
    std::u16string path;
    if (!GetSavePath(path))
        return false;

    // The layout and both quests are checked before anything reaches the game.
    CSaveFileReader reader;
    {
        CGameWindowSections probe(*this);
        if (!reader.Open(path, probe.Owners()))
            return false;
    }
    if (!reader.LoadQuests(m_Database, this, this))
        return false;
    qe::CQuest* level = reader.GetLevelQuest();
    qe::CQuest* progress = reader.GetProgressQuest();
    qe::CScene* scene = reader.GetMainScene();

    // The owners' sections read into the members; the scripts run first so
    // that the blocks they make (listeners among them) are there to restore.
    m_Minigames.Clear();
    m_Hud.Reset();
    m_Listeners.Clear();
    m_MorphObjects.Clear();
    m_CustomBlocks.Clear();
    level->StartScripts();
    m_Hud.LoadLevel(*level, *scene);
    m_Hud.SetNotepadLevel(*level);
    m_Brewing.ClearMinigames();
    m_Brewing.SetProgressLevel(progress);
    progress->StartScripts();
    m_Brewing.LoadLevel(*level, m_BonusChapter);
    CGameWindowSections sections(*this, level, progress);
    if (!reader.LoadSections(sections.Owners()))
    {
        // Nothing the quests made may outlive them.
        m_Minigames.Clear();
        m_Listeners.Clear();
        m_MorphObjects.Clear();
        m_CustomBlocks.Clear();
        m_Brewing.ClearMinigames();
        m_Brewing.SetProgressLevel(m_ProgressQuest.get());
        return false;
    }

    // The whole file loaded: the game takes it over.
    DropQuests();
    m_LevelQuest = reader.TakeLevelQuest();
    m_ProgressQuest = reader.TakeProgressQuest();
    m_CurrentQuest = m_LevelQuest.get();
    m_Brewing.SetProgressLevel(m_ProgressQuest.get());
    const SGuideState& guide = reader.GetHeader().guide;
    m_GuideChapters = guide.unlockedChapters;
    m_GuidePage = guide.page;
    m_GuideOpened = guide.opened;
    reader.Close();

    m_SceneViews.ChangeLevel(m_LevelQuest.get());
    m_SceneViews.OpenScene(*scene, true);
    m_CutScenes.SetGameWindow(this);
    m_Hud.GetHintMana().OnSceneOpened(m_SceneViews.GetTopView());
    m_BackgroundSounds.LoadLevel("properties/background_sounds.xml", *m_LevelQuest, m_ProgressQuest.get(), *scene);
    LoadSceneMusic(*scene);
    m_Hud.GetNavigationArrows().SetScene(m_SceneViews.GetTopView());
    m_Hud.GetNavigationArrows().Refresh();
    // The HUD's hidden mode is not part of the save, and the scripts that
    // showed the HUD ran before it was written: a restored game shows it.
    m_Hud.Show();

    m_QuestSwitched = true;
    m_SaveImage.Allocate(CGameWindowSections(*this).All());
    m_SavingStopped = false;
    m_GameEnded = false;
    m_AutosaveMs = kAutosaveMs;
    LogGameLine("game restored %s scene %s", m_LevelQuest->GetId().c_str(), scene->GetId().c_str());
    Layout();
    return true;
}

} // namespace game
