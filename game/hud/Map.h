#pragma once

#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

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
    // The morph objects of the game in all.
    void SetMorphTotal(int32_t total) { m_MorphTotal = total; }
    int32_t GetMorphTotal() const { return m_MorphTotal; }
    // The progress counter's maximum; debugDraw shows the counter's text.
    void SetProgressMax(int32_t max, bool debugDraw)
    {
        m_ProgressMax = max;
        m_DebugDraw = debugDraw;
    }
    int32_t GetProgressMax() const { return m_ProgressMax; }
    // "Progress: <found>/<max>" while the counter is shown; empty otherwise.
    std::string GetProgressText() const
    {
        if (!m_DebugDraw)
            return {};
        return "Progress: " + std::to_string(m_MorphsFound) + "/" + std::to_string(m_ProgressMax);
    }

    // The first location of the scene id gets locked; a click on it shows the string.
    virtual void LockScene(const mw::core::CFixedString& id, int32_t textId)
    {
        CMemberCalls::Record("Map.LockScene", std::string(CallText(id)) + "," + std::to_string(textId));
    }
    virtual void UnlockScene(const mw::core::CFixedString& id) { CMemberCalls::Record("Map.UnlockScene", CallText(id)); }
    // The level's progress counter grows by n.
    virtual void AddProgress(int32_t n) { CMemberCalls::Record("Map.AddProgress", n); }

private:
    int32_t m_MorphsFound = 0;
    int32_t m_MorphTotal = 0;
    int32_t m_ProgressMax = 0;
    bool m_DebugDraw = false;

public:
    // Every location of the map counts as visited.
    virtual void RevealAllScenes() {}
};

} // namespace game
