#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Point.h"
#include "game/hud/CatmullRom.h"
#include "game/hud/ItemFlight.h"

namespace mw::graphics
{
class CRenderer;
}

namespace mw::misc::anim
{
class CParticleSystem;
}

namespace qe
{
class CSceneObject;
}

namespace game
{

// One inventory item on its way into the pot along an arc: its picture,
// the path, two particle trails, the turn and the fade at the end.
struct CPotFlyingItem
{
    CPotFlyingItem();
    ~CPotFlyingItem();
    CPotFlyingItem(const CPotFlyingItem&) = delete;
    CPotFlyingItem& operator=(const CPotFlyingItem&) = delete;

    // Whether both trails have no particle left.
    bool TrailsDone() const;

    CFlightPayload picture;
    // Design units.
    mw::core::CPointF start;
    std::shared_ptr<CCatmullRom> path;
    // Design units travelled along the path.
    float distance = 0.0f;
    // 0 to 1 of the path.
    float progress = 0.0f;
    std::array<std::unique_ptr<mw::misc::anim::CParticleSystem>, 2> trails;
    bool finished = false;
    // Radians.
    float angle = 0.0f;
    // 0 to 255.
    float alpha = 255.0f;
};

// The items flying into the pot, one started after another.
class CPotFlyingItems
{
public:
    // Design units per millisecond along the path.
    static constexpr float kSpeed = 0.8f;
    // The list counts as idle this many milliseconds after the last start.
    static constexpr int32_t kIdleMs = 300;

    // The object's picture (a group's "__inv" child) from a design point;
    // a group without that child is reported and nothing flies.
    void Start(qe::CSceneObject& object, mw::core::CPointF start);
    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    // Screen size in pixels and scale; every path is rebuilt for it.
    void Resize(int32_t width, int32_t height, float scale);
    // Every item is marked finished.
    void FinishAll();

    bool IsIdle() const { return m_SinceStartMs >= kIdleMs; }
    size_t GetCount() const { return m_Items.size(); }
    const CPotFlyingItem& GetItem(size_t index) const { return *m_Items[index]; }
    // The path points from a start point for the screen as it is (design units).
    std::vector<mw::core::CPointF> PathFrom(mw::core::CPointF start) const;

private:
    // The visible design width.
    float VisibleWidth() const { return float(m_ScreenWidth) / m_Scale; }
    // A design point in screen pixels.
    mw::core::CPointF ToScreen(mw::core::CPointF point) const;

    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Finished items are dropped once their trails have died out.
    std::vector<std::unique_ptr<CPotFlyingItem>> m_Items;
    // Milliseconds since the last item started.
    int32_t m_SinceStartMs = kIdleMs;
};

} // namespace game
