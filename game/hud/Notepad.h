#pragma once

#include <cstdint>

#include "game/hud/HudPiece.h"
#include "game/hud/Map.h"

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
