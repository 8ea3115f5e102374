#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"
#include "game/story/SceneEffect.h"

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

// Effects that move or tint a scene while it is drawn (shakes, attention).
class CSceneEffectManager
{
public:
    static constexpr int32_t kSaveSize = 32772;

    virtual ~CSceneEffectManager() = default;

    // Binds the effects to the game window (the shake templates come with it).
    virtual void Init(CGameWindow* window) { m_Window = window; }
    // Advances the effects; ended ones are dropped.
    virtual void Update(int32_t ms)
    {
        CMemberCalls::Record("SceneEffects.Update");
        for (const std::shared_ptr<CSceneEffectBase>& effect : m_Effects)
            effect->Update(ms);
        std::erase_if(m_Effects, [](const std::shared_ptr<CSceneEffectBase>& effect) { return effect->IsFinished(); });
    }
    virtual void SetScreenScale(float scale)
    {
        (void)scale;
        CMemberCalls::Record("SceneEffects.SetScreenScale");
    }
    // Every running effect ends (and is dropped at the next update).
    virtual void InterruptAll()
    {
        CMemberCalls::Record("SceneEffects.InterruptAll");
        for (const std::shared_ptr<CSceneEffectBase>& effect : m_Effects)
            effect->Finish();
    }
    // Drops every effect; whoever still holds one sees it ended.
    virtual void Clear()
    {
        CMemberCalls::Record("SceneEffects.Clear");
        for (const std::shared_ptr<CSceneEffectBase>& effect : m_Effects)
            effect->Finish();
        m_Effects.clear();
    }

    // Takes the effect (shared with whoever made it); it runs from the next update.
    void AddEffect(std::shared_ptr<CSceneEffectBase> effect)
    {
        if (effect)
            m_Effects.push_back(std::move(effect));
    }
    // Removes, and ends, every effect of the label.
    void RemoveByLabel(const mw::core::CFixedString& label)
    {
        std::erase_if(m_Effects, [&label](const std::shared_ptr<CSceneEffectBase>& effect) {
            if (!effect->GetLabel().Equals(label))
                return false;
            effect->Finish();
            return true;
        });
    }
    const std::vector<std::shared_ptr<CSceneEffectBase>>& GetEffects() const { return m_Effects; }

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

private:
    std::vector<std::shared_ptr<CSceneEffectBase>> m_Effects;
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

} // namespace game
