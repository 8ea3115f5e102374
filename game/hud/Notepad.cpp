/*
 * Keeps the content of the player's notepad: notes with their voices, memorials, and tasks that
 * may have parents. An addition is accepted only while the saved form stays within a byte budget;
 * it then updates its page and puts the button into a news state. Tasks come from
 * properties/tasks.xml and borrow clips for crossing them out from a fixed pool, so these have to
 * be given back before the list is replaced. An idle timer reminds the player of an open task.
 * SaveState and LoadState share one field order, and LoadState checks all of the notepad's own
 * fields before it changes them.
 */
#include "game/hud/Notepad.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLog.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/DialogueManager.h"
#include "game/story/Tutorial.h"
#include "game/story/VolumeFader.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

using mw::core::CFixedString;
using mw::core::CFixedString88;

constexpr int32_t kTaskLineWidth = 430;
constexpr int32_t kSubTaskIndent = 20;
constexpr int32_t kMaxStrikeLines = 4;
// While a reminder is blocked the idle time stops growing here.
constexpr uint32_t kBlockedIdleCap = 50000;
constexpr int32_t kSoundPauseMs = 500;
constexpr float kVoiceFadeMs = 500.0f;
// Bytes of each saved record.
constexpr int32_t kOwnFixedBytes = 44;
// A name takes 96 bytes, a number or flag 4. A note is a name, a voice and a heard flag, 96 + 96 +
// 4 = 196; a task is four names and five numbers or flags, 384 + 20 = 404; the fixed part is
// eleven of these, 44. A field added to SaveState has to be counted here as well.
constexpr int32_t kNoteBytes = 196;
constexpr int32_t kMemorialBytes = 96;
constexpr int32_t kTaskBytes = 404;
// Parents of parents are followed this deep at most.
constexpr size_t kMaxParentDepth = 32;
constexpr const char* kLongStrike = "game_screens_noterpad_task_delete03";
constexpr const char* kShortStrike = "game_screens_noterpad_task_delete02";

