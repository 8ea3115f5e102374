#pragma once

#include <cstdint>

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
    // One more morph object found.
    void AddMorph() { ++m_MorphsFound; }
    int32_t GetMorphsFound() const { return m_MorphsFound; }

private:
    int32_t m_MorphsFound = 0;
};

} // namespace game
