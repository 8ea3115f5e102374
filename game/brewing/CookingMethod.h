#pragma once

// One recipe step at a cooking station: the ingredient it needs, the
// actions it runs one after the other once that ingredient is brought, and
// the win animation it plays over the brewing room before it reports done.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "game/brewing/CookingActions.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/hud/SelfScalingClip.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CCookingMinigame;
class CProgressMinigamesManager;

class CCookingMethod : public CProgressMethod
{
public:
    enum EState : int32_t
    {
        Waiting = 0,
        InProgress = 1,
        Done = 2,
    };
    enum EWinState : int32_t
    {
        WinNotStarted = 0,
        WinPlaying = 1,
        WinFinished = 2,
    };
    // Numbered tool values read from 00 up to the first absent one, at most this many.
    static constexpr int32_t kMaxTools = 64;

    // From the step element (with the block's tools added as numbered
    // values): its ingredient, objects, win animation and one action per
    // child element. The scene is the station's; none of them is owned.
    CCookingMethod(CProgressMinigamesManager* owner, CCookingMinigame* minigame, qe::CScene* scene,
                   const mw::core::CSettingsGroup& step);
    ~CCookingMethod() override;
    CCookingMethod(const CCookingMethod&) = delete;
    CCookingMethod& operator=(const CCookingMethod&) = delete;

    const mw::core::CFixedString88& GetIngredient() const override { return m_Ingredient; }
    bool IsInProgress() const override { return m_State == InProgress; }
    bool IsDone() const { return m_State == Done; }

    // In progress: the ingredient shows on the brewing room.
    void Begin();
    // Event 31 between actions; the next action starts, or after the last
    // one the step finishes: the station goes inactive and the win
    // animation plays over the brewing room (its miniscene closed).
    void StartCurrentAction();
    // The current action, then the win animation; done once it has played.
    void Update(uint32_t elapsedMs);
    // The current action, then the win animation while it plays.
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale);

    // Null before the first and after the last action.
    CCookingMinigameActionBase* GetCurrentAction() const;
    bool IsWinPlaying() const { return m_WinState == WinPlaying; }
    int32_t GetState() const { return m_State; }
    int32_t GetCurrentActionIndex() const { return m_CurrentAction; }
    int32_t GetActionCount() const { return int32_t(m_Actions.size()); }
    const std::vector<std::shared_ptr<CCookingMinigameActionBase>>& GetActions() const { return m_Actions; }
    int32_t GetWinState() const { return m_WinState; }
    uint32_t GetWinRemainingMs() const { return m_WinRemainingMs; }
    qe::CSceneObject* GetIngredientObject() const { return m_IngredientObject; }
    const std::vector<qe::CSceneObject*>& GetMainSceneTools() const { return m_MainTools; }

    // Done at once (a skipped step): its ingredient hides and the room's tools show again.
    void MarkDone();
    // A saved state and action index, checked by the caller.
    void Restore(int32_t state, int32_t currentAction)
    {
        m_State = state;
        m_CurrentAction = currentAction;
    }

private:
    void Finish();
    void ShowMainTools(bool shown);

    // Not owned.
    CProgressMinigamesManager* m_Owner = nullptr;
    CCookingMinigame* m_Minigame = nullptr;
    // The "scene/object" path of the item the step needs; empty for none.
    mw::core::CFixedString88 m_Ingredient;
    int32_t m_State = Waiting;
    std::vector<std::shared_ptr<CCookingMinigameActionBase>> m_Actions;
    // Index into the actions; their count once all are done.
    int32_t m_CurrentAction = 0;
    // On the brewing room; null for "none". Shown while in progress.
    qe::CSceneObject* m_IngredientObject = nullptr;
    // On the brewing room; hidden while the win animation plays.
    std::vector<qe::CSceneObject*> m_MainTools;
    int32_t m_WinState = WinNotStarted;
    uint32_t m_WinRemainingMs = 0;
    bool m_HasWinAnim = false;
    // On a GUI placement at the design centre.
    CSelfScalingClip m_WinAnim;
};

// A recipe's share of one cooking station: its steps there, in order.
struct CCookingRecipe
{
    mw::core::CFixedString88 id;
    std::vector<std::unique_ptr<CCookingMethod>> methods;
    // Index into the methods; their count while none is current.
    size_t current = 0;

    CCookingMethod* GetCurrent() const { return current < methods.size() ? methods[current].get() : nullptr; }
};

} // namespace game
