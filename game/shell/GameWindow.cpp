/*
 * Runs a level as the root window: it wires the in-game members together, updates and draws them
 * each frame, and keeps the autosave going. Update first settles a failed start or a completed
 * level, then stops at a modal window or a missing quest, and otherwise hands the frame's
 * milliseconds to UpdateMembers. Construct also registers the window with process-wide objects,
 * the event dispatcher and the minigame factory, and the destructor undoes this before the members
 * go. Scene changes and screen resizes arrive through OnSceneChanged and Layout, which pass them
 * on to the members.
 */
#include "game/shell/GameWindow.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TimeManager.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/DeveloperOverlay.h"
#include "game/shell/EventDispatcher.h"
#include "graphics/Color.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "gui/CursorManager.h"
#include "gui/GUIManager.h"
#include "gui/WindowTemplates.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/CommandFactory.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

// Set by Construct; the destructor and ForgetInstance clear it only while it still names their own
// window, so an old window going away does not erase a newer one.
CGameWindow* g_Instance = nullptr;
const mw::core::CSettingsGroup* g_SettingsRoot = nullptr;

// The settings root that the application handed over, which holds the GUI
// data; without one (tools, tests) the window reads the GUI data itself, once.
const mw::core::CSettingsGroup& GetGuiSettings()
{
    if (g_SettingsRoot)
        return *g_SettingsRoot;
    // Allocated once and not deleted, so the returned reference stays valid until the process
    // ends.
    static mw::core::CSettings* own = [] {
        auto* settings = new mw::core::CSettings();
        settings->LoadXml("properties/guitemplates.xml");
        settings->LoadXml("properties/gui.xml");
        return settings;
    }();
    return *own;
}

// One value of constants.xml as a decimal integer; absent or empty is 0, and
// anything else is reported and read as 0.
int32_t ReadConstant(const mw::core::CSettingsGroup& node, const char* key)
{
    int32_t value = 0;
    if (!ReadIntAttribute(node, key, value))
    {
        mw::core::CLog::GetInstance().Print("game", 2, "properties/constants.xml: %s is not a decimal number", key);
        // Makes the result 0 whatever the failed read left in the variable.
        value = 0;
    }
    return value;
}

} // namespace

CGameWindow::CGameWindow(bool bonusChapter)
    : CGameWindow(bonusChapter, mw::core::CTimeManager::GetInstance(), mw::sound::CAudioManager::GetInstance(),
                  qe::CQuestDatabase::GetInstance())
{
}

CGameWindow::CGameWindow(bool bonusChapter, mw::core::CTimeManager& time, mw::sound::CAudioManager& audio,
                         qe::CQuestDatabase& database)
    : mw::gui::CBaseWindow(mw::core::CFixedString88("")), m_Time(time), m_Audio(audio), m_Database(database),
      m_SceneViews(time, audio), m_Hud(bonusChapter), m_Brewing(bonusChapter), m_BackgroundSounds(&audio),
      m_Music(&audio, &time),
      m_BonusChapter(bonusChapter),
      m_GuideChapters(bonusChapter ? 5 : 1)
{
    Construct();
}

void CGameWindow::Construct()
{
    // Set before the members are wired, so GetInstance already returns this window to anything
    // that runs during the wiring.
    g_Instance = this;
    mw::gui::CCursorManager::GetInstance().SetCursorHidden(false);

    mw::gui::LoadWindowTemplate(*this, GetGuiSettings(), "main_game_window", "game");

    m_SceneViews.SetGameWindow(this);
    m_Hud.GetVoiceoverPlayer().SetAudioManager(&m_Audio);
    m_Cursor.SetMinigamesManager(&m_Minigames);
    m_SceneEffects.Init(this);
    m_Hud.SetGameWindow(this);
    m_Hud.Init(m_SceneViews);
    m_Brewing.Init(this, &m_Hud, &m_SceneViews);
    CDeveloperOverlay::GetInstance().Init();
    m_Dialogues.SetGameWindow(&m_Hud);
    m_Minigames.SetGameWindow(this);
    m_MorphObjects.SetGameWindow(this);
    m_Listeners.SetGameWindow(this);
    m_CustomBlocks.SetGameWindow(this);
    m_Tutorial.Init(this, m_BonusChapter);
    m_Highlight.SetGameWindow(this);

    // The dispatcher gets pointers to members of this window, which is why the destructor has to
    // detach them before the members are destroyed.
    CEventDispatcher::GetInstance().Attach(&m_Listeners, &m_Tutorial);
    // The user data is the CCustomBlockHost base, whose address can differ from the window's own
    // under multiple inheritance. The destructor compares against the same cast; a plain this
    // could fail to match there.
    qe::CMinigameFactory::GetInstance().SetCreatedCallback(&OnCustomBlockCreated, static_cast<CCustomBlockHost*>(this));
    ReadConstants();
    // The views take the screen's size at once, so that the first scene
    // shown is placed (and logged) where it will be drawn.
    Layout();
}

