#pragma once

namespace qe
{
class CScene;
}

namespace game
{

class CActiveAreaHighlight;
class CBackgroundSounds;
class CDialogueManager;
class CGameEvent;
class CHud;
class CMinigamesManager;
class CProgressSystem;
class CSceneEffectManager;
class CSceneMusicManager;
class CTutorial;

// What the scene views ask of the game window that owns them: whether the
// game is busy, the window's own scene hooks, the shared game-event record
// and the window's members that follow the shown scenes. The game window
// implements it.
class CSceneViewHost
{
public:
    virtual ~CSceneViewHost() = default;

    // A command tree runs, a cut scene plays, brewing or the pot is busy, or
    // a main-scene switch is pending.
    virtual bool IsBusy() const = 0;
    // The shown scenes changed.
    virtual void OnSceneChanged() = 0;
    // A miniscene is about to close.
    virtual void OnSceneClosed(qe::CScene& scene) = 0;

    // The event dispatcher's last event, which describes clicks and hovers.
    virtual CGameEvent& GetSharedEvent() = 0;
    virtual CActiveAreaHighlight& GetActiveAreaHighlight() = 0;
    virtual CBackgroundSounds& GetBackgroundSounds() = 0;
    virtual CProgressSystem& GetProgressSystem() = 0;
    virtual CMinigamesManager& GetMinigamesManager() = 0;
    virtual CSceneMusicManager& GetSceneMusicManager() = 0;
    virtual CDialogueManager& GetDialogueManager() = 0;
    virtual CTutorial& GetTutorial() = 0;
    virtual CSceneEffectManager& GetSceneEffectManager() = 0;
    virtual CHud& GetHud() = 0;
};

} // namespace game
