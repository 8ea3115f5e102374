/*
 * Maps key presses to developer actions on a target, in developer mode only. Handle picks one of
 * two key tables by the modifiers, and the result tells whether the key was used. The bulk actions
 * generate their ids from chapter counts or read them from the tasks file.
 */
#include "game/shell/DeveloperKeys.h"

#include <cstdio>

#include "core/Settings.h"
#include "game/shell/DeveloperOverlay.h"
#include "gui/WidgetTypes.h"

namespace game
{
namespace
{

// Notes and documents per chapter, chapters 1 to 4.
constexpr int kNotesPerChapter[] = {28, 23, 11, 10};
// Both tables are indexed by chapter - 1 and need an entry for each chapter the loops below visit.
constexpr int kDocumentsPerChapter[] = {15, 24, 13, 7};

// The format must take exactly two ints, chapter first. Longer results would be cut to 87
// characters.
mw::core::CFixedString88 NumberedId(const char* format, int chapter, int number)
{
    char buffer[88];
    std::snprintf(buffer, sizeof(buffer), format, chapter, number);
    return mw::core::CFixedString88(buffer);
}

} // namespace

bool CDeveloperKeys::Handle(uint32_t key, uint32_t modifiers, CDeveloperKeyTarget& target)
{
    if (!IsDeveloperMode())
        return false;
    // Only Ctrl alone selects the first table. Ctrl with Shift goes to the other one, where S
    // makes the skip button ready instead of skipping the minigame.
    return modifiers == mw::gui::kModCtrl ? HandleCtrlKey(key, target) : HandleOtherKey(key, target);
}

bool CDeveloperKeys::HandleCtrlKey(uint32_t key, CDeveloperKeyTarget& target)
{
    switch (key)
    {
    // Function keys have consecutive codes, so this is F6.
    case mw::gui::kKeyF1 + 5:
        target.ShowGui();
        return true;
    case 'L':
        target.CompleteLevel();
        return true;
    case 'U':
        target.UnlockPot(kPotFlightStart, kPotFlightSpeed);
        return true;
    case mw::gui::kKeySpace:
        target.StopCutScene();
        return true;
    case 'S':
        target.SkipMinigame();
        return true;
    default:
        return false;
    }
}

bool CDeveloperKeys::HandleOtherKey(uint32_t key, CDeveloperKeyTarget& target)
{
    switch (key)
    {
    case mw::gui::kKeyF1:
        // The state is kept here and the target is told the new value, so a target that changes
        // its own setting would get out of step.
        m_BlockNamesVisible = !m_BlockNamesVisible;
        target.SetBlockNamesVisible(m_BlockNamesVisible);
        return true;
    case mw::gui::kKeyF1 + 1:
        WalkTasks(target, false);
        return true;
    case mw::gui::kKeyF1 + 2:
        WalkTasks(target, true);
        return true;
    case mw::gui::kKeyF1 + 3:
        AddAllNotes(target);
        return true;
    case mw::gui::kKeyF1 + 4:
        AddAllDocuments(target);
        return true;
    case 'S':
        target.MakeSkipButtonReady();
        return true;
    case 'H':
        target.SlideInventory(false);
        return true;
    case 'R':
        target.SlideInventory(true);
        return true;
    case 'D':
        target.UnlockHint();
        return true;
    case 'I':
        target.AddHintCharge(kHintCharge);
        return true;
    case 'M':
        target.RevealMap();
        return true;
    default:
        return false;
    }
}

// Reads the task file afresh on each press and goes through the children of its first top-level
// element, completing or adding each task in file order.
void CDeveloperKeys::WalkTasks(CDeveloperKeyTarget& target, bool complete)
{
    mw::core::CSettings document;
    // A missing file is logged by the loader and adds nothing.
    document.LoadXml("properties/tasks.xml");
    // Keeps front() from being called on an empty list, which is undefined.
    if (document.GetChildren().empty())
        return;
    const mw::core::CFixedString88 idKey("id");
    for (const auto& task : document.GetChildren().front()->GetChildren())
    {
        const mw::core::CFixedString88 id(task->GetValue(idKey).c_str());
        if (complete)
            target.CompleteTask(id);
        else if (!id.IsEmpty())
            target.AddTask(id);
    }
}

void CDeveloperKeys::AddAllNotes(CDeveloperKeyTarget& target)
{
    // Notes count from 0: chapter 1 with 28 notes gives notepad01_00 to notepad01_27, each paired
    // with a text id such as notes_note_01_00.
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int number = 0; number < kNotesPerChapter[chapter - 1]; ++number)
            target.AddNote(NumberedId("notepad%02i_%02i", chapter, number),
                           NumberedId("notes_note_%02i_%02i", chapter, number));
}

void CDeveloperKeys::AddAllDocuments(CDeveloperKeyTarget& target)
{
    // Documents count from 1, unlike notes, so the limit is included: chapter 1 gives
    // notepad_doc_01_01 to notepad_doc_01_15.
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int number = 1; number <= kDocumentsPerChapter[chapter - 1]; ++number)
            target.AddMemorial(NumberedId("notepad_doc_%02i_%02i", chapter, number));
}

} // namespace game
