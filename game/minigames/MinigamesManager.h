#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameWindow;

// The puzzles of the running level.
class CMinigamesManager
{
public:
    // Minigames registered at most.
    static constexpr size_t kMaxMinigames = 64;
    static constexpr int32_t kSaveSize = 16388;

    virtual ~CMinigamesManager() = default;

    // Whether a minigame is in play on the scene.
    virtual bool IsMinigameScene(qe::CScene& scene) const
    {
        (void)scene;
        return false;
    }
    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // Registers a minigame by name with its block (owned from now on); false,
    // taking nothing, when 64 are registered.
    bool AddMinigame(const mw::core::CFixedString& name, qe::CMinigameBase& block)
    {
        (void)name;
        const bool replaces = block.GetBlock() && m_Minigames.CountIf([&](const qe::CMinigameBase& held) {
            return held.GetBlock() == block.GetBlock();
        }) != 0;
        if (!replaces && m_Minigames.Size() >= kMaxMinigames)
            return false;
        m_Minigames.Add(block);
        return true;
    }
    // Destroys all registered minigames.
    void Clear()
    {
        CMemberCalls::Record("Minigames.Clear");
        m_Minigames.Clear();
    }
    size_t GetMinigameCount() const { return m_Minigames.Size(); }

    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("Minigames.Update");
    }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Minigames.Render");
    }
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("Minigames.Resize");
    }
    // Activates the minigames of the scene the view shows.
    virtual void ActivateForScene(qe::CSceneView& view)
    {
        (void)view;
        CMemberCalls::Record("Minigames.ActivateForScene");
    }
    // Re-evaluates whether a minigame is in play (the help button follows).
    virtual void CheckMinigameMode() { CMemberCalls::Record("Minigames.CheckMinigameMode"); }
    // A click (screen point) for the active minigames; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point)
    {
        (void)point;
        CMemberCalls::Record("Minigames.OnMouseClick");
        return m_TakesClicks;
    }
    // The same for the minigames that take clicks before everything else.
    virtual bool OnPriorityMouseClick(mw::core::CPointF point)
    {
        (void)point;
        CMemberCalls::Record("Minigames.OnPriorityMouseClick");
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnPriorityMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // False refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }

    // Skips the running minigame of the current scene.
    virtual void SkipActiveMinigame() {}

    // Until the puzzles exist: whether the active minigames take clicks.
    void SetTakesClicks(bool takes) { m_TakesClicks = takes; }

private:
    COwnedCustomBlocks<qe::CMinigameBase> m_Minigames;
    // Not owned.
    CGameWindow* m_Window = nullptr;
    bool m_TakesClicks = false;

};

} // namespace game
