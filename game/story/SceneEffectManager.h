#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/story/SceneEffect.h"
#include "game/story/ShakeSceneEffect.h"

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

// The game window's running scene effects. Effects added wait in a pending
// list until the end of the next Update; each Update advances the effects of
// the top scene and drops the finished ones of any scene. The scene-view
// manager wraps the drawing of each scene in BeginRender / EndRender for
// that scene. The manager also owns the shake templates.
//
// Save section: u32 count, then count entries of 384 bytes (the shake's type
// name, scene id, template id and label as 96-byte names); at most 85
// entries, 32772 bytes.
class CSceneEffectManager
{
public:
    static constexpr int32_t kSaveSize = 32772;
    static constexpr uint32_t kMaxSavedEffects = (kSaveSize - 4) / CShakeSceneEffect::kSaveEntrySize;
    using EffectList = std::vector<std::shared_ptr<CSceneEffectBase>>;

    CSceneEffectManager() = default;
    virtual ~CSceneEffectManager() = default;
    CSceneEffectManager(const CSceneEffectManager&) = delete;
    CSceneEffectManager& operator=(const CSceneEffectManager&) = delete;

    // Binds the effects to the game window and loads the shake templates.
    void Init(CGameWindow* window);
    // The effect joins at the end of the next Update; null is ignored.
    void AddEffect(std::shared_ptr<CSceneEffectBase> effect);
    // Milliseconds of frame time.
    void Update(uint32_t elapsedMs);
    // The effects of the scene push their transforms, in list order; true
    // when any did. The clip keeps a miniscene's effects inside its frame.
    virtual bool BeginRender(mw::graphics::CRenderer& renderer, qe::CScene* scene, bool clipToScene);
    // Pops what BeginRender pushed for the scene; true when any effect did.
    virtual bool EndRender(mw::graphics::CRenderer& renderer, qe::CScene* scene);
    // The virtual screen height over 1080.
    void SetScreenScale(float scale);
    // Called after the top scene changed; pending effects are not told.
    void InterruptAll();
    // Removes the active effects of the label (pending ones are kept); true
    // when any was removed.
    bool RemoveByLabel(const mw::core::CFixedString& label);
    // Empties both lists.
    void Clear();

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    void SaveState(qe::CStateWriter& writer);
    // Restores the saved shakes into the pending list; entries of a scene or
    // kind that no longer exists are skipped. False for a count or entry the
    // section cannot hold.
    bool LoadState(qe::CStateReader& reader, qe::CQuest& quest);

    // The effect factory: "shake_scene" or "draw_attention"; null otherwise.
    static std::shared_ptr<CSceneEffectBase> CreateEffect(const mw::core::CFixedString& typeName, qe::CScene* scene);

    float GetScreenScale() const { return m_ScreenScale; }
    float ScaleSize(float size) const { return size * m_ScreenScale; }
    // A scene point on the screen through the top scene view when the scene
    // is the top one; unchanged otherwise.
    mw::core::CPointF SceneToScreen(mw::core::CPointF point, const qe::CScene* scene) const;
    // The same for a whole point, truncated.
    mw::core::CPointF SceneToScreenInt(int32_t x, int32_t y, const qe::CScene* scene) const;

    CShakeTemplates& GetShakeTemplates() { return m_ShakeTemplates; }
    const CShakeTemplates& GetShakeTemplates() const { return m_ShakeTemplates; }
    const EffectList& GetActive() const { return m_Active; }
    const EffectList& GetPending() const { return m_Pending; }

private:
    // The scene of the game window's top view; null without a window.
    qe::CScene* TopScene() const;

    EffectList m_Active;
    EffectList m_Pending;
    float m_ScreenScale = 1.0f;
    // Not owned.
    CGameWindow* m_Window = nullptr;
    CShakeTemplates m_ShakeTemplates;
};

} // namespace game
