#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/Settings.h"
#include "game/hud/HudPiece.h"
#include "game/hud/Map.h"
#include "game/hud/NotepadTutorialPages.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"

namespace mw::graphics
{
class CFont;
class CSurface;
} // namespace mw::graphics

namespace qe
{
class CQuest;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;
class CHud;
class CInventory;

// A task of "properties/tasks.xml" as the notepad lists it.
struct CNotepadTask
{
    mw::core::CFixedString88 id;
    int32_t stringId = 0;
    // Design units: lines x the line step of "font30".
    int32_t textHeight = 0;
    // Seen completed: dropped when the player leaves the task page.
    bool removed = false;
    bool completed = false;
    // 0 when absent.
    int32_t motivationString1 = 0;
    int32_t motivationString2 = 0;
    // Sound types; empty when absent.
    mw::core::CFixedString88 motivationSound1;
    mw::core::CFixedString88 motivationSound2;
    int32_t priority = 0;
    // Indices into the strike clip pool, one per text line (at most four).
    int32_t strikeCount = 0;
    std::array<int32_t, 4> strikeClips{};
    // Empty for a top-level task.
    mw::core::CFixedString88 parent;
};

// The player's notebook on the HUD. Closed, a button in the bottom-left
// corner that animates when something new is written into it; open, a book
// over the scene with four bookmarks for its pages: notes (one per page,
// each with a voice), memorials (two per double page), the level's tasks in
// two hand-written columns (completed ones struck through) and the map page.
// Scripts fill it; it reminds an idle player of the most important open task.
// Points are screen pixels; positions in the book are design units.
class CNotepad : public CHudPiece
{
public:
    enum PageKind : int32_t
    {
        PageNotes = 0,
        PageMemorials = 1,
        PageTasks = 2,
        PageMap = 3,
    };
    // The button's seven states.
    enum ButtonState : int32_t
    {
        ButtonNormal = 0,
        ButtonOpen = 1,
        ButtonNormalOver = 2,
        ButtonClose = 3,
        ButtonNewsPassive = 4,
        ButtonNewsReceive = 5,
        ButtonNewsOver = 6,
    };

    // The budget of the notepad's saved state with its map and tutorial pages;
    // stored saved games rely on it.
    static constexpr int32_t kSaveSize = 33964;
    // The notepad's own part stays within this many bytes: the budget less the
    // map page's 1036 and the 40 the tutorial pages write.
    static constexpr int32_t kOwnSaveLimit = kSaveSize - CMap::kSaveSize - 40;
    static constexpr int32_t kStrikeClipCount = 160;
    // The page flip timer while no flip runs.
    static constexpr int32_t kFlipIdle = 500;

    explicit CNotepad(bool bonusChapter = false);
    ~CNotepad() override;
    CNotepad(const CNotepad&) = delete;
    CNotepad& operator=(const CNotepad&) = delete;

    // The level's quest, inventory, the game window and the HUD (none owned;
    // each may be null); the map page gets the first three.
    virtual void SetLevel(qe::CQuest& quest, CInventory* inventory, CGameWindow* window, CHud* hud);
    void Resize(int32_t width, int32_t height, float scale) override;
    void EnterMaxisceneMode();
    void LeaveMaxisceneMode();
    void Dock() override { EnterMaxisceneMode(); }
    void Undock() override { LeaveMaxisceneMode(); }

    void Render(mw::graphics::CRenderer& renderer) override;
    void Update(int32_t ms) override;
    bool OnClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    // From the scroll button (tasks), the map button (map) and the notes
    // float window (memorials); nothing while there is no note.
    virtual void Open(int32_t pageKind);
    virtual void Close();
    virtual bool IsOpen() const { return m_Open; }
    // The map page shows over the book.
    virtual bool IsMapOpen() const { return m_Open && m_Map.IsOpen(); }

    // The game's script commands.
    virtual void AddNote(const mw::core::CFixedString& name, const mw::core::CFixedString& voice);
    virtual void AddMemorial(const mw::core::CFixedString& name);
    virtual void DeleteNote(const mw::core::CFixedString& name);
    // Adds the task of tasks.xml, its missing parents first. index: where a
    // task without a parent goes, -1 at the end; the new task's index, or -1
    // when nothing was added.
    virtual int32_t AddTask(const mw::core::CFixedString& id, bool asParent, int32_t index);
    // Completes the first task of the id's text, and the parents whose
    // sub-tasks are then all complete unless keepParentOpen.
    virtual void CompleteTask(const mw::core::CFixedString& id, bool keepParentOpen);

    // Every frame, from the game window: the wait for the idle reminder.
    virtual void UpdateMotivation(int32_t ms);
    // A scene click restarts the wait for the next motivation reminder.
    virtual void ResetMotivationTimer() { m_IdleMs = 0; }
    // The game window's click gate: the event a release at the point means;
    // true when the notepad answers for it.
    virtual bool DescribeClick(mw::core::CPointF point, CGameEvent& event);
    // The skip dialog was accepted: the game's tutorial ends.
    void OnTutorialSkipConfirmed();