void CGameWindow::ReadConstants()
{
    mw::core::CSettings constants;
    if (!constants.LoadXml("properties/constants.xml"))
        mw::core::CLog::GetInstance().Print("game", 3, "properties/constants.xml is missing; its values read as 0");
    ApplyGameConstants(constants, m_BonusChapter, m_Hud.GetMap());
}

void ApplyGameConstants(const mw::core::CSettingsGroup& document, bool bonusChapter, CMap& map)
{
    // Without this test front() would be called on an empty list. Both settings are still written,
    // so the map does not keep older values.
    if (document.GetChildren().empty())
    {
        map.SetMorphTotal(0);
        map.SetProgressMax(0, false);
        return;
    }
    const mw::core::CSettingsGroup& root = *document.GetChildren().front();
    const mw::core::CSettingsGroup& morph = root.GetChild(mw::core::CFixedString88("morph_settings"));
    const mw::core::CSettingsGroup& progress = root.GetChild(mw::core::CFixedString88("progress_bar_settings"));
    map.SetMorphTotal(ReadConstant(morph, "max_objects"));
    // The two editions have separate maxima; the bonus chapter reads max_value_ce and the main
    // game max_value_se.
    const int32_t maxValue = ReadConstant(progress, bonusChapter ? "max_value_ce" : "max_value_se");
    // An exact text comparison: "True" or "1" leaves the counter's text off.
    map.SetProgressMax(maxValue, progress.GetValue(mw::core::CFixedString88("debug_draw")) == "true");
}

CGameWindow::~CGameWindow()
{
    // Nothing may reach this window's members through the process-wide
    // hooks once they start to go.
    CEventDispatcher::GetInstance().Detach(m_Listeners);
    qe::CMinigameFactory& factory = qe::CMinigameFactory::GetInstance();
    // A window constructed later may have put its own callback in place, and that one must stay.
    if (factory.GetCallbackUserData() == static_cast<CCustomBlockHost*>(this))
        factory.SetCreatedCallback(nullptr, nullptr);
    // Done while the scene views and the brewing member still exist, because they have to be told
    // to let go of the quests.
    DropQuests();
    CDeveloperOverlay& overlay = CDeveloperOverlay::GetInstance();
    // The overlay outlives the window, so it must drop each view this window owns, the main one
    // and the minisceness' alike.
    overlay.ForgetSceneView(&m_SceneViews.GetMainView());
    for (int i = 0; i < CSceneViewManager::kMaxMiniscenes; ++i)
        overlay.ForgetSceneView(&m_SceneViews.GetMinisceneView(i));
    if (g_Instance == this)
        g_Instance = nullptr;
}

CGameWindow* CGameWindow::GetInstance()
{
    return g_Instance;
}

void CGameWindow::ForgetInstance()
{
    if (g_Instance == this)
        g_Instance = nullptr;
}

void CGameWindow::SetSettingsRoot(const mw::core::CSettingsGroup* root)
{
    g_SettingsRoot = root;
}

// The plain pointers held here, in the scene views and in the brewing member are cleared first and
// the owning pointers reset after, so that none of them is left pointing at a destroyed quest.
void CGameWindow::DropQuests()
{
    m_CurrentQuest = nullptr;
    m_SceneViews.SetQuest(nullptr);
    m_Brewing.SetProgressLevel(nullptr);
    m_LevelQuest.reset();
    m_ProgressQuest.reset();
    m_ReplacedQuests.clear();
}

bool CGameWindow::IsCurrentQuestRunning() const
{
    return m_CurrentQuest && m_CurrentQuest->IsScriptRunning();
}

// Any one of these conditions is enough. UpdateMembers stores the answer at the end of a frame,
// and the next frame's UpdateAutosave uses it to notice that the hover needs refreshing.
bool CGameWindow::IsBusy() const
{
    return IsCurrentQuestRunning() || m_Brewing.IsMinigameRunning() || m_CutScenes.IsPlaying() ||
           m_Hud.GetPotButton().IsBusy() || m_SceneViews.IsSwitchPending();
}

