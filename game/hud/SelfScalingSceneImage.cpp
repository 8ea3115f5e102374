/*
 * Puts a scene's image object behind the common drawable interface; hit tests go to the object, so
 * they need no placement.
 */
#include "game/hud/SelfScalingSceneImage.h"

#include "qe/ImageObject.h"

namespace game
{

CSelfScalingSceneImage::CSelfScalingSceneImage(qe::CImageObject& object) : CSelfScalingSceneBound(object) {}

qe::CImageObject& CSelfScalingSceneImage::GetObject() const
{
    return static_cast<qe::CImageObject&>(*m_Object);
}

bool CSelfScalingSceneImage::HitTest(int x, int y) const
{
    return m_Object->HitTest(x, y);
}

} // namespace game
