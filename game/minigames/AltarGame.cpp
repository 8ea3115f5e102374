/*
 * Runs the crystal puzzle in two modes, at rest or with one crystal turning, which m_Turning tells
 * apart. A click is matched to a crystal and passed to Turn, which darkens the branch below it and
 * sets up a blend between two sets of rays; Update advances the blend, and EndTurn settles the
 * rays, relights the altar and tests for the win. Light works out which crystals shine from
 * feeders and rotations. Clicks are refused during a turn, so two turns never overlap.
 */
#include "game/minigames/AltarGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

struct SLayout
{
    int32_t Feeder;
    float X, Y;
    std::vector<float> Rays[3];
};

// The altar as it was built: where each crystal stands, which crystal feeds
// it, and the rays it sends in each of its three positions (radians).
const SLayout kLayout[CAltarGame::kCrystals] = {
    {-1, 600, 334, {{0.0f}, {4.6251f}, {1.5708f}}},
    {0, 868, 312, {{0.0f}, {0.7854f}, {3.8397f}}},
    {1, 1065, 313, {{4.3897f, 0.0f}, {5.4105f}, {2.2689f, 0.6981f}}},
    {2, 1358, 321, {{2.5062f}, {0.0f}, {1.5708f}}},
    {3, 1125, 499, {{2.5062f, 4.3897f}, {5.0123f}, {0.0f}}},
    {6, 1203, 773, {{4.3897f}, {1.5708f}, {0.7854f}}},
    {4, 966, 616, {{2.6062f, 0.5797f}, {1.5708f}, {5.3078f}}},
    {6, 729, 773, {{5.0024f}, {2.4435f}, {0.5236f}}},
    {7, 806, 500, {{0.5797f, 3.8212f, 5.0524f}, {4.6251f}, {1.5708f}}},
};

const mw::core::CFixedString88 kRayClip("minigame_altar_ray");
const mw::core::CFixedString88 kCrystalTexture("scenes_forbiden_altar_mg_altar_crystal");
const mw::core::CFixedString88 kDeactivate("minigames_altar_deactivate");
const mw::core::CFixedString88 kRotate("minigames_altar_rotate");
const mw::core::CFixedString88 kActivate("minigames_altar_activate");

} // namespace

CAltarGame::CAltarGame()
{
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        SCrystal& crystal = m_Crystals[size_t(i)];
        crystal.Feeder = kLayout[i].Feeder;
        for (size_t r = 0; r < 3; ++r)
            crystal.RaysOf[r] = kLayout[i].Rays[r];
        crystal.Rays = crystal.RaysOf[0];
    }
}

CAltarGame::~CAltarGame() = default;

qe::CSceneObject* CAltarGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

mw::core::CPointF CAltarGame::PositionOf(int32_t crystal)
{
    if (crystal < 0 || crystal >= kCrystals)
        return {0.0f, 0.0f};
    return {kLayout[crystal].X, kLayout[crystal].Y};
}

int32_t CAltarGame::FeederOf(int32_t crystal)
{
    return crystal < 0 || crystal >= kCrystals ? -1 : kLayout[crystal].Feeder;
}

void CAltarGame::LoadSettings()
{
    m_Turning = -1;
    m_Turn.Stop();
    for (SCrystal& crystal : m_Crystals)
        crystal.Rotation = std::rand() % 3;
    // Crystal 5 is fed by 6, which comes later in the order: twice lights every branch.
    Light();
    Light();
    qe::CScene* scene = GetScene();
    m_Ray = std::make_unique<CSelfScalingClip>();
    m_Ray->CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
    m_Ray->Load(kRayClip);
    m_Ray->SetScreen(m_Width, m_Height, m_Scale);
    m_Crystal = std::make_unique<CSelfScalingTexture>();
    m_Crystal->CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
    m_Crystal->Load(kCrystalTexture);
    m_Crystal->SetScreen(m_Width, m_Height, m_Scale);
    // LogParts and LogRotations stay silent until this is set and a view is attached, so whichever
    // of loading and attaching comes second does the logging.
    m_Loaded = true;
    LogParts();
    LogRotations();
}

bool CAltarGame::SetRotations(const std::array<int32_t, kCrystals>& rotations)
{
    // All values are checked before one is written, so a refused call changes nothing. A running
    // turn also refuses, since Light would replace the rays being blended and EndTurn would settle
    // a rotation it did not start.
    if (m_Turning >= 0 || std::any_of(rotations.begin(), rotations.end(), [](int32_t r) { return r < 0 || r > 2; }))
        return false;
    for (int32_t i = 0; i < kCrystals; ++i)
        m_Crystals[size_t(i)].Rotation = rotations[size_t(i)];
    Light();
    Light();
    LogRotations();
    return true;
}