    int32_t GetSaveSize() const { return kSaveSize; }
    // The notepad's own part: 44 + 196 per note + 96 per memorial + 404 per task.
    int32_t GetOwnSaveLength() const;
    virtual void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing changed, for bytes that do not hold a notepad.
    virtual bool LoadState(qe::CStateReader& reader);

    CMap& GetMap() { return m_Map; }
    CNotepadTutorialPages& GetTutorialPages() { return m_TutorialPages; }
    bool IsBonusChapter() const { return m_BonusChapter; }
    int32_t GetNoteCount() const { return int32_t(m_Notes.size()); }
    int32_t GetMemorialCount() const { return int32_t(m_Memorials.size()); }
    const std::vector<mw::core::CFixedString88>& GetNotes() const { return m_Notes; }
    const std::vector<mw::core::CFixedString88>& GetMemorials() const { return m_Memorials; }
    const std::vector<CNotepadTask>& GetTasks() const { return m_Tasks; }
    bool IsNoteHeard(size_t index) const { return index < m_Heard.size() && m_Heard[index]; }
    int32_t GetPageKind() const { return m_PageKind; }
    int32_t GetNotePage() const { return m_NotePage; }
    int32_t GetMemorialPage() const { return m_MemorialPage; }
    int32_t GetTaskPage() const { return m_TaskPage; }
    int32_t GetTaskPageCount() const { return m_TaskPageCount; }
    int32_t GetFirstVisibleTask() const { return m_FirstVisible; }
    int32_t GetLastVisibleTask() const { return m_LastVisible; }
    int32_t GetButtonState() const { return m_ButtonState; }
    int32_t GetHoveredBookmark() const { return m_HoveredBookmark; }
    bool IsFlipping() const { return m_FlipTimer < kFlipIdle; }
    bool HasNews() const { return m_TaskNews || m_MemorialNews || m_NoteNews; }
    bool GetVoiceToggle() const { return m_VoiceToggle; }
    // Milliseconds the added sounds keep quiet; -1 none.
    int32_t GetSoundPause() const { return m_SoundPauseMs; }
    bool IsTaskPageSeen() const { return m_TaskPageSeen; }
    bool IsMapPageSeen() const { return m_MapPageSeen; }
    int32_t GetUsedStrikeClips() const;
    // A used clip of the pool; null for a free one or another index.
    const CSelfScalingClip* GetStrikeClip(int32_t index) const;
    // Screen pixels: a point inside the closed button, and the book's drawn place.
    mw::core::CPointF GetButtonPoint() const;
    const CScreenPlacement* GetBookPlacement() const;
    // The drawn place of the button's current clip.
    const CScreenPlacement* GetButtonPlacement() const;
    // The drawn places of a bookmark's normal texture, the close tab and the page corners.
    const CScreenPlacement* GetBookmarkPlacement(int32_t bookmark) const;
    const CScreenPlacement* GetCloseTabPlacement() const;
    const CScreenPlacement* GetCornerPlacement(bool next) const;

private:

    // Data: Notepad.cpp.
    bool LoadTaskRecord(const mw::core::CFixedString& id, CNotepadTask& task) const;
    // The task's text height and strike clips, as when it is added.
    void BuildTaskLines(CNotepadTask& task);
    void ReleaseStrikeClips(CNotepadTask& task);
    int32_t MeasureLastLine(const std::u16string& text, int32_t lineWidth) const;
    int32_t AddTaskChained(const mw::core::CFixedString& id, bool asParent, int32_t index,
                           std::vector<std::string>& chain);
    void CompleteTaskChained(const mw::core::CFixedString& id, bool keepParentOpen, int32_t depth);
    void ShowMotivation();
    // The added sounds' rule; the pause is checked and set only for those.
    bool MaySoundAdded(bool pause) const;
    void PlayAddedSound(const char* type);
    void PlayNoteVoice();
    void StopNoteVoice();
    // Fires the event of the id through the tutorial and the dispatcher.
    void RaiseEvent(int32_t id);
    // Whether one more record of that many bytes keeps the own part within its limit.
    bool HasRoomFor(int32_t bytes, const char* what) const;

    // Panel: NotepadPanel.cpp.
    void LoadResources();
    void Layout();
    void PlaceButton();
    void SetButtonState(int32_t state, bool force);
    bool IsInsideButton(mw::core::CPointF point) const;
    void PaginateTasks();
    void PlaceStrikeClips();
    void StrikeCompletedTasks();
    void LeaveTaskPage();
    void RefreshNotePage();
    void RefreshMemorialPage();
    void RefreshCornerStates();
    void RefreshPageContent();
    void PlaceBookmarkLabels();
    void RenderBookmarks(mw::graphics::CRenderer& renderer);
    void RenderTaskPage(mw::graphics::CRenderer& renderer);
    void RenderPageFrame(mw::graphics::CRenderer& renderer);
    void SetTaskLineCurve(int32_t column, int32_t row) const;
    bool CanTurn(bool forward) const;
    void TurnPage(bool forward);
    // Clicks while open, after the flip and tutorial checks.
    bool OnOpenClick(mw::core::CPointF point);
    void OnMapClick(mw::core::CPointF point);
    void CloseByTab();
    void ChooseBookmark(int32_t bookmark);
    // Logs the page shown ("opened" or "shows"), where the bookmarks and the
    // close tab lie, and on the task page each task as open or struck.
    void LogPage(const char* event, int32_t pageKind) const;
    bool InBookmarkStrip(mw::core::CPointF point) const;
    bool InBackground(mw::core::CPointF point) const;
    float BackgroundCentreX() const;
    void ChooseTutorialPage();
    void DropItemInHand();
    void HideDescription();

