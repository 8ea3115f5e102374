#pragma once

#include <vector>

#include "core/FixedString.h"
#include "gui/BaseWindow.h"
#include "qe/SavableState.h"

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
class CGameWindow : public mw::gui::CBaseWindow, public qe::CSavableState
{
public:
    explicit CGameWindow(bool bonusChapter);
    ~CGameWindow() override;
    CGameWindow(const CGameWindow&) = delete;
    CGameWindow& operator=(const CGameWindow&) = delete;

    // The game window constructed last, until it is destroyed or the game
    // returns to the main menu; null otherwise.
    static CGameWindow* GetInstance();

    // Empties the level list and copies the entries in order.
    void SetLevels(const std::vector<SLevelEntry>& levels);
    const std::vector<SLevelEntry>& GetLevels() const { return m_Levels; }
    // Restores the current profile's saved game, else starts the first
    // level; reports "Cannot start the game." when neither works.
    void Start();

    // Makes a save image of the running game; false when the game is busy.
    bool Serialize() override;
    // Writes the newest save image with its checksum file; false when
    // there is none or the write failed.
    bool WriteSaveFile();

private:
    std::vector<SLevelEntry> m_Levels;
    bool m_BonusChapter = false;
};

} // namespace game
