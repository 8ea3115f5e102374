#include "game/story/SceneEffect.h"

#include <cstdint>

#include "qe/Scene.h"

namespace game
{

CDrawAttentionEffect::CDrawAttentionEffect(qe::CScene* scene) : CSceneEffectBase(scene)
{
    if (scene)
    {
        m_Parameters.centerX = scene->GetWidth() / 2;
        m_Parameters.centerY = scene->GetHeight() / 2;
    }
}

int32_t CDrawAttentionEffect::GetLengthMs() const
{
    const int64_t length = int64_t(m_Parameters.timeIn) + m_Parameters.timeStop + m_Parameters.timeOut;
    return length < 0 ? 0 : length > INT32_MAX ? INT32_MAX : int32_t(length);
}

bool CShakeSceneEffect::SetTemplate(const mw::core::CFixedString& id)
{
    (void)id;
    return false;
}

bool CShakeSceneEffect::SetScene(qe::CScene* scene)
{
    if (!scene)
        return false;
    MoveTo(scene);
    return true;
}

} // namespace game