// Goes through the crystals in index order, so a change at the source runs down 1, 2, 3, 4, 6, 7
// and 8 within one call, each reading a feeder already updated. It also puts back the resting rays
// of every crystal, which would undo the blend of a running turn, so it is called only when
// nothing turns.
void CAltarGame::Light()
{
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        SCrystal& crystal = m_Crystals[size_t(i)];
        if (crystal.Feeder < 0)
            crystal.Shining = true;
        else
        {
            const SCrystal& feeder = m_Crystals[size_t(crystal.Feeder)];
            // A feeder passes light on only from position 0: with crystal 3 shining but at
            // rotation 1, crystal 3 stays lit while crystal 4 and all that hangs from it are dark.
            crystal.Shining = feeder.Shining && feeder.Rotation == 0;
        }
        crystal.Rays = crystal.RaysOf[size_t(crystal.Rotation)];
    }
}

bool CAltarGame::IsSolved() const
{
    return std::all_of(m_Crystals.begin(), m_Crystals.end(),
                       [](const SCrystal& crystal) { return crystal.Shining && crystal.Rotation == 0; });
}

void CAltarGame::Turn(int32_t i)
{
    // The whole branch the crystal feeds goes dark at once: each crystal
    // whose feeder is dark goes dark too, in as many passes as it takes.
    std::array<bool, kCrystals> dark{};
    // The turning crystal only seeds the search. Its own Shining flag is kept, so its rays stay
    // visible while they swing.
    dark[size_t(i)] = true;
    // For crystal 4 the first pass darkens 6, 7 and 8; 5 was looked at before 6 and needs the
    // second pass. A third finds nothing and ends the loop.
    for (bool more = true; more;)
    {
        more = false;
        for (int32_t c = 0; c < kCrystals; ++c)
        {
            const int32_t feeder = m_Crystals[size_t(c)].Feeder;
            if (!dark[size_t(c)] && feeder >= 0 && dark[size_t(feeder)])
            {
                dark[size_t(c)] = true;
                m_Crystals[size_t(c)].Shining = false;
                more = true;
            }
        }
    }
    SCrystal& crystal = m_Crystals[size_t(i)];
    m_OldRays = crystal.Rays;
    if (crystal.Shining && crystal.Rotation == 0)
        PlaySound(kDeactivate);
    crystal.Rotation = (crystal.Rotation + 1) % 3;
    crystal.Rays = crystal.RaysOf[size_t(crystal.Rotation)];
    m_NewRays = crystal.Rays;
    m_OldCount = m_OldRays.size();
    m_NewCount = m_NewRays.size();
    const size_t length = std::max(m_OldCount, m_NewCount);
    // Equal lengths let Update blend the rays pair by pair. Crystal 8 leaving position 0 goes from
    // three rays to one, so the new list becomes its single angle three times and the rays close
    // up into one. This needs at least one angle for each position in kLayout.
    m_OldRays.resize(length, m_OldRays.back());
    m_NewRays.resize(length, m_NewRays.back());
    m_Turning = i;
    m_Turn.Start(0.0f, 1.0f);
    // The alpha follows the ray count: in that turn of crystal 8, 3 of 3 gives 255 at the start
    // and 1 of 3 gives 85 at the end, where three rays lie on top of one another.
    m_RayAlpha = float(m_OldCount) * 255.0f / float(length);
    PlaySound(kRotate);
}

// Replaces the padded, blended rays with the exact list for the new position, and clears m_Turning
// before the altar is relit and tested, so that it counts as at rest by then.
void CAltarGame::EndTurn()
{
    SCrystal& crystal = m_Crystals[size_t(m_Turning)];
    crystal.Rays = crystal.RaysOf[size_t(crystal.Rotation)];
    if (crystal.Shining && crystal.Rotation == 0)
        PlaySound(kActivate);
    m_Turning = -1;
    m_RayAlpha = 255.0f;
    Light();
    Light();
    LogRotations();
    if (IsSolved())
        Skip();
}

void CAltarGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    if (m_Ray)
        m_Ray->Update(uint32_t(std::max(ms, 0)));
    if (m_Turning < 0)
        return;
    bool ended = false;
    const float f = m_Turn.Step(ms, ended);
    if (ended)
    {
        EndTurn();
        return;
    }
    SCrystal& crystal = m_Crystals[size_t(m_Turning)];
    crystal.Rays.resize(m_OldRays.size());
    // Angles are blended as plain numbers with no wrap at a full circle: crystal 0 going from 0 to
    // 4.6251 passes about 2.31 at half way rather than taking the shorter way round.
    for (size_t k = 0; k < m_OldRays.size(); ++k)
        crystal.Rays[k] = m_OldRays[k] + (m_NewRays[k] - m_OldRays[k]) * f;
    const float length = float(m_OldRays.size());
    const float from = float(m_OldCount) * 255.0f / length, to = float(m_NewCount) * 255.0f / length;
    m_RayAlpha = from + (to - from) * f;
}

void CAltarGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View || !m_Loaded || !CGameWindow::GetInstance())
        return;
    for (int32_t i = 0; i < kCrystals && m_Crystal; ++i)
    {
        const SCrystal& crystal = m_Crystals[size_t(i)];
        float degrees = float(crystal.Rotation * 120 + 120);
        // Rotation already holds the new position during a turn, so the resting offset of 120 is
        // replaced by the growing part. From position 0 to 1 the picture rests at 120, runs from
        // 120 to 240 and rests at 240, with no jump at either end.
        if (i == m_Turning)
            degrees = float(crystal.Rotation * 120) + std::trunc(m_Turn.GetFraction() * 120.0f);
        m_Crystal->SetPosition(PositionOf(i));
        m_Crystal->SetRotation(DegreesToRadians(degrees));
        m_Crystal->Render(renderer);
    }
    if (!m_Ray || !m_Ray->GetClip() || !m_Ray->GetRect())
        return;
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        const SCrystal& crystal = m_Crystals[size_t(i)];
        if (!crystal.Shining)
            continue;
        m_Ray->SetPosition(PositionOf(i));
        const mw::core::CPointF at = m_Ray->GetRect()->GetDrawn().centre;
        const int16_t alpha = i == m_Turning ? int16_t(std::clamp(m_RayAlpha, 0.0f, 255.0f)) : int16_t(255);
        m_Ray->GetClip()->SetColor({255, 255, 255, alpha});
        for (size_t k = 0; k < crystal.Rays.size(); ++k)
        {
            // The source's long ray across the altar to the last crystal.
            const float stretch = i == 8 && k == 2 ? 2.0f : 1.0f;
            mw::graphics::CRenderStateScope scope(renderer);
            renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(crystal.Rays[k], at.x, at.y) *
                                       mw::core::MakeScaleMatrixAround(stretch, 1.0f, at.x, at.y));
            m_Ray->Render(renderer);
        }
    }
}

int32_t CAltarGame::CrystalAt(mw::core::CPointF point) const
{
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return -1;
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        const mw::core::CPointF at = PositionOf(i);
        const float dx = scene.x - at.x, dy = scene.y - at.y;
        // No two centres are closer than about 195 units, so the circles of radius 80 cannot
        // overlap and the order of the search does not matter.
        if (int32_t(std::sqrt(dx * dx + dy * dy)) < kReach)
            return i;
    }
    return -1;
}

bool CAltarGame::TakesInput() const
{
    return m_View && m_Loaded && m_Turning < 0 && CGameWindow::GetInstance();
}

bool CAltarGame::OnMouseClick(mw::core::CPointF point)
{
    if (!TakesInput())
        return false;
    const int32_t crystal = CrystalAt(point);
    if (crystal < 0)
        return false;
    Turn(crystal);
    return true;
}

bool CAltarGame::OnMouseMove(mw::core::CPointF point)
{
    if (!TakesInput())
        return false;
    const bool over = CrystalAt(point) >= 0;
    SetMinigameCursor(over);
    return over;
}

void CAltarGame::Attach(qe::CSceneView& view)
{
    // A turn interrupted by Detach is not reset here: it stood still without a view and goes on
    // with the next Update.
    m_View = &view;
    LogParts();
    LogRotations();
}

void CAltarGame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    if (m_Ray)
        m_Ray->SetScreen(width, height, scale);
    if (m_Crystal)
        m_Crystal->SetScreen(width, height, scale);
    LogParts();
}

void CAltarGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        mw::core::CFixedString88 id;
        FormatId(id, "altar_crystal_%d", int(i));
        LogMinigamePart(m_View, id.view(), PositionOf(i), {float(kReach), float(kReach)});
    }
}

void CAltarGame::LogRotations() const
{
    if (!m_View || !m_Loaded)
        return;
    char text[3 * kCrystals + 1] = {};
    for (int32_t i = 0; i < kCrystals; ++i)
    {
        // Two characters for each crystal, a digit and a space, with the last space replaced by
        // the terminator: 18 of the 28 bytes.
        text[2 * i] = char('0' + m_Crystals[size_t(i)].Rotation);
        text[2 * i + 1] = i + 1 < kCrystals ? ' ' : '\0';
    }
    mw::core::CLog::GetInstance().Print("game", 1, "altar crystals %s", text);
}

} // namespace game
