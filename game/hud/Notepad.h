#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "game/hud/HudPiece.h"
#include "game/hud/Map.h"
#include "game/shell/MemberCalls.h"

namespace qe
{
class CQuest;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The HUD's notepad with its map page.
class CNotepad : public CHudPiece
{
public:
    // The budget of the notepad's saved state with its map and tutorial pages.
    static constexpr int32_t kSaveSize = 33964;

    explicit CNotepad(bool bonusChapter = false) : m_BonusChapter(bonusChapter) {}

    virtual bool IsOpen() const { return false; }
    virtual bool IsMapOpen() const { return false; }
    virtual void Open() {}
    // A scene click restarts the wait for the next motivation reminder.
    virtual void ResetMotivationTimer() {}
    // Advances the wait for the idle reminder by the elapsed milliseconds.
    virtual void UpdateMotivation(int32_t ms) { (void)ms; }
    // The notes and tasks of the level's quest.
    virtual void SetLevel(qe::CQuest& quest) { (void)quest; }
    virtual int32_t GetNoteCount() const { return 0; }

    CMap& GetMap() { return m_Map; }
    bool IsBonusChapter() const { return m_BonusChapter; }

    int32_t GetSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) const { (void)writer; }
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }

    // What the script commands add and strike out.
    virtual void AddMemorial(const mw::core::CFixedString& name)
    {
        CMemberCalls::Record("Notepad.AddMemorial", CallText(name));
    }
    // voice: the sound played when the note is shown.
    virtual void AddNote(const mw::core::CFixedString& name, const mw::core::CFixedString& voice)
    {
        CMemberCalls::Record("Notepad.AddNote", std::string(CallText(name)) + "," + std::string(CallText(voice)));
    }
    virtual void DeleteNote(const mw::core::CFixedString& name)
    {
        CMemberCalls::Record("Notepad.DeleteNote", CallText(name));
    }
    // A task of the tasks file; addedAsParent: added for a child that needs
    // it; index: where it goes, -1 at the end. The index it got.
    virtual int32_t AddTask(const mw::core::CFixedString& id, bool addedAsParent, int32_t index)
    {
        CMemberCalls::Record("Notepad.AddTask", std::string(CallText(id)) + "," + std::to_string(int(addedAsParent)) +
                                                    "," + std::to_string(index));
        return index;
    }
    // keepParentOpen: the parent stays open when its last open child completes.
    virtual void CompleteTask(const mw::core::CFixedString& id, bool keepParentOpen)
    {
        CMemberCalls::Record("Notepad.CompleteTask",
                             std::string(CallText(id)) + "," + std::to_string(int(keepParentOpen)));
    }
    // Opens on a page: 2 the notes, 3 the map.
    virtual void Open(int32_t page)
    {
        (void)page;
        Open();
    }
    // The memorials found, which the notes floating window counts.
    virtual int32_t GetMemorialCount() const { return 0; }

private:
    CMap m_Map;
    bool m_BonusChapter = false;

};

} // namespace game
