#pragma once

namespace game
{

// The HUD's markers on the active areas of the top scene.
class CActiveAreaMarkers
{
public:
    virtual ~CActiveAreaMarkers() = default;

    // Places the markers anew after a click changed the scene.
    virtual void Rebuild() {}
};

} // namespace game
