#pragma once

#include <cstdint>

#include "core/FixedString.h"

namespace qe
{
class CScene;
}

namespace game
{

// One effect of the scene-effect manager, running over one scene.
class CSceneEffectBase
{
public:
    explicit CSceneEffectBase(qe::CScene* scene) : m_Scene(scene) {}
    virtual ~CSceneEffectBase() = default;

    void SetLabel(const mw::core::CFixedString88& label) { m_Label = label; }
    const mw::core::CFixedString88& GetLabel() const { return m_Label; }
    virtual bool IsFinished() const { return m_Finished; }
    // Not owned.
    qe::CScene* GetScene() const { return m_Scene; }

protected:
    bool m_Finished = false;

private:
    mw::core::CFixedString88 m_Label;
    qe::CScene* m_Scene = nullptr;
};

// Zooms toward a point of one scene and back.
class CDrawAttentionEffect : public CSceneEffectBase
{
public:
    struct SParameters
    {
        // Scene units.
        int32_t centreX = 0;
        int32_t centreY = 0;
        // Milliseconds of zooming in, holding and zooming out.
        int32_t timeIn = 400;
        int32_t timeStop = 1000;
        int32_t timeOut = 600;
        float enlarge = 1.6f;
    };

    // Centred on the scene (integer halves of its size).
    explicit CDrawAttentionEffect(qe::CScene* scene);

    SParameters& GetParameters() { return m_Parameters; }
    const SParameters& GetParameters() const { return m_Parameters; }

private:
    SParameters m_Parameters;
};

} // namespace game