// Refers to the dispatcher's own record, not a copy, so a change made through it is seen by
// everyone who reads the last event.
CGameEvent& CGameWindow::GetSharedEvent()
{
    return CEventDispatcher::GetInstance().GetLastEvent();
}

qe::CScene* CGameWindow::GetTopScene()
{
    return m_SceneViews.GetTopView().GetScene();
}

// The two flags are not symmetric: true marks the click and leaves the running flag as
// BeginVoiceover set it, while false clears both.
void CGameWindow::SetVoiceoverActive(bool active)
{
    m_ClickedDuringVoiceover = active;
    if (!active)
        m_VoiceoverRunning = false;
}

// The order of the tests matters. A failed start and a completed level are handled even under a
// modal window; the members are not.
void CGameWindow::Update()
{
    mw::gui::CBaseWindow::Update();
    const int32_t ms = m_Time.GetLastDelta();

    if (m_NoLevel)
    {
        // A start that entered no level leaves nothing to run.
        m_NoLevel = false;
        ReturnToMainMenu();
        return;
    }
    // GoToNextLevel is called only while the flag is set. When it succeeds the frame carries on
    // below; when it fails the flag is cleared first, so the attempt is not repeated on the next
    // update.
    if (m_LevelComplete && !GoToNextLevel())
    {
        m_LevelComplete = false;
        ReturnToMainMenu();
        return;
    }
    // Under a modal window no member is updated, so the scripts, the scene and the autosave
    // countdown all stand still.
    if (GetModalWindow())
        return;
    if (!m_CurrentQuest)
        return;
    UpdateMembers(ms);
}

// Custom blocks, tutorial and listeners run before the quest's scripts, and the scene views, HUD
// and dialogues after them. The autosave and the comparisons with the previous frame come last,
// when the members have settled for this frame.
void CGameWindow::UpdateMembers(int32_t ms)
{
    // The tutorial's hold of the inventory.
    if (m_Tutorial.IsHudRefreshPending())
    {
        // Cleared before acting, so each request changes the inventory once.
        m_Tutorial.SetHudRefreshPending(false);
        m_Hud.GetInventory().Show(m_Tutorial.IsStepOnTopScene());
    }

    CMemberCalls::Record("CustomBlocks.Update");
    m_CustomBlocks.Update();
    m_Tutorial.Update();
    m_CutScenes.Update(ms);
    m_BackgroundSounds.Update(ms);

    // The scene music gives way to a cut scene: it is stopped once, while a clip is current, and
    // its manager is not updated until the cut scene ends.
    if (m_CutScenes.IsPlaying())
    {
        if (m_Music.GetCurrentClip())
            m_Music.Stop();
    }
    else
        m_Music.Update();

    CDeveloperOverlay::GetInstance().Update(ms);
    // A negative delta is raised to 0 before the conversion; -1 would otherwise become 4294967295
    // milliseconds.
    m_SceneEffects.Update(uint32_t(std::max(ms, 0)));
    CMemberCalls::Record("EventListeners.Update");
    m_Listeners.Update(ms);
    CMemberCalls::Record("MorphObjects.Update");
    m_MorphObjects.Update(ms);
    CMemberCalls::Record("Quest.Update");
    // Tested again although Update has already done so, because the members above have run in
    // between.
    if (m_CurrentQuest)
        m_CurrentQuest->Update();

    CMemberCalls::Record("SceneViews.Update");
    m_SceneViews.Update(ms);
    // Comes after the views' update, so a quest that the last view let go of in this frame can be
    // released at once.
    ReleaseReplacedQuests();
    m_Hud.Update(ms);
    CMemberCalls::Record("Notepad.UpdateMotivation");
    m_Hud.GetNotepad().UpdateMotivation(ms);
    m_Minigames.Update(ms);
    m_Highlight.Update(ms);
    m_VolumeFader.Update(ms);
    m_Dialogues.Update(ms);
    if (m_Brewing.IsOpen())
        m_Brewing.Update(ms);

    UpdateAutosave(ms);

    // Script start and stop.
    const bool running = IsCurrentQuestRunning();
    // The old value is taken and the new one stored before the comparison, so each start or stop
    // of the scripts is acted on once.
    const bool wasRunning = m_ScriptsRunningAtLastUpdate;
    m_ScriptsRunningAtLastUpdate = running;
    if (wasRunning && !running)
    {
        m_Minigames.CheckMinigameMode();
        m_Hud.RefreshSceneState();
    }
    else if (!wasRunning && running)
    {
        // The image made before the tree started.
        WriteSaveFile();
        // Starts a full interval again, whether or not the write succeeded.
        m_AutosaveMs = kAutosaveMs;
    }

    // The quest that stopped being current is owed one script step.
    if (m_QuestSwitched)
    {
        // With the level quest current this picks "Progress", otherwise the level quest. Either
        // may be absent, hence the test before the step.
        qe::CQuest* other = m_CurrentQuest == m_LevelQuest.get() ? m_ProgressQuest.get() : m_LevelQuest.get();
        CMemberCalls::Record("OtherQuest.Update");
        if (other)
            other->Update();
        m_QuestSwitched = false;
        m_Hud.GetActiveAreaMarkers().SetScene(m_SceneViews.GetTopView());
    }

    // Stored after all the steps, so the next frame sees the state in which this one ended.
    m_BusyAtLastUpdate = IsBusy();

    // Asks afresh instead of using the value above, since the other quest's step has run since.
    // The HUD is refreshed once, in the first frame that ends without running scripts after one
    // that ended with them.
    if (IsCurrentQuestRunning())
        m_ScriptsRanSinceRefresh = true;
    else if (m_ScriptsRanSinceRefresh)
    {
        m_ScriptsRanSinceRefresh = false;
        m_Hud.RefreshSceneState();
    }
}

