#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/CustomBlockList.h"
#include "game/shell/DeveloperKeys.h"
#include "game/shell/EventListenerList.h"
#include "game/shell/GameCursor.h"
#include "game/shell/MorphObjectList.h"
#include "game/shell/SaveImage.h"
#include "game/shell/SceneViewHost.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/CutScenePlayer.h"
#include "game/story/DialogueManager.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/SceneMusicManager.h"
#include "game/story/Tutorial.h"
#include "game/story/VolumeFader.h"
#include "gui/BaseWindow.h"
#include "qe/SavableState.h"

namespace mw::core
{
class CSettingsGroup;
class CTimeManager;
} // namespace mw::core

namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CQuest;
class CQuestDatabase;
class CScene;
} // namespace qe

namespace game
{

// One entry of the game's level list: the quest id of the level and the
// scene it names (the window opens a level at its quest's start scene).
struct SLevelEntry
{
    mw::core::CFixedString88 levelId;
    mw::core::CFixedString88 sceneId;
};

// The root window while a level is played. The main menu builds it, hands
// it the level list and starts it; it is replaced by a new main menu when
// the player leaves. At most one exists at a time.
//
// It owns every in-game member, keeps the level's quest and the quest
// "Progress", routes input to its members in a fixed priority, updates and
// draws them in a fixed order once per frame, and saves the running game.
// Main thread only.
class CGameWindow : public mw::gui::CBaseWindow,
                    public qe::CSavableState,
                    public CSceneViewHost,
                    public CCustomBlockHost
{
public:
    // Milliseconds between two autosave attempts.
    static constexpr int32_t kAutosaveMs = 3000;
    static constexpr int32_t kNoGuidePage = -2;
    // The brewing quest and its scene.
    static constexpr const char* kProgressQuestId = "Progress";
    static constexpr const char* kBrewingSceneId = "ms_witches_house_fireplace";

    // Over the process-wide time manager, audio manager and quest database.
    explicit CGameWindow(bool bonusChapter);
    // Over the given ones (tests drive time and load their own quest data).
    CGameWindow(bool bonusChapter, mw::core::CTimeManager& time, mw::sound::CAudioManager& audio,
                qe::CQuestDatabase& database);
    ~CGameWindow() override;
    CGameWindow(const CGameWindow&) = delete;
    CGameWindow& operator=(const CGameWindow&) = delete;

    // The game window constructed last, until it is destroyed or the game
    // returns to the main menu; null otherwise.
    static CGameWindow* GetInstance();
    // The settings root that holds the GUI data (groups "GUI" and
    // "GUITemplates"); not owned. Without one the window reads
    // "properties/guitemplates.xml" and "properties/gui.xml" itself, once.
    static void SetSettingsRoot(const mw::core::CSettingsGroup* root);

    // ---- level flow
    // Empties the level list and copies the entries in order.
    void SetLevels(const std::vector<SLevelEntry>& levels);
    const std::vector<SLevelEntry>& GetLevels() const { return m_Levels; }
    // Restores the current profile's saved game, else starts the first
    // level; reports "Cannot start the game." when neither works.
    void Start();
    // Enters the first level of the list; false when the quest data is
    // empty, the list is empty or its first id is empty, or the level fails.
    bool StartNewGame();
    // Enters the level at the named scene, or at its start scene when
    // sceneId is null; false (nothing shown) when the level or scene is missing.
    bool GoToLevel(const mw::core::CFixedString88& levelId, const mw::core::CFixedString88* sceneId);
    // The level after the current one, or the end of the game after the
    // last; false when it cannot be entered or the current level is not in
    // the list.
    bool GoToNextLevel();
    // The next update completes the level.
    void RequestLevelComplete() { m_LevelComplete = true; }
    bool IsLevelComplete() const { return m_LevelComplete; }
    // Deletes the save pair, stops saving and opens the end-of-game menu.
    void EndGame();
    // Saves, makes a new main menu the pending root and disables this window.
    void ReturnToMainMenu();
    // The brewing level over the current one, and back.
    void EnterProgressLevel();
    void LeaveProgressLevel();
    void PlayCutScene(const mw::core::CFixedString& id);
    void PlayBackgroundSound(const mw::core::CFixedString& name) { m_BackgroundSounds.Enable(name); }
    void StopBackgroundSound(const mw::core::CFixedString& name) { m_BackgroundSounds.Disable(name); }
    void SetGuideChapters(int32_t chapters) { m_GuideChapters = chapters; }
    int32_t GetGuideChapters() const { return m_GuideChapters; }
    int32_t GetGuidePage() const { return m_GuidePage; }
    bool IsGuideOpened() const { return m_GuideOpened; }
    void OpenStrategyGuide();
    void OpenIngameMenu();
    // The HUD's menu button.
    void OnMenuButton();
    bool IsGameEnded() const { return m_GameEnded; }
    bool IsSavingStopped() const { return m_SavingStopped; }

    // ---- saving
    // Makes a save image of the running game and writes it; false when the
    // game is busy or a quest is missing (unless the level is complete).
    bool Serialize() override;
    // Writes the newest save image with its checksum file; false when there
    // is none, saving is stopped, there is no profile or the write failed.
    bool WriteSaveFile();
    // Restores the running game from the current profile's save file; the
    // file is checked whole before any of it is applied.
    bool LoadSaveFile();
    // 244 plus the budgets of the running level's sections.
    int32_t GetSaveSize();
    // Milliseconds until the next autosave attempt.
    int32_t GetAutosaveCountdown() const { return m_AutosaveMs; }
    bool IsImageReady() const { return m_SaveImage.IsReady(); }
    const CSaveImage& GetSaveImage() const { return m_SaveImage; }

    // ---- members
    CHud& GetHud() override { return m_Hud; }
    CSceneViewManager& GetSceneViewManager() { return m_SceneViews; }
    CMinigamesManager& GetMinigamesManager() override { return m_Minigames; }
    CDialogueManager& GetDialogueManager() override { return m_Dialogues; }
    CSceneEffectManager& GetSceneEffects() { return m_SceneEffects; }
    mw::sound::CAudioManager& GetAudio() { return m_Audio; }
    CSceneMusicManager& GetSceneMusic() { return m_Music; }
    CBackgroundSounds& GetBackgroundSounds() override { return m_BackgroundSounds; }
    bool IsCutScenePlaying() const { return m_CutScenes.IsPlaying(); }
    CCutScenePlayer& GetCutScenePlayer() { return m_CutScenes; }
    CVolumeFader& GetVolumeFader() { return m_VolumeFader; }
    CGameCursor& GetCursor() { return m_Cursor; }
    qe::CQuest* GetCurrentQuest() const { return m_CurrentQuest; }
    qe::CQuest* GetLevelQuest() const { return m_LevelQuest.get(); }
    qe::CQuest* GetProgressQuest() const { return m_ProgressQuest.get(); }
    // Level quests that a level change replaced and a view still shows.
    size_t GetReplacedQuestCount() const { return m_ReplacedQuests.size(); }

    // ---- voice-over flags
    void BeginVoiceover() { m_VoiceoverRunning = true; }
    bool WasClickedDuringVoiceover() const { return m_ClickedDuringVoiceover; }
    void SetVoiceoverActive(bool active);

    // ---- the scene views' and custom blocks' host
    bool IsBusy() const override;
    void OnSceneChanged() override;
    void OnSceneClosed(qe::CScene& scene) override;
    CGameEvent& GetSharedEvent() override;
    CActiveAreaHighlight& GetActiveAreaHighlight() override { return m_Highlight; }
    CProgressSystem& GetProgressSystem() override { return m_Brewing; }
    CSceneMusicManager& GetSceneMusicManager() override { return m_Music; }
    CTutorial& GetTutorial() override { return m_Tutorial; }
    CSceneEffectManager& GetSceneEffectManager() override { return m_SceneEffects; }
    qe::CScene* GetTopScene() override;
    CEventListenerList& GetEventListenerList() override { return m_Listeners; }
    CMorphObjectList& GetMorphObjectList() override { return m_MorphObjects; }
    CCustomBlockList& GetCustomBlockList() override { return m_CustomBlocks; }
    CMap* GetMap() override { return &m_Hud.GetMap(); }

    // ---- the window
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update() override;
    void OnOpen() override;
    // Lays the members out for the renderer's virtual screen.
    void Layout();

    // The click router (virtual-screen point); true when somebody took it.
    bool OnClick(mw::core::CPointF point);
    // The tutorial's pass over a click; true when the tutorial takes it.
    bool OfferClickToTutorial(mw::core::CPointF screen, mw::core::CPointF scene);

private:
    // The scene music of the level and the brewing level, at the level's scene.
    void LoadSceneMusic(qe::CScene& scene);
    void Construct();
    void ReadConstants();
    // The update's steps after the pause test.
    void UpdateMembers(int32_t ms);
    void UpdateAutosave(int32_t ms);
    // Offers a mouse move at the cursor to the scene views, then chooses the cursor.
    void RefreshHover();
    // The screen point in the top view's scene (the point itself without a scene).
    mw::core::CPointF ToTopScene(mw::core::CPointF point);
    // The scripts run a command tree in the current quest.
    bool IsCurrentQuestRunning() const;
    // Logs the top scene and its visible, clickable objects for a run to aim by.
    void LogTopScene();
    // Releases replaced level quests that no view shows any more.
    void ReleaseReplacedQuests();
    // Drops both quests and the replaced ones; no current quest afterwards.
    void DropQuests();
    friend class CGameWindowSections;
    // The path of the current profile's save file; false without one.
    bool GetSavePath(std::u16string& path) const;
    // GetInstance no longer returns this window.
    void ForgetInstance();
    // Makes the main menu the pending root and leaves this window disabled.
    void SwitchToMainMenu();
    // The developer overlay's layout keys and the developer keys; true when one acted.
    bool OnDeveloperKey(uint32_t key, uint32_t modifiers);

    // Not owned.
    mw::core::CTimeManager& m_Time;
    mw::sound::CAudioManager& m_Audio;
    qe::CQuestDatabase& m_Database;

    // Members in the order of construction (destroyed in reverse).
    CDialogueManager m_Dialogues;
    // One of the two below, or null.
    qe::CQuest* m_CurrentQuest = nullptr;
    std::unique_ptr<qe::CQuest> m_LevelQuest;
    std::unique_ptr<qe::CQuest> m_ProgressQuest;
    CSceneViewManager m_SceneViews;
    CMinigamesManager m_Minigames;
    CEventListenerList m_Listeners;
    CHud m_Hud;
    CProgressSystem m_Brewing;
    CBackgroundSounds m_BackgroundSounds;
    CSceneMusicManager m_Music;
    CActiveAreaHighlight m_Highlight;
    CVolumeFader m_VolumeFader;
    CCutScenePlayer m_CutScenes;
    CTutorial m_Tutorial;
    CCustomBlockList m_CustomBlocks;
    CSceneEffectManager m_SceneEffects;
    CGameCursor m_Cursor;
    CSaveImage m_SaveImage;
    std::vector<SLevelEntry> m_Levels;
    CMorphObjectList m_MorphObjects;
    // Level quests a level change replaced while a view still showed them.
    std::vector<std::unique_ptr<qe::CQuest>> m_ReplacedQuests;

    // What the newest save image holds: the level id and the main view's scene id.
    mw::core::CFixedString88 m_ImageLevelId;
    mw::core::CFixedString88 m_ImageSceneId;

    int32_t m_AutosaveMs = kAutosaveMs;
    bool m_LevelComplete = false;
    bool m_BusyAtLastUpdate = false;
    bool m_VoiceoverRunning = false;
    bool m_ClickedDuringVoiceover = false;
    bool m_ScriptsRunningAtLastUpdate = false;
    // The quest that stopped being current is owed one script step.
    bool m_QuestSwitched = false;
    bool m_ScriptsRanSinceRefresh = false;
    bool m_GameEnded = false;
    bool m_SavingStopped = false;
    bool m_BonusChapter = false;
    // Set by a start that entered no level: the next update returns to the main menu.
    bool m_NoLevel = false;
    int32_t m_GuideChapters = 1;
    int32_t m_GuidePage = kNoGuidePage;
    bool m_GuideOpened = false;
    CDeveloperKeys m_DeveloperKeys;
};

// Takes the values of "properties/constants.xml" (its first element's
// children morph_settings and progress_bar_settings) to the map page: the
// morph total and the progress maximum of the main game or the bonus
// chapter, decimal integers (absent or empty: 0; anything else is reported
// and read as 0), and whether the counter's text shows ("true" only). An
// empty document reads as all 0.
void ApplyGameConstants(const mw::core::CSettingsGroup& document, bool bonusChapter, CMap& map);

} // namespace game