    // Lists, in step: a voice and a heard flag per note.
    std::vector<mw::core::CFixedString88> m_Notes;
    std::vector<mw::core::CFixedString88> m_Voices;
    std::vector<bool> m_Heard;
    std::vector<mw::core::CFixedString88> m_Memorials;
    std::vector<CNotepadTask> m_Tasks;

    int32_t m_PageKind = PageNotes;
    // 1-based: the note shown, the memorial and task double pages.
    int32_t m_NotePage = 1;
    int32_t m_MemorialPage = 1;
    int32_t m_TaskPage = 1;
    int32_t m_TaskPageCount = 1;
    // The visible tasks; 500 first means none.
    int32_t m_FirstVisible = 500;
    int32_t m_LastVisible = -1;
    bool m_Open = false;
    bool m_OpenedOnce = false;
    bool m_TaskPageSeen = false;
    bool m_MapPageSeen = false;
    bool m_OpenedOnMap = false;
    // Set by the button: the book opens once the button's open state has run.
    bool m_OpenPending = false;
    bool m_TaskNews = false;
    bool m_MemorialNews = false;
    bool m_NoteNews = false;
    // -1 none, else 0 to 3.
    int32_t m_HoveredBookmark = -1;
    // -1 none, 0 previous, 1 next.
    int32_t m_HoveredCorner = -1;
    bool m_CloseHovered = false;
    bool m_VoiceTabHovered = false;
    bool m_ButtonHovered = false;
    // 0 normal, 1 hovered, 3 disabled.
    std::array<int32_t, 2> m_CornerStates{};
    // Counts 0 to 500 while a page turns.
    int32_t m_FlipTimer = kFlipIdle;
    // -1 none, 0 previous, 1 next.
    int32_t m_FlipDirection = -1;
    // 1 while a note's voice plays or is about to.
    bool m_VoiceToggle = false;
    int m_VoiceHandle = 0;
    // Milliseconds; -1 none.
    int32_t m_VoiceLeftMs = -1;
    // Milliseconds the added sounds keep quiet; -1 none.
    int32_t m_SoundPauseMs = -1;
    uint32_t m_IdleMs = 0;
    // 0: no reminders.
    uint32_t m_WaitMotivationMs = 0;
    bool m_MaxisceneMode = false;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    bool m_BonusChapter = false;

    // The button: a clip per state, its state and how long the state holds.
    std::array<CSelfScalingClip, 7> m_ButtonClips;
    int32_t m_ButtonState = ButtonNormal;
    int32_t m_ButtonStateMs = 0;
    int32_t m_ButtonHoldMs = 0;

    // The open book.
    CSelfScalingClip m_Background;
    CSelfScalingClip m_NoteClip;
    std::array<CSelfScalingClip, 2> m_MemorialClips;
    std::array<CSelfScalingTexture, 4> m_BookmarksNormal;
    std::array<CSelfScalingTexture, 4> m_BookmarksHovered;
    std::array<CSelfScalingClip, 4> m_BookmarksActive;
    std::array<CSelfScalingClip, 4> m_BookmarkLabels;
    CSelfScalingTexture m_Patch;
    std::array<CSelfScalingTexture, 2> m_CloseTab;
    std::array<CSelfScalingTexture, 2> m_VoiceTabBack;
    // 06 forms (not hovered) and 07 forms (hovered), for voice off and on.
    std::array<CSelfScalingTexture, 2> m_VoiceIconOff;
    std::array<CSelfScalingTexture, 2> m_VoiceIconOn;
    // By corner state: normal, on, press, off.
    std::array<CSelfScalingTexture, 4> m_PreviousCorner;
    std::array<CSelfScalingTexture, 4> m_NextCorner;
    std::array<CSelfScalingClip, 2> m_PageTurnClips;
    // Not owned.
    mw::graphics::CSurface* m_Bullet = nullptr;
    mw::graphics::CFont* m_PageFont = nullptr;
    mw::graphics::CFont* m_TaskFont = nullptr;
    // The width of the short strike clip's template, design units.
    float m_ShortStrikeWidth = 0.0f;

    // Pool of strike clips; a task's clips come back when it is dropped.
    std::vector<std::unique_ptr<CSelfScalingClip>> m_StrikePool;
    std::vector<bool> m_StrikeUsed;

    CMap m_Map;
    CNotepadTutorialPages m_TutorialPages;
    // "properties/tasks.xml", kept for the task lookups.
    mw::core::CSettings m_TaskSettings;

    // Not owned; null until SetLevel.
    CGameWindow* m_Window = nullptr;
    CHud* m_Hud = nullptr;
};

} // namespace game
