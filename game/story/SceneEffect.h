#pragma once

#include <cstdint>

#include "core/FixedString.h"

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

class CSceneEffectManager;

// A short-lived change of how one scene is drawn (a zoom toward a point, a
// camera shake). The scene-effect manager runs it: it advances the effect
// while the effect's scene is on top and wraps the drawing of that scene in
// the effect's BeginRender / EndRender. Once finished, an effect stays
// finished and the manager drops it.
class CSceneEffectBase
{
public:
    explicit CSceneEffectBase(qe::CScene* scene) : m_Scene(scene) {}
    virtual ~CSceneEffectBase() = default;
    CSceneEffectBase(const CSceneEffectBase&) = delete;
    CSceneEffectBase& operator=(const CSceneEffectBase&) = delete;

    virtual void SetOwner(CSceneEffectManager* manager) = 0;
    // Pushes the renderer's state and the effect's transform (and the clip to
    // a miniscene's rectangle when asked).
    virtual void BeginRender(mw::graphics::CRenderer& renderer, bool clipToScene) = 0;
    // Pops what BeginRender pushed.
    virtual void EndRender(mw::graphics::CRenderer& renderer) = 0;
    // Milliseconds of frame time.
    virtual void Update(uint32_t elapsedMs) = 0;
    // Both kinds draw clipped the same way.
    virtual void BeginRenderClipped(mw::graphics::CRenderer& renderer) { BeginRender(renderer, true); }
    virtual void EndRenderClipped(mw::graphics::CRenderer& renderer) { EndRender(renderer); }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    virtual void OnTopSceneChanged(qe::CSceneView& view) { (void)view; }
    virtual void Interrupt() {}
    virtual void Abort(int32_t argument) { (void)argument; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // False when the saved bytes cannot be trusted.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }
    // Bytes of the effect's save entry; 0 for an effect that is not saved.
    virtual int32_t GetSaveSize() const { return 0; }

    const mw::core::CFixedString88& GetLabel() const { return m_Label; }
    void SetLabel(const mw::core::CFixedString& label)
    {
        m_Label.AssignN(static_cast<const char*>(label.RawChars()), label.Length());
    }
    qe::CScene* GetScene() const { return m_Scene; }
    CSceneEffectManager* GetOwner() const { return m_Owner; }
    float GetIntensity() const { return m_Intensity; }
    bool IsFinished() const { return m_Finished; }
    // Ends the effect where it stands.
    void Finish() { m_Finished = true; }

protected:
    // Clips to the screen rectangle of the effect's scene when it is a miniscene.
    void ClipToScene(mw::graphics::CRenderer& renderer) const;
    void SetManager(CSceneEffectManager* manager) { m_Owner = manager; }
    void MoveTo(qe::CScene* scene) { m_Scene = scene; }

private:
    // Not owned; null until the effect is added to a manager.
    CSceneEffectManager* m_Owner = nullptr;
    // Not owned.
    qe::CScene* m_Scene;
    bool m_Finished = false;
    // Factor on the effect's transform.
    float m_Intensity = 1.0f;
    // Effects of one label are stopped together.
    mw::core::CFixedString88 m_Label;
};

// Zooms toward a point of its scene and back: in, hold, out.
class CDrawAttentionEffect : public CSceneEffectBase
{
public:
    enum EPhase : int32_t
    {
        ZoomIn = 0,
        Hold = 1,
        ZoomOut = 2,
        Done = 3,
    };

    struct SParameters
    {
        // Scene coordinates.
        int32_t centerX = 0;
        int32_t centerY = 0;
        // Milliseconds.
        int32_t timeIn = 400;
        int32_t timeStop = 1000;
        int32_t timeOut = 600;
        // The zoom at the hold.
        float enlargeCoef = 1.6f;
    };

    // Centred on the scene (half its size, integer division).
    explicit CDrawAttentionEffect(qe::CScene* scene);

    // Filled by the creator before the effect is added.
    SParameters& GetParameters() { return m_Parameters; }
    const SParameters& GetParameters() const { return m_Parameters; }
    int32_t GetPhase() const { return m_Phase; }
    float GetScale() const { return m_Scale; }
    int32_t GetTimeLeft() const { return m_TimeLeft; }

    void SetOwner(CSceneEffectManager* manager) override;
    void BeginRender(mw::graphics::CRenderer& renderer, bool clipToScene) override;
    void EndRender(mw::graphics::CRenderer& renderer) override;
    void Update(uint32_t elapsedMs) override;
    void OnTopSceneChanged(qe::CSceneView& view) override;
    void Interrupt() override { Finish(); }
    void Abort(int32_t argument) override;

private:
    SParameters m_Parameters;
    int32_t m_Phase = ZoomIn;
    float m_Scale = 1.0f;
    // Milliseconds left of the phase.
    int32_t m_TimeLeft = 0;
};

} // namespace game
