#pragma once

namespace qe
{
class CScene;
}

namespace game
{

class CCustomBlockList;
class CDialogueManager;
class CEventListenerList;
class CMap;
class CMinigamesManager;
class CMorphObjectList;
class CProgressSystem;
class CTutorial;

// What the game's custom blocks and the lists that own them ask of the game
// window: the scene on top, a save image, and the members that take new
// custom blocks. The game window implements it and passes itself, as this
// interface, as the user data of the custom-block factory's callback.
class CCustomBlockHost
{
public:
    virtual ~CCustomBlockHost() = default;

    // The scene shown in the top view; null when none is shown.
    virtual qe::CScene* GetTopScene() = 0;
    // Makes a save image of the running game; false when the game is busy
    // and refuses one.
    virtual bool Serialize() = 0;

    virtual CDialogueManager& GetDialogueManager() = 0;
    virtual CEventListenerList& GetEventListenerList() = 0;
    virtual CMorphObjectList& GetMorphObjectList() = 0;
    virtual CProgressSystem& GetProgressSystem() = 0;
    virtual CCustomBlockList& GetCustomBlockList() = 0;
    virtual CMinigamesManager& GetMinigamesManager() = 0;
    virtual CTutorial& GetTutorial() = 0;
    // The notepad's map page; null while the HUD has none.
    virtual CMap* GetMap() = 0;
};

} // namespace game
