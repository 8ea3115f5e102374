#pragma once

#include "game/hud/SelfScalingSceneBound.h"

namespace qe
{
class CImageObject;
}

namespace game
{

// A scene image object faded from outside; hit tests ask the object itself.
class CSelfScalingSceneImage : public CSelfScalingSceneBound
{
public:
    // Not owned.
    explicit CSelfScalingSceneImage(qe::CImageObject& object);

    // Scene points, by the object's own test.
    bool HitTest(int x, int y) const override;
    bool HitTestF(float x, float y) const override { return HitTest(int(x), int(y)); }

    qe::CImageObject& GetObject() const;
};

} // namespace game
