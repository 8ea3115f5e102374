#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameWindow;
class CSceneEffectBase;

// Effects that move or tint a scene while it is drawn (shakes, attention).
class CSceneEffectManager
{
public:
    static constexpr int32_t kSaveSize = 32772;

    virtual ~CSceneEffectManager() = default;

    // Binds the effects to the game window (the shake templates come with it).
    virtual void Init(CGameWindow* window) { m_Window = window; }
    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("SceneEffects.Update");
    }
    virtual void SetScreenScale(float scale)
    {
        (void)scale;
        CMemberCalls::Record("SceneEffects.SetScreenScale");
    }
    virtual void InterruptAll() { CMemberCalls::Record("SceneEffects.InterruptAll"); }
    virtual void Clear()
    {
        CMemberCalls::Record("SceneEffects.Clear");
        m_Effects.clear();
    }

    // The scene's running effects push their transforms; pass 1 for the
    // scene's objects, 0 for what is drawn over the HUD's overlay.
    virtual void BeginRender(mw::graphics::CRenderer& renderer, qe::CScene* scene, int pass)
    {
        (void)renderer;
        (void)scene;
        (void)pass;
    }
    // Pops what BeginRender pushed.
    virtual void EndRender(mw::graphics::CRenderer& renderer) { (void)renderer; }

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // False refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader, qe::CQuest& level)
    {
        (void)reader;
        (void)level;
        return true;
    }

    // Takes the effect over; it starts at the next update.
    virtual void AddEffect(std::shared_ptr<CSceneEffectBase> effect) { m_Effects.push_back(std::move(effect)); }
    const std::vector<std::shared_ptr<CSceneEffectBase>>& GetEffects() const { return m_Effects; }

private:
    // Not owned.
    CGameWindow* m_Window = nullptr;
    std::vector<std::shared_ptr<CSceneEffectBase>> m_Effects;
};

} // namespace game