// Counts down from 3000: with frames of 16 ms, 187 frames leave 8 and the 188th gives -8, which
// triggers an attempt. The countdown goes on falling while scripts run, so after a long script the
// attempt follows in the first frame without one.
void CGameWindow::UpdateAutosave(int32_t ms)
{
    m_AutosaveMs -= ms;
    if (!m_CutScenes.IsPlaying() && IsCurrentQuestRunning())
    {
        // Scripts are running outside a cut scene: the hourglass shows, and both the save attempt
        // and the hover refresh wait.
        m_Cursor.ShowBusy();
        return;
    }
    if (m_AutosaveMs <= 0)
    {
        CMemberCalls::Record("Window.Autosave");
        // A refused attempt still writes the image made last.
        if (!Serialize())
            WriteSaveFile();
        // Also after a refused attempt, so the next try is a full interval away and not in the
        // next frame.
        m_AutosaveMs = kAutosaveMs;
    }
    // The game was busy when the last frame ended, so the hourglass may still show; the hover is
    // worked out again to replace it.
    if (m_BusyAtLastUpdate && !m_CutScenes.IsPlaying())
        RefreshHover();
}

void CGameWindow::RefreshHover()
{
    if (m_Dialogues.IsDialogueShown())
        return;
    const mw::gui::CPoint mouse = mw::gui::CCursorManager::GetInstance().GetMousePosition();
    // The move must come before the cursor's update, which reads the hover that the scene has
    // found. The item in hand goes along, as it is part of what the views judge the hover by.
    m_SceneViews.OnMouseMove({float(mouse.x), float(mouse.y)}, m_Hud.GetItemInHand().GetItemName());
    m_Cursor.Update(m_SceneViews.GetTopView());
}

mw::core::CPointF CGameWindow::ToTopScene(mw::core::CPointF point)
{
    qe::CSceneView& top = m_SceneViews.GetTopView();
    if (!top.GetScene())
        return point;
    return top.ScreenToScene(point.x, point.y);
}

// Later calls draw over earlier ones: scene, minigames and highlight at the bottom, then brewing,
// HUD, dialogues and tutorial. A cut scene replaces all of these, while the developer overlay, the
// window's own widgets and the progress text are drawn over either.
void CGameWindow::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_CutScenes.IsPlaying())
    {
        CMemberCalls::Record("SceneViews.Render");
        m_SceneViews.Render(renderer);
        m_Minigames.Render(renderer);
        m_Highlight.Render(renderer);
        if (m_Brewing.IsOpen())
            m_Brewing.Render(renderer);
        m_Hud.Render(renderer);
        m_Dialogues.Render(renderer);
        m_Tutorial.Render(renderer);
    }
    m_CutScenes.Render(renderer);
    CDeveloperOverlay::GetInstance().Render(renderer);
    mw::gui::CBaseWindow::Render(renderer);

    const std::string progress = m_Hud.GetMap().GetProgressText();
    if (!progress.empty())
    {
        const mw::graphics::CColor white = mw::graphics::kColorWhite;
        // Widens each char to one UTF-16 unit, which is right for ASCII text only.
        const std::u16string text(progress.begin(), progress.end());
        mw::graphics::DrawTextAlignedString(renderer, mw::core::CFontManager::GetInstance().FindFont("font20_sign"),
                                            text, 350.0f, 0.0f, 2, 2, 0, &white);
    }
}

