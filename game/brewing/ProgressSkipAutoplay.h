#pragma once

#include <cstdint>

namespace game
{

class CProgressInventory;
class CProgressMethod;
class CProgressMinigame;
class CProgressMinigamesManager;
class CProgressSystem;
class CSceneViewManager;

// The game brewing one step by itself after a skip: back to the brewing
// scene, into the station's scene, the step's ingredient from the bar into
// the hand and on to the station, then every remaining action until the
// station has nothing left to do.
class CProgressSkipAutoplay
{
public:
    enum EState : int32_t
    {
        Idle = 0,
        Starting = 1,
        OpenScene = 2,
        Perform = 3,
        Wait = 4,
        Finish = 5,
    };
    // The pauses between the steps, milliseconds.
    static constexpr int32_t kSceneWaitMs = 500;
    static constexpr int32_t kIngredientWaitMs = 300;
    // Scene game event fired before the station's scene opens.
    static constexpr int32_t kEventOpenScene = 7;

    // None owned. The ingredient bar is the system's.
    void Init(CProgressMinigamesManager* manager, CProgressSystem* system, CSceneViewManager* views);
    // Takes the manager's skip target and its current step; stays idle when
    // there is none. True when it started.
    bool Start();
    // Counts the wait down, else makes one step.
    void Update(uint32_t elapsedMs);
    // One state's work; exposed for the tests.
    void Step();
    // Forgets the station (it is being destroyed); the time factor returns to 1.
    void Abort();

    int32_t GetState() const { return m_State; }
    bool IsRunning() const { return m_State != Idle; }
    int32_t GetWaitMs() const { return m_WaitMs; }
    CProgressMinigame* GetMinigame() const { return m_Minigame; }

private:
    // Closes miniscenes down to the brewing scene or a main scene; true when any closed.
    bool CloseMiniscenes();
    void End();

    // None owned.
    CProgressMinigamesManager* m_Manager = nullptr;
    CProgressInventory* m_IngredientBar = nullptr;
    CSceneViewManager* m_Views = nullptr;
    CProgressMinigame* m_Minigame = nullptr;
    CProgressMethod* m_Method = nullptr;
    int32_t m_State = Idle;
    // Milliseconds before the next step.
    int32_t m_WaitMs = 0;
    // The station reported running at the last wait step.
    bool m_WasRunning = false;
};

} // namespace game
