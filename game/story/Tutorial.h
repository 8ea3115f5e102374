#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/Settings.h"
#include "game/shell/MemberCalls.h"
#include "game/story/TutorialMessageBox.h"
#include "game/story/TutorialStep.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CCustomBlockHost;
class CGameEvent;
class CGameWindow;
class CHud;

// The tutorial: "tutorial_step" blocks start its lessons, one at a time, on
// the scene of the block. A running step shows its message box, may block
// the game events it does not wait for, and ends when its events have
// happened, its time ran out or the player dismissed the message. The
// tutorial remembers the steps that ended and the lessons the player learnt
// by playing, and saves both with the game.
class CTutorial
{
public:
    static constexpr int32_t kSaveSize = 3124;
    static constexpr int32_t kMaxCompleted = 32;
    static constexpr int32_t kLessonCount = 10;

    // Modes of the ordinary and the potion-brewing steps.
    enum EMode : int32_t
    {
        ModeNotChosen = 0,
        ModeOff = 1,
        ModeOn = 2,
    };
    // Asked by IsSuppressed.
    enum ESuppressionKind : int32_t
    {
        CurrentStep = 0,
        OrdinaryStep = 1,
        ProgressStep = 2,
    };
    // The lessons learnt by playing, in their saved order.
    enum ELesson : int32_t
    {
        LessonHintUsed,
        LessonMinisceneClosed,
        LessonNotebookOpened,
        LessonNotebookClosed,
        LessonInventoryOpen,
        LessonMinigameSkipped,
        LessonDragonFed,
        LessonCuttingDone,
        LessonMortarDone,
        LessonRecipeBookLearnt,
    };

    CTutorial();
    virtual ~CTutorial() = default;
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Binds the tutorial to the game window (not owned; null: none), loads
    // the messages file; the bonus chapter switches both modes off.
    virtual void Init(CGameWindow* window, bool bonusChapter);
    // Where the tutorial asks for the top scene: the game window after Init.
    void SetHost(CCustomBlockHost* host) { m_Host = host; }
    // Tests put a box of their own in place of the tutorial's (null: its own).
    void UseMessageBox(CTutorialMessageBox* box) { m_MessageBox = box ? box : &m_OwnMessageBox; }

    // Once a frame: the box's fades, then the running step's time limits.
    virtual void Update();
    virtual void Render(mw::graphics::CRenderer& renderer);
    virtual void Resize(int width, int height, float scale);

    // Offers the event to the running step; true when the step blocks it.
    virtual bool OnGameEvent(const CGameEvent& event);
    // Learns the lessons of the event.
    virtual void RecordGameEvent(const CGameEvent& event);
    // Starts the step of the name on the block's scene (progress: a step of
    // the brewing level); refused silently when the step ended before, its
    // mode switches it off, its scene is not on top or its lesson is learnt.
    virtual void StartStep(const mw::core::CFixedString& id, bool progress, qe::CScene* scene);
    // A step runs: its "tutorial_step" block waits.
    virtual bool IsStepActive() const { return m_State == StateRunning; }
    // The step holds the inventory open and its scene is on top.
    virtual bool IsStepOnTopScene() const;
    // The tutorial asked the HUD to show or hide the inventory.
    virtual bool IsHudRefreshPending() const { return m_HudRefreshPending; }
    virtual void SetHudRefreshPending(bool pending) { m_HudRefreshPending = pending; }

    // A click at a point of the top scene; true when the step takes it.
    virtual bool OnMouseClick(int x, int y);
    // The click pass before the game's own handlers: a click on the shown
    // message box fills the shared event (4, 5 on the skip link, 18 during
    // "open_notebook") and is taken.
    virtual bool OnMessageClick(int x, int y, CGameEvent& event);
    virtual bool OnMouseMove(mw::core::CPointF point);

    CTutorialMessageBox& GetMessageBox() { return *m_MessageBox; }
    CGameWindow* GetGameWindow() const { return m_Window; }

    // The ordinary steps' mode.
    virtual int32_t GetMode() const { return m_Mode; }
    int32_t GetBrewingMode() const { return m_BrewingMode; }
    // 2 yes, 1 no (fires event 35 and ends a running step it switches off).
    virtual void SetMode(int32_t mode);

    bool IsSuppressed(int32_t kind) const;
    bool IsStepNeedless(std::string_view name) const;
    // The step's name, also after it ended.
    const mw::core::CFixedString88& GetCurrentStepName() const { return m_Step.GetName(); }
    // A stage of the step of the name is pending.
    bool IsCurrentStep(std::string_view name) const;
    const CTutorialStep& GetCurrentStep() const { return m_Step; }
    // 0 no step yet, 1 a step runs, 2 the last step ended.
    int32_t GetState() const { return m_State; }
    bool HasLesson(ELesson lesson) const { return m_Lessons[size_t(lesson)]; }
    int32_t GetCompletedCount() const { return m_CompletedCount; }
    const mw::core::CFixedString88& GetCompletedName(int32_t index) const { return m_Completed[size_t(index)]; }
    bool IsCompleted(std::string_view name) const;

    // The step of the name with its message's placement, from the table.
    CTutorialStep BuildStep(const mw::core::CFixedString& name, qe::CScene* scene);
    // Applies the messages file's style to the box and reads the step's
    // `message` element; a missing element leaves the defaults. Always true.
    bool LoadStepMessage(std::string_view name, CTutorialStepMessage& message);
    // The running step ended: it joins the completed names.
    void MarkStepCompleted();

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer);
    // False refuses the section (a count outside 0..32, a mode outside 0..2,
    // a damaged or repeated name, or too few bytes); nothing is changed then.
    virtual bool LoadState(qe::CStateReader& reader);

private:
    enum EState : int32_t
    {
        StateNone = 0,
        StateRunning = 1,
        StateEnded = 2,
    };

    // The scene shown in the top view, or null.
    qe::CScene* GetTopScene() const;
    // A step runs on the top scene.
    bool IsStepRelevant() const;
    // Not suppressed and relevant: the step takes input.
    bool IsListening() const { return !IsSuppressed(CurrentStep) && IsStepRelevant(); }

    int32_t m_State = StateNone;
    int32_t m_Mode = ModeNotChosen;
    int32_t m_BrewingMode = ModeOn;
    std::array<bool, kLessonCount> m_Lessons = {};
    // The names of the steps that ended, in order; m_CompletedCount used.
    std::array<mw::core::CFixedString88, kMaxCompleted> m_Completed;
    int32_t m_CompletedCount = 0;
    // Set by "use_the_handle", never cleared.
    bool m_InventoryHeld = false;
    bool m_HudRefreshPending = false;
    CTutorialStep m_Step;
    CTutorialMessageBox m_OwnMessageBox;
    // m_OwnMessageBox unless a test gave another; not owned.
    CTutorialMessageBox* m_MessageBox = &m_OwnMessageBox;
    // Not owned.
    CGameWindow* m_Window = nullptr;
    CCustomBlockHost* m_Host = nullptr;
    CHud* m_Hud = nullptr;
    // "properties/tutorial_messages.xml", kept for the whole game.
    mw::core::CSettings m_Messages;
};

// The skip confirmation's "yes": the running game's tutorial is switched off
// (nothing without a running game).
void OnTutorialSkipConfirmed();

} // namespace game