void CGameWindow::OnOpen()
{
    Layout();
}

void CGameWindow::Layout()
{
    // Kept when there is no GUI manager or no renderer, which gives a scale of 1.
    int width = 1920;
    int height = 1080;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
            renderer->GetSourceSize(width, height);
    // Taken from the height alone: 720 lines give about 0.67 and 1440 about 1.33, whatever the
    // width.
    const float scale = float(height) / 1080.0f;
    m_Hud.Resize(width, height, scale);
    m_CutScenes.Resize(width, height, scale);
    m_Minigames.Resize(width, height, scale);
    m_SceneEffects.SetScreenScale(scale);
    m_Brewing.Resize(width, height, scale);
    CMemberCalls::Record("SceneViews.Layout");
    m_SceneViews.Layout(width, height, scale);
    m_Dialogues.Resize(width, height, scale);
    m_Tutorial.Resize(width, height, scale);
    // Opening again is how an open modal window gets to place itself for the new size; the counted
    // reference holds it during the call.
    if (mw::misc::CCountedRef<mw::gui::CBaseWindow> modal = GetModalWindow())
        modal->OnOpen();
    CDeveloperOverlay::GetInstance().SetSceneView(width, height, scale, &m_SceneViews.GetTopView());
    // The shown scene's objects now lie elsewhere on the screen.
    LogTopScene();
}

void CGameWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    (void)sender;
    if (name == "tutorial_mode_chosen")
        CloseModal();
    else if (name == "ingame_menu_go_to_main_menu")
    {
        CloseModal();
        ReturnToMainMenu();
    }
    else if (name == "ingame_menu_wnd_closed")
    {
        CloseModal();
        // Closing the in-game menu lifts the audio pause. After the end of the game there is no
        // level to go back to, so the main menu follows.
        m_Audio.PauseAll(false);
        if (m_GameEnded)
            ReturnToMainMenu();
    }
}

void CGameWindow::OnSceneChanged()
{
    qe::CSceneView& top = m_SceneViews.GetTopView();
    // RefreshHover below does nothing while a dialogue is shown, so this call makes sure that the
    // cursor follows the new scene in that case too.
    m_Cursor.Update(top);
    m_Minigames.ActivateForScene(top);
    m_SceneEffects.InterruptAll();
    m_Hud.OnSceneChanged(top);
    m_Tutorial.GetMessageBox().SetSceneView(&top);
    RefreshHover();
    LogTopScene();
}

void CGameWindow::OnSceneClosed(qe::CScene& scene)
{
    m_BackgroundSounds.ClearMiniscene();
    m_Hud.OnSceneClosed(scene);
    m_Brewing.OnSceneClosed(scene);
}

void CGameWindow::LogTopScene()
{
    qe::CSceneView& top = m_SceneViews.GetTopView();
    qe::CScene* scene = top.GetScene();
    if (!scene)
        return;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "top scene %s", scene->GetId().c_str());
    for (const auto& object : scene->GetObjects())
    {
        if (object->GetId().IsEmpty() ||
            object->HasStateFlag(qe::StateNotClickable | qe::StateHidden | qe::StateRemoved))
            continue;
        const mw::core::CPointF centre = object->GetPosition();
        const mw::core::CPointF size = object->GetSize();
        // The position is the object's centre, so half the size is taken off and added to get two
        // opposite corners. A centre of 500, 300 with a size of 100 by 40 gives 450, 280 and 550,
        // 320; both are converted to the screen and logged as left, top, width and height.
        const mw::core::CPointF a = top.SceneToScreen(centre.x - size.x / 2, centre.y - size.y / 2);
        const mw::core::CPointF b = top.SceneToScreen(centre.x + size.x / 2, centre.y + size.y / 2);
        const mw::core::CFixedString& id = object->GetId();
        log.Print("game", 1, "scene object %.*s %d %d %d %d", int(id.Length()),
                  static_cast<const char*>(id.RawChars()), int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y));
    }
    // Written out at once, so that whoever follows the log during a run sees the new positions
    // without delay.
    log.Flush();
}

} // namespace game