CFixedString88 Hashed(const char* text)
{
    CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

CFixedString88 Copy(const CFixedString& text)
{
    CFixedString88 name;
    name.AssignN(static_cast<const char*>(text.RawChars()), text.Length());
    name.UpdateHash();
    return name;
}

std::string_view View(const CFixedString& text)
{
    return {static_cast<const char*>(text.RawChars()), text.Length()};
}

mw::core::CLog& Log() { return mw::core::CLog::GetInstance(); }

// A name as a fresh record: what lies past its end in memory (a cleared
// longer name, say) is not written.
void WriteName(qe::CStateWriter& writer, const CFixedString& name) { writer.WriteString(Copy(name)); }

void ReadInt(const mw::core::CSettingsGroup& node, const char* key, int32_t& out)
{
    // Zeroed first, so unless the reader stores a number the result is 0 and not what out held
    // before.
    out = 0;
    ReadIntAttribute(node, key, out);
}

// The task's text from the string table; empty when it has none.
std::u16string TaskText(int32_t stringId)
{
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(stringId);
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

CNotepad::CNotepad(bool bonusChapter) : m_BonusChapter(bonusChapter)
{
    // The strike clips are made once and lent to tasks by index; m_StrikeUsed marks the ones lent
    // out.
    m_StrikePool.reserve(kStrikeClipCount);
    for (int32_t i = 0; i < kStrikeClipCount; ++i)
    {
        m_StrikePool.push_back(std::make_unique<CSelfScalingClip>());
        m_StrikePool.back()->CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    }
    m_StrikeUsed.assign(kStrikeClipCount, false);
    LoadResources();
    SetButtonState(ButtonNormal, true);
    Layout();
    if (m_TaskSettings.LoadXml("properties/tasks.xml"))
    {
        int32_t wait = 0;
        if (const mw::core::CSettingsGroup* settings = m_TaskSettings.FindChild(Hashed("settings")))
            ReadIntAttribute(*settings, "wait_motivation_time", wait);
        // A negative wait is kept as 0, which turns the reminders off; cast to unsigned, -1 would
        // be a wait of about 49 days.
        m_WaitMotivationMs = wait > 0 ? uint32_t(wait) : 0;
    }
    if (bonusChapter)
        m_TutorialPages.Disable();
}

CNotepad::~CNotepad() = default;

// The window and the HUD are borrowed. The notepad's methods here test both for null before using
// them.
void CNotepad::SetLevel(qe::CQuest& quest, CInventory* inventory, CGameWindow* window, CHud* hud)
{
    m_Window = window;
    m_Hud = hud;
    m_Map.SetLevel(quest, inventory, window);
}

// Length of the notepad's own part of the saved state, without the map and tutorial pages. Two
// notes, one memorial and three tasks give 44 + 392 + 96 + 1212 = 1744. It has to agree with what
// SaveState writes.
int32_t CNotepad::GetOwnSaveLength() const
{
    return kOwnFixedBytes + kNoteBytes * GetNoteCount() + kMemorialBytes * GetMemorialCount() +
           kTaskBytes * int32_t(m_Tasks.size());
}

// Asked before anything is added, because LoadState refuses a state over the same limit. Filling
// the budget exactly is allowed.
bool CNotepad::HasRoomFor(int32_t bytes, const char* what) const
{
    if (GetOwnSaveLength() + bytes <= kOwnSaveLimit)
        return true;
    Log().Print("game", 3, "the notepad is full: the %s is not added", what);
    return false;
}

// Notes and memorials.

void CNotepad::AddNote(const CFixedString& name, const CFixedString& voice)
{
    CMemberCalls::Record("Notepad.AddNote", std::string(CallText(name)) + "," + std::string(CallText(voice)));
    if (!HasRoomFor(kNoteBytes, "note"))
        return;
    PlayAddedSound("notepad_add");
    // These three lists run in parallel: one index stands for the same note in each, so they have
    // to grow and shrink together.
    m_Notes.push_back(Copy(name));
    m_Voices.push_back(Copy(voice));
    m_Heard.push_back(false);
    // Pages count from 1. Once the notepad has been opened, a new note turns it to the last page;
    // until then it stays on the page it had, with 0 raised to 1.
    if (m_OpenedOnce)
        m_NotePage = GetNoteCount();
    else
        m_NotePage = std::max(m_NotePage, 1);
    RefreshNotePage();
    m_NoteNews = true;
    SetButtonState(ButtonNewsReceive, false);
    LogHudLine("notepad note added %s", m_Notes.back().c_str());
}

void CNotepad::AddMemorial(const CFixedString& name)
{
    CMemberCalls::Record("Notepad.AddMemorial", CallText(name));
    if (!HasRoomFor(kMemorialBytes, "memorial"))
        return;
    PlayAddedSound("notepad_add_note");
    m_Memorials.push_back(Copy(name));
    // Two memorials share a page: the first and second give page 1, the third gives (3 - 1) / 2 +
    // 1 = 2.
    m_MemorialPage = (GetMemorialCount() - 1) / 2 + 1;
    RefreshMemorialPage();
    m_MemorialNews = true;
    // A memorial that comes while the button is still in ButtonNewsReceive moves it on to
    // ButtonNewsOver instead of asking for the same state again.
    SetButtonState(m_ButtonState == ButtonNewsReceive ? ButtonNewsOver : ButtonNewsReceive, false);
    LogHudLine("notepad memorial added %s", m_Memorials.back().c_str());
}

void CNotepad::DeleteNote(const CFixedString& name)
{
    CMemberCalls::Record("Notepad.DeleteNote", CallText(name));
    for (size_t i = 0; i < m_Notes.size(); ++i)
    {
        if (View(m_Notes[i]) != View(name))
            continue;
        // Only the first note with this name goes, and all three lists lose the same index. An
        // unknown name changes nothing.
        m_Notes.erase(m_Notes.begin() + std::ptrdiff_t(i));
        m_Voices.erase(m_Voices.begin() + std::ptrdiff_t(i));
        m_Heard.erase(m_Heard.begin() + std::ptrdiff_t(i));
        // The page may not pass the count: with three notes and page 3 shown, a deletion leads to
        // page 2. Deleting the only note gives page 0, which LoadState accepts too.
        if (m_NotePage > GetNoteCount())
        {
            m_NotePage = GetNoteCount();
            RefreshNotePage();
        }
        return;
    }
}

// Tasks.

bool CNotepad::LoadTaskRecord(const CFixedString& id, CNotepadTask& task) const
{
    const mw::core::CSettingsGroup* node = m_TaskSettings.FindChildByValue(Hashed("task"), Hashed("id"), View(id));
    if (!node)
        return false;
    // Starts from a blank task, so nothing from an earlier use of the object remains. For an id
    // that is not in the file the caller's task is left alone.
    task = CNotepadTask();
    task.id = Copy(id);
    ReadInt(*node, "string_id", task.stringId);
    ReadInt(*node, "motiv_string1", task.motivationString1);
    ReadInt(*node, "motiv_string2", task.motivationString2);
    ReadInt(*node, "priority", task.priority);
    task.motivationSound1 = CFixedString88(node->GetValue(Hashed("motiv_sound1")).c_str());
    task.motivationSound2 = CFixedString88(node->GetValue(Hashed("motiv_sound2")).c_str());
    task.parent = CFixedString88(node->GetValue(Hashed("parent")).c_str());
    task.motivationSound1.UpdateHash();
    task.motivationSound2.UpdateHash();
    task.parent.UpdateHash();
    return true;
}

// Wraps the text word by word to find the width of its last line, which decides between the short
// and the long strike clip. The result includes the bullet's width and a fixed 30.
int32_t CNotepad::MeasureLastLine(const std::u16string& text, int32_t lineWidth) const
{
    std::u16string_view rest = text;
    std::u16string_view line;
    // Words go onto a line while it stays within the width.
    while (!rest.empty())
    {
        size_t end = rest.find(u' ');
        std::u16string_view word = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (line.empty())
        {
            line = word;
            continue;
        }
        // line and word both point into text, so the joined line is one view from the start of
        // line to the end of word, with the space between. For "find" followed by "the" that is 5
        // + 3 = 8 characters. A word wider than the line still gets a line of its own.
        const size_t start = size_t(line.data() - text.data());
        const std::u16string_view longer(text.data() + start, size_t(word.data() - line.data()) + word.size());
        if (m_TaskFont && int32_t(m_TaskFont->GetTextWidth(longer)) > lineWidth)
            line = word;
        else
            line = longer;
    }
    const int32_t width = m_TaskFont ? int32_t(m_TaskFont->GetTextWidth(line)) : 0;
    const int32_t bullet = m_Bullet ? int32_t(m_Bullet->GetWidth()) : 0;
    return width + bullet + 30;
}

// Works out the task's height and lends it a stopped strike clip per line, four at most. Clips it
// already holds are given back first, so a repeated call does not drain the pool.
void CNotepad::BuildTaskLines(CNotepadTask& task)
{
    ReleaseStrikeClips(task);
    const std::u16string text = TaskText(task.stringId);
    const int32_t indent = task.parent.IsEmpty() ? 0 : kSubTaskIndent;
    const int32_t lineWidth = kTaskLineWidth - indent;
    const int32_t textWidth = m_TaskFont ? int32_t(m_TaskFont->GetTextWidth(text)) : 0;
    // An estimate from the unwrapped width. A width of 850 makes 850 / 430 + 1 = 2 lines at the
    // top level, but 850 / 410 + 1 = 3 for a subtask, whose lines are 20 narrower.
    const int32_t lines = textWidth / lineWidth + 1;
    // Without the font a line is as tall as the font would be.
    const int32_t step = m_TaskFont ? m_TaskFont->GetPixHeight() + m_TaskFont->GetLineGap() : 30;
    task.textHeight = lines * step;

    const int32_t wanted = std::min(lines, kMaxStrikeLines);
    const bool lastLong = float(MeasureLastLine(text, lineWidth)) > m_ShortStrikeWidth;
    for (int32_t line = 0; line < wanted; ++line)
    {
        auto free = std::find(m_StrikeUsed.begin(), m_StrikeUsed.end(), false);
        if (free == m_StrikeUsed.end())
        {
            // Every clip strikes a listed task: this one is struck on fewer lines.
            Log().Print("game", 2, "the notepad's %d strike clips are all in use", kStrikeClipCount);
            break;
        }
        const int32_t index = int32_t(free - m_StrikeUsed.begin());
        *free = true;
        CSelfScalingClip& clip = *m_StrikePool[size_t(index)];
        // Only the last strike may be the short one; the lines above it are taken as full.
        const bool last = line == wanted - 1;
        clip.Load(Hashed(last && !lastLong ? kShortStrike : kLongStrike));
        clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        clip.SetScale(1.0f, 1.0f);
        clip.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
        if (mw::misc::anim::CClip* anim = clip.GetClip())
            anim->Stop();
        task.strikeClips[size_t(task.strikeCount++)] = index;
    }
}

// Clears the marks only: the clips stay in the pool, and BuildTaskLines loads them afresh for the
// next task that gets them.
void CNotepad::ReleaseStrikeClips(CNotepadTask& task)
{
    for (int32_t i = 0; i < task.strikeCount; ++i)
        m_StrikeUsed[size_t(task.strikeClips[size_t(i)])] = false;
    task.strikeCount = 0;
}

int32_t CNotepad::GetUsedStrikeClips() const
{
    return int32_t(std::count(m_StrikeUsed.begin(), m_StrikeUsed.end(), true));
}

// Null for an index outside the pool and for a clip that no task holds. The pool keeps ownership.
const CSelfScalingClip* CNotepad::GetStrikeClip(int32_t index) const
{
    if (index < 0 || index >= kStrikeClipCount || !m_StrikeUsed[size_t(index)])
        return nullptr;
    return m_StrikePool[size_t(index)].get();
}

// Returns the position the task got, or -1 when it was not added. index counts only for a task
// without a parent; a negative or too large one means the end.
int32_t CNotepad::AddTask(const CFixedString& id, bool asParent, int32_t index)
{
    CMemberCalls::Record("Notepad.AddTask", std::string(CallText(id)) + "," + std::to_string(int(asParent)) + "," +
                                                std::to_string(index));
    std::vector<std::string> chain;
    return AddTaskChained(id, asParent, index, chain);
}

// Adds one task and, by calling itself, first the parent when nothing of its family is listed yet.
// chain holds the ids whose addition is still under way, so a parent found in it means that the
// records form a loop.
int32_t CNotepad::AddTaskChained(const CFixedString& id, bool asParent, int32_t index, std::vector<std::string>& chain)
{
    CNotepadTask task;
    if (!LoadTaskRecord(id, task))
    {
        Log().Print("game", 3, "the task \"%.*s\" is not in properties/tasks.xml", int(id.Length()),
                    static_cast<const char*>(id.RawChars()));
        return -1;
    }
    if (!HasRoomFor(kTaskBytes, "task"))
        return -1;
    if (m_Window)
        m_Window->Serialize();
    PlayAddedSound("notepad_add_task");
    chain.emplace_back(View(id));

    int32_t at = -1;
    if (!task.parent.IsEmpty())
    {
        const std::string_view parent = View(task.parent);
        // Searches from the end for the parent or another of its children and goes right behind
        // it, so siblings keep the order in which they were added. With A, A1, B listed, A2 under
        // A stops at A1 and gets index 2, ahead of B.
        for (size_t i = m_Tasks.size(); i-- > 0;)
            if (View(m_Tasks[i].id) == parent || View(m_Tasks[i].parent) == parent)
            {
                at = int32_t(i) + 1;
                break;
            }
        if (at < 0)
        {
            bool added = false;
            // With X under Y and Y under X, adding X calls for Y, and Y finds X in the chain. Y is
            // then listed without a parent, and X under it.
            if (std::find(chain.begin(), chain.end(), parent) != chain.end() || chain.size() > kMaxParentDepth)
                Log().Print("game", 3, "the parents of the task \"%s\" in properties/tasks.xml lead back to it",
                            chain.front().c_str());
            else
                added = AddTaskChained(task.parent, true, -1, chain) >= 0;
            // A parent that cannot be listed leaves the task at the top level.
            if (!added)
                task.parent.Clear();
            at = int32_t(m_Tasks.size());
        }
    }
    else
        at = index < 0 || index > int32_t(m_Tasks.size()) ? int32_t(m_Tasks.size()) : index;
    chain.pop_back();
    // The parents just added may have taken the room.
    if (!HasRoomFor(kTaskBytes, "task"))
        return -1;

    // Has to wait until the parent is settled, since a cleared parent makes the lines wider. The
    // copy put into the list takes over the clips lent here.
    BuildTaskLines(task);
    m_Tasks.insert(m_Tasks.begin() + at, task);
    m_TaskNews = true;
    // Parents pulled in along the way do not set the scroll button's news; the task asked for
    // does.
    if (!asParent && m_Hud)
        m_Hud->GetScrollButton().SetNews();
    PaginateTasks();
    if (m_ButtonState != ButtonNewsOver)
        SetButtonState(ButtonNewsOver, true);
    return at;
}

void CNotepad::CompleteTask(const CFixedString& id, bool keepParentOpen)
{
    CMemberCalls::Record("Notepad.CompleteTask", std::string(CallText(id)) + "," + std::to_string(int(keepParentOpen)));
    CompleteTaskChained(id, keepParentOpen, 0);
}

// Strikes the task, then its parent once no listed child of that parent is open, and so on upward.
// keepParentOpen stops the climb at the first step; the calls for parents pass false.
void CNotepad::CompleteTaskChained(const CFixedString& id, bool keepParentOpen, int32_t depth)
{
    int32_t stringId = 0;
    ReadInt(m_TaskSettings.GetChildByValue(Hashed("task"), Hashed("id"), View(id)), "string_id", stringId);
    // The listed task is matched by its string id; the name only leads to the record that holds
    // it. Records that share a string_id therefore count as one task here, and the first one
    // listed is struck.
    auto task = std::find_if(m_Tasks.begin(), m_Tasks.end(), [&](const CNotepadTask& t) { return t.stringId == stringId; });
    if (task == m_Tasks.end())
        return;
    task->completed = true;
    const CFixedString88 parent = task->parent;
    if (MaySoundAdded(false))
        mw::sound::CAudioManager::GetInstance().Play(Hashed("task_complete"));
    // A chain of parents in a loaded game may lead back on itself.
    if (parent.IsEmpty() || keepParentOpen || depth > int32_t(kMaxParentDepth))
        return;
    // The task just struck must already be marked completed, or it would hold its own parent open.
    // Removed children do not count as open.
    const bool open = std::any_of(m_Tasks.begin(), m_Tasks.end(), [&](const CNotepadTask& t) {
        return View(t.parent) == View(parent) && !t.completed && !t.removed;
    });
    if (!open)
        CompleteTaskChained(parent, false, depth + 1);
}

// Sounds, events and voices.

void CNotepad::LogPage(const char* event, int32_t pageKind) const
{
    LogHudLine("notepad %s page %d", event, int(pageKind));
    for (int32_t bookmark = PageNotes; bookmark <= PageMap; ++bookmark)
        if (const CScreenPlacement* box = GetBookmarkPlacement(bookmark))
            LogHudBox(("notepad bookmark " + std::to_string(bookmark)).c_str(), *box);
    if (const CScreenPlacement* box = GetCloseTabPlacement())
        LogHudBox("notepad close_tab", *box);
    if (pageKind == PageTasks)
        for (const CNotepadTask& task : m_Tasks)
            LogHudLine("notepad task %s %s", task.id.c_str(), task.completed ? "struck" : "open");
}

bool CNotepad::MaySoundAdded(bool pause) const
{
    // A value of -1 means that no pause is running. With pause false, as for completed tasks, a
    // running pause is ignored and only the window, cutscene and minigame tests apply.
    if ((pause && m_SoundPauseMs != -1) || !m_Window || m_Window->IsCutScenePlaying())
        return false;
    qe::CScene* top = m_Window->GetSceneViewManager().GetTopView().GetScene();
    return !(top && m_Window->GetMinigamesManager().HasMinigameOnScene(*top));
}

void CNotepad::PlayAddedSound(const char* type)
{
    if (!MaySoundAdded(true))
        return;
    mw::sound::CAudioManager::GetInstance().Play(Hashed(type));
    // The pause starts only when a sound was played. When AddTask pulls in a parent, the task's
    // own sound comes first and the parent's is dropped, so the pair is heard once.
    m_SoundPauseMs = kSoundPauseMs;
}

void CNotepad::RaiseEvent(int32_t id)
{
    CGameEvent event;
    event.SetId(id);
    // The tutorial is told directly, ahead of the dispatcher's listeners.
    if (m_Window)
        m_Window->GetTutorial().OnGameEvent(event);
    CEventDispatcher::GetInstance().Fire(event);
}

void CNotepad::PlayNoteVoice()
{
    m_VoiceToggle = true;
    mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
    // A handle of 0 means no voice. The old voice is faded out and the volumes are restored before
    // the page is checked, so a page without a note leaves nothing lowered.
    if (m_VoiceHandle)
        audio.StopSound(m_VoiceHandle, kVoiceFadeMs);
    m_VoiceHandle = 0;
    if (m_Window)
    {
        m_Window->GetVolumeFader().RestoreMusic();
        m_Window->GetVolumeFader().RestoreSound();
    }
    if (m_NotePage < 1 || m_NotePage > GetNoteCount())
        return;
    const size_t note = size_t(m_NotePage - 1);
    m_VoiceHandle = audio.Play(m_Voices[note]);
    m_Heard[note] = true;
    m_VoiceLeftMs = int32_t(std::max(audio.GetSoundLength(m_VoiceHandle), 0.0));
    const CProfileManager* profiles = CProfileManager::GetInstance();
    const float voice = profiles ? float(profiles->GetVoiceVolume()) : 90.0f;
    if (m_Window)
    {
        // Music and other sounds get half the voice volume as their multiplier while the note is
        // read: a setting of 90 gives 0.9 * 0.5 = 0.45.
        m_Window->GetVolumeFader().SetMusicMultiplier(voice / 100.0f * 0.5f);
        m_Window->GetVolumeFader().SetSoundMultiplier(voice / 100.0f * 0.5f);
    }
}

void CNotepad::StopNoteVoice()
{
    if (m_VoiceHandle)
        mw::sound::CAudioManager::GetInstance().StopSound(m_VoiceHandle, kVoiceFadeMs);
    m_VoiceHandle = 0;
    // No playing time is running any more. The volumes below are restored even when there was no
    // voice to stop.
    m_VoiceLeftMs = -1;
    if (m_Window)
    {
        m_Window->GetVolumeFader().RestoreMusic();
        m_Window->GetVolumeFader().RestoreSound();
    }
}

// Reminders.

void CNotepad::UpdateMotivation(int32_t ms)
{
    bool blocked = m_Open;
    if (m_Window && !blocked)
    {
        qe::CScene* top = m_Window->GetSceneViewManager().GetTopView().GetScene();
        blocked = m_Window->GetProgressSystem().IsOpen() ||
                  (top && m_Window->GetMinigamesManager().HasMinigameOnScene(*top)) ||
                  m_Window->GetSceneViewManager().HasNoMotivationMarker() ||
                  m_Window->GetDialogueManager().IsDialogueShown() || m_Window->IsBusy();
    }
    if (blocked)
    {
        // Being blocked does not reset the idle time but holds it at 50 s at most. With a wait of
        // 60 s, an idle time of 58 s falls back to 50, so at least 10 s pass after the block ends.
        m_IdleMs = std::min(m_IdleMs, kBlockedIdleCap);
        return;
    }
    m_IdleMs += uint32_t(std::max(ms, 0));
    // A wait of 0 (or none in the file) turns the reminders off.
    if (m_WaitMotivationMs == 0 || m_IdleMs < m_WaitMotivationMs)
        return;
    ShowMotivation();
    // Reset whether or not a task qualified, so the next try comes a full wait later.
    m_IdleMs = 0;
}

void CNotepad::ShowMotivation()
{
    const CNotepadTask* best = nullptr;
    // The highest priority wins among the uncompleted tasks that have a first text and a first
    // sound. The strict comparison gives a tie to the task listed earlier, and a negative priority
    // keeps a task out.
    for (const CNotepadTask& task : m_Tasks)
        if (!task.completed && task.motivationString1 != 0 && !task.motivationSound1.IsEmpty() &&
            task.priority >= 0 && (!best || task.priority > best->priority))
            best = &task;
    if (!best || !m_Hud)
        return;
    // A second text, when there is one, is picked about half the time. Its sound may be empty, and
    // then the text appears without a voice.
    const bool second = best->motivationString2 != 0 && (std::rand() & 1) != 0;
    m_Hud->GetDescriptionLine().SetText(second ? best->motivationString2 : best->motivationString1);
    const CFixedString88& sound = second ? best->motivationSound2 : best->motivationSound1;
    if (!sound.IsEmpty())
        m_Hud->GetVoiceoverPlayer().Play(sound);
}

// The click gate.

bool CNotepad::DescribeClick(mw::core::CPointF point, CGameEvent& event)
{
    // Tells whether the click means something to the notepad. Id 1, for the button of the closed
    // notepad, is only written into event, while ids 12 and 2 are also sent to the tutorial and
    // the dispatcher from here.
    if (!m_Open)
    {
        if (!IsInsideButton(point))
            return false;
        event.SetId(1);
        return true;
    }
    if (InBackground(point))
    {
        // Goes by the stored hovered bookmark, where a negative value means none, and not by the
        // point. For a bookmark other than the tasks one the result is true with event left as it
        // was.
        if (m_HoveredBookmark < 0)
            return false;
        if (m_HoveredBookmark == PageTasks)
        {
            event.SetId(12);
            if (m_Window)
                m_Window->GetTutorial().OnGameEvent(event);
            CEventDispatcher::GetInstance().Fire(event);
        }
        return true;
    }
    event.SetId(2);
    if (m_Window)
        m_Window->GetTutorial().OnGameEvent(event);
    CEventDispatcher::GetInstance().Fire(event);
    return true;
}

void CNotepad::OnTutorialSkipConfirmed()
{
    if (m_Window)
        m_Window->GetTutorial().SetMode(1);
}

// Saved state.

void CNotepad::SaveState(qe::CStateWriter& writer) const
{
    // The order of these writes is the format, and LoadState reads the fields in the same order.
    // The counts come ahead of the lists because the reader sizes its lists from them.
    writer.WriteBool(m_OpenedOnce);
    writer.WriteBool(m_TaskPageSeen);
    writer.WriteBool(m_MapPageSeen);
    writer.WriteInt(GetNoteCount());
    writer.WriteInt(GetMemorialCount());
    writer.WriteInt(int32_t(m_Tasks.size()));
    for (const CFixedString88& note : m_Notes)
        WriteName(writer, note);
    for (const CFixedString88& voice : m_Voices)
        WriteName(writer, voice);
    for (bool heard : m_Heard)
        writer.WriteBool(heard);
    for (const CFixedString88& memorial : m_Memorials)
        WriteName(writer, memorial);
    for (const CNotepadTask& task : m_Tasks)
    {
        // The text height and the strike clips are not written; LoadState works them out again
        // through BuildTaskLines.
        writer.WriteInt(task.stringId);
        WriteName(writer, task.id);
        WriteName(writer, task.parent);
        writer.WriteBool(task.completed);
        writer.WriteInt(task.priority);
        writer.WriteInt(task.motivationString1);
        writer.WriteInt(task.motivationString2);
        WriteName(writer, task.motivationSound1);
        WriteName(writer, task.motivationSound2);
    }
    writer.WriteInt(m_NotePage);
    writer.WriteInt(m_MemorialPage);
    writer.WriteInt(m_TaskPage);
    writer.WriteInt(m_ButtonState);
    writer.WriteBool(m_VoiceToggle);
    m_Map.SaveState(writer);
    m_TutorialPages.SaveState(writer);
}

bool CNotepad::LoadState(qe::CStateReader& reader)
{
    // The notepad's own fields are read into locals first, so a refusal at any point leaves its
    // lists, flags and pages as they were.
    auto damaged = [](const char* what) {
        Log().Print("game", 3, "the notepad's saved state is damaged: %s", what);
        return false;
    };
    auto readBool = [&reader](bool& out) {
        const uint32_t value = reader.ReadUInt();
        out = value == 1;
        return value <= 1;
    };
    bool openedOnce = false, taskPageSeen = false, mapPageSeen = false;
    if (!readBool(openedOnce) || !readBool(taskPageSeen) || !readBool(mapPageSeen))
        return damaged("a flag is neither 0 nor 1");
    const int32_t notes = reader.ReadInt();
    const int32_t memorials = reader.ReadInt();
    const int32_t tasks = reader.ReadInt();
    // Summed in 64 bits: a count near 2147483647 times 404 would overflow an int32_t, and the
    // wrapped sum could pass the limit test.
    if (reader.Failed() || notes < 0 || memorials < 0 || tasks < 0 ||
        int64_t(kOwnFixedBytes) + int64_t(kNoteBytes) * notes + int64_t(kMemorialBytes) * memorials +
                int64_t(kTaskBytes) * tasks >
            kOwnSaveLimit)
        return damaged("its counts do not fit its budget");
    // The 20 bytes are the five values after the tasks: three pages, the button state and the
    // voice flag, 4 bytes each. The lists below are sized only after the data is known to be long
    // enough for them.
    if (size_t(kNoteBytes) * size_t(notes) + size_t(kMemorialBytes) * size_t(memorials) +
            size_t(kTaskBytes) * size_t(tasks) + 20 >
        reader.GetRemaining())
        return damaged("its counts pass its end");

    std::vector<CFixedString88> noteList(static_cast<size_t>(notes));
    std::vector<CFixedString88> voiceList(static_cast<size_t>(notes));
    std::vector<CFixedString88> memorialList(static_cast<size_t>(memorials));
    std::vector<bool> heardList(static_cast<size_t>(notes));
    for (CFixedString88& name : noteList)
        if (!qe::ReadNameRecord(reader, name))
            return damaged("a note's name");
    for (CFixedString88& name : voiceList)
        if (!qe::ReadNameRecord(reader, name))
            return damaged("a note's voice");
    for (size_t i = 0; i < heardList.size(); ++i)
    {
        // An element of vector<bool> cannot be bound to a bool&, so the flag goes through a local.
        bool heard = false;
        if (!readBool(heard))
            return damaged("a heard flag");
        heardList[i] = heard;
    }
    for (CFixedString88& name : memorialList)
        if (!qe::ReadNameRecord(reader, name))
            return damaged("a memorial's name");
    std::vector<CNotepadTask> taskList(static_cast<size_t>(tasks));
    for (CNotepadTask& task : taskList)
    {
        task.stringId = reader.ReadInt();
        if (!qe::ReadNameRecord(reader, task.id) || !qe::ReadNameRecord(reader, task.parent) ||
            !readBool(task.completed))
            return damaged("a task");
        task.priority = reader.ReadInt();
        task.motivationString1 = reader.ReadInt();
        task.motivationString2 = reader.ReadInt();
        if (!qe::ReadNameRecord(reader, task.motivationSound1) || !qe::ReadNameRecord(reader, task.motivationSound2))
            return damaged("a task's sounds");
        for (CFixedString88* name : {&task.id, &task.parent, &task.motivationSound1, &task.motivationSound2})
            name->UpdateHash();
    }
    const int32_t notePage = reader.ReadInt();
    const int32_t memorialPage = reader.ReadInt();
    const int32_t taskPage = reader.ReadInt();
    const int32_t buttonState = reader.ReadInt();
    bool voiceToggle = false;
    if (!readBool(voiceToggle) || reader.Failed())
        return damaged("its pages");
    // Note page 0 is allowed, as it is what deleting the only note leaves. For memorials (0 - 1) /
    // 2 is 0 in integer division, so an empty list allows page 1 alone, while five allow up to
    // page 3.
    if (notePage < 0 || notePage > std::max(notes, 1) || memorialPage < 1 ||
        memorialPage > std::max((memorials - 1) / 2 + 1, 1) || taskPage < 1 || buttonState < ButtonNormal ||
        buttonState > ButtonNewsOver)
        return damaged("a page or the button's state is out of range");
    // The map page takes its part whole or not at all; should the tutorial
    // pages then refuse theirs, the map page gets back what it had.
    qe::CStateWriter mapBefore;
    mapBefore.Allocate(size_t(CMap::kSaveSize));
    m_Map.SaveState(mapBefore);
    if (!m_Map.LoadState(reader))
        return damaged("the map page");
    if (!m_TutorialPages.LoadState(reader))
    {
        qe::CStateReader restore(mapBefore.GetData(), mapBefore.GetLength());
        m_Map.LoadState(restore);
        return damaged("the tutorial pages");
    }

    // The clips of the old tasks go back before the new tasks ask for theirs; otherwise both lists
    // would draw on the same pool and the new one could run short.
    for (CNotepadTask& task : m_Tasks)
        ReleaseStrikeClips(task);
    std::fill(m_StrikeUsed.begin(), m_StrikeUsed.end(), false);
    for (auto* names : {&noteList, &voiceList, &memorialList})
        for (CFixedString88& name : *names)
            name.UpdateHash();
    m_OpenedOnce = openedOnce;
    m_TaskPageSeen = taskPageSeen;
    m_MapPageSeen = mapPageSeen;
    m_Notes = std::move(noteList);
    m_Voices = std::move(voiceList);
    m_Heard = std::move(heardList);
    m_Memorials = std::move(memorialList);
    m_Tasks = std::move(taskList);
    for (CNotepadTask& task : m_Tasks)
        BuildTaskLines(task);
    m_NotePage = notePage;
    m_MemorialPage = memorialPage;
    m_TaskPage = taskPage;
    m_VoiceToggle = voiceToggle;
    // The pages are refreshed only now, when the new lists and page numbers are both in place.
    RefreshNotePage();
    RefreshMemorialPage();
    PaginateTasks();
    SetButtonState(buttonState, true);
    return true;
}

} // namespace game
