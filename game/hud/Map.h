#pragma once

#include <cstdint>
#include <string>

#include "core/Point.h"
#include "qe/StateBuffer.h"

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
class CInventory;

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

    // The notepad's page: until the map is built it shows nothing, takes
    // every input while open and keeps its saved bytes.
    static constexpr int32_t kSaveSize = 1036;
    virtual void SetLevel(qe::CQuest* quest, CInventory* inventory, CGameWindow* window)
    {
        (void)quest;
        (void)inventory;
        (void)window;
    }
    virtual void Refresh() {}
    virtual void Open()
    {
        m_Open = true;
        m_Travelled = false;
    }
    virtual bool IsOpen() const { return m_Open; }
    // The last click sent the player to a location.
    virtual bool IsTravelled() const { return m_Travelled; }
    virtual void Resize(int32_t width, int32_t height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    virtual void Render(mw::graphics::CRenderer& renderer) { (void)renderer; }
    virtual void Update(int32_t ms) { (void)ms; }
    // Screen pixels; a click outside the page closes it.
    virtual bool OnClick(mw::core::CPointF point)
    {
        (void)point;
        m_Open = false;
        return true;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return true;
    }
    int32_t GetSaveSize() const { return kSaveSize; }
    // 64 location records of four words, the morphs found, the progress and
    // the "not yet" flag.
    virtual void SaveState(qe::CStateWriter& writer) const
    {
        for (int32_t i = 0; i < (kSaveSize - 12) / 4; ++i)
            writer.WriteUInt(0);
        writer.WriteUInt(uint32_t(m_MorphsFound));
        writer.WriteUInt(0);
        writer.WriteUInt(0);
    }
    virtual bool LoadState(qe::CStateReader& reader)
    {
        return reader.ReadBytes(size_t(kSaveSize)) != nullptr;
    }

private:
    bool m_Open = false;
    bool m_Travelled = false;
    int32_t m_MorphsFound = 0;
    int32_t m_MorphTotal = 0;
    int32_t m_ProgressMax = 0;
    bool m_DebugDraw = false;
};

} // namespace game
