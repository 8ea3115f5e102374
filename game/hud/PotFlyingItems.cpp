/*
 * Moves pictures of inventory items along an arc to a landing point near the bottom right, each
 * turning, trailing particles and fading as it arrives. Start builds an item and its path, Update
 * moves it by the elapsed time, and Render draws it at the position last set. Paths stay in design
 * units of a 1920-wide space centred on the screen; ToScreen turns them into pixels. Resize
 * rebuilds the paths without restarting the flights.
 */
#include "game/hud/PotFlyingItems.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipObject.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/TimeManager.h"
#include "game/hud/DrawingHelpers.h"
#include "graphics/Renderer.h"
#include "qe/SceneObject.h"

namespace game
{
namespace
{

// Start indexes this with the slots of CPotFlyingItem::trails, so both need the same length.
constexpr const char* kTrailNames[2] = {"z83_item_trail01", "z83_item_trail02"};
// The pot's landing point and how high the arc rises (design units).
constexpr mw::core::CPointF kTarget{1680.0f, 1000.0f};
constexpr float kArcHeight = 120.0f;
constexpr int kArcSteps = 10;
constexpr float kRadiansPerMs = 0.005f;
// The item fades over the last fifth of its way.
constexpr float kFadeFrom = 0.8f;
constexpr float kEnded = 0.00001f;

} // namespace

// Both are defined here because the header only forward-declares CParticleSystem, and the
// unique_ptr members need the complete type to delete it.
CPotFlyingItem::CPotFlyingItem() = default;
CPotFlyingItem::~CPotFlyingItem() = default;

bool CPotFlyingItem::TrailsDone() const
{
    for (const auto& trail : trails)
        if (trail && trail->GetParticleCount() > 0)
            return false;
    return true;
}

std::vector<mw::core::CPointF> CPotFlyingItems::PathFrom(mw::core::CPointF start) const
{
    // Keeps the landing point's distance from the right edge. At a visible width of 1440 the x
    // becomes 1680 - 240 = 1440, which ToScreen maps to 1200 at scale 1: still 240 short of the
    // edge.
    const mw::core::CPointF target{kTarget.x - (1920.0f - VisibleWidth()) / 2.0f, kTarget.y};
    // A start level with the target or right of it gets just the two end points, so the division
    // by c below never meets zero.
    const float c = target.x - start.x;
    std::vector<mw::core::CPointF> points{start};
    if (c > 0.0f)
        for (int i = 0; i < kArcSteps; ++i)
        {
            const float e = c * float(i) / float(kArcSteps);
            // The angle runs from 0 towards pi. While its cosine is above one half, the second
            // factor steepens the climb: at i = 1 the rise is about 71 instead of plain sine's 37,
            // and it peaks at 120 at i = 5. The rise counts from the start's height.
            const float f = 3.14f * e / c;
            points.push_back({start.x + e, start.y - kArcHeight * std::sin(f) * std::max(1.0f, 2.0f * std::cos(f))});
        }
    points.push_back(target);
    return points;
}

mw::core::CPointF CPotFlyingItems::ToScreen(mw::core::CPointF point) const
{
    return {(point.x - (1920.0f - VisibleWidth()) / 2.0f) * m_Scale, point.y * m_Scale};
}

void CPotFlyingItems::Start(qe::CSceneObject& object, mw::core::CPointF start)
{
    qe::CSceneObject* shown = &object;
    if (object.GetKind() == qe::KindGroup)
    {
        shown = FindInventoryChild(object);
        if (!shown)
        {
            mw::core::ShowMessageFormat("Error", "__inv state is not found in group '%s'.",
                                        static_cast<const char*>(object.GetId().RawChars()));
            return;
        }
    }
    auto item = std::make_unique<CPotFlyingItem>();
    item->picture.SetFromSceneObject(shown);
    item->picture.Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
    item->picture.SetScreenPosition(ToScreen(start));
    item->start = start;
    item->path = std::make_shared<CCatmullRom>(PathFrom(start));
    for (size_t i = 0; i < item->trails.size(); ++i)
    {
        auto& trail = item->trails[i];
        trail = std::make_unique<mw::misc::anim::CParticleSystem>(
            mw::misc::anim::GetClipTimeManager().CreateClock());
        trail->Load(kTrailNames[i]);
        // Cleared for the flight; Update sets this bit on arrival so that new particles do not
        // hold back TrailsDone.
        trail->SetFlags(trail->GetFlags() & ~uint32_t(mw::misc::anim::kParticleNoRateEmission));
        trail->SetScale(m_Scale, m_Scale);
        trail->Reset();
    }
    m_Items.push_back(std::move(item));
    m_SinceStartMs = 0;
}

void CPotFlyingItems::Update(uint32_t elapsedMs)
{
    // Added in 64 bits and capped, since a sum wrapped to negative would make IsIdle false after a
    // long wait.
    m_SinceStartMs = int32_t(std::min<int64_t>(int64_t(m_SinceStartMs) + elapsedMs, INT32_MAX));
    for (auto& item : m_Items)
    {
        if (item->finished)
        {
            for (auto& trail : item->trails)
                trail->Update();
            continue;
        }
        const float length = item->path->GetLength();
        item->distance = std::min(item->distance + kSpeed * float(elapsedMs), length);
        item->progress = length > 0.0f ? item->distance / length : 1.0f;
        const mw::core::CPointF at = item->path->GetPoint(item->path->ParamAtDistance(item->distance));
        const mw::core::CPointF screen = ToScreen(at);
        item->picture.SetScreenPosition(screen);
        item->picture.Update(elapsedMs);
        for (auto& trail : item->trails)
        {
            trail->MoveEmitter(screen.x, screen.y);
            trail->Update();
        }
        if (length - item->distance < kEnded)
        {
            item->finished = true;
            for (auto& trail : item->trails)
                trail->SetFlags(trail->GetFlags() | mw::misc::anim::kParticleNoRateEmission);
        }
        item->angle += kRadiansPerMs * float(elapsedMs);
        // At progress 0.9 half the fade is done: 1 - 0.1 / 0.2 = 0.5, which gives an alpha of
        // 127.5.
        if (item->progress > kFadeFrom)
            item->alpha = std::max(0.0f, (1.0f - (item->progress - kFadeFrom) / (1.0f - kFadeFrom)) * 255.0f);
    }
    // A finished item whose trails have died out has nothing left to show.
    std::erase_if(m_Items, [](const auto& item) { return item->finished && item->TrailsDone(); });
}

void CPotFlyingItems::Render(mw::graphics::CRenderer& renderer)
{
    for (auto& item : m_Items)
    {
        if (item->finished)
            continue;
        renderer.PushColor();
        mw::graphics::CColor color = renderer.GetColor();
        color.a = uint8_t(item->alpha);
        renderer.SetColor(color);
        for (auto& trail : item->trails)
            trail->Render(renderer);
        const mw::core::CPointF centre = item->picture.GetScreenPosition();
        // Pushed after the trails are drawn, so only the picture turns, and about its own centre.
        renderer.PushTransform();
        renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(item->angle, centre.x, centre.y));
        item->picture.Render(renderer);
        renderer.PopTransform();
        renderer.PopColor();
    }
}

void CPotFlyingItems::Resize(int32_t width, int32_t height, float scale)
{
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (auto& item : m_Items)
    {
        item->picture.Resize(width, height, scale);
        for (auto& trail : item->trails)
        {
            trail->SetScale(scale, scale);
            trail->Reset();
        }
        // The distance travelled is kept, so the flight goes on from the same length along the new
        // path; if that is shorter, Update caps it at the end.
        item->path = std::make_shared<CCatmullRom>(PathFrom(item->start));
    }
}

void CPotFlyingItems::FinishAll()
{
    for (auto& item : m_Items)
        item->finished = true;
}

} // namespace game
