#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The notepad's map page of the level's locations.
class CMap
{
public:
    virtual ~CMap() = default;

    virtual void MarkSceneVisited(qe::CScene& scene) { (void)scene; }
};

} // namespace game
