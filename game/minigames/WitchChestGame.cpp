/*
 * Runs a puzzle of six tiles on a ring, solved when the tile of each number sits in the slot of
 * the same number. m_Arrangement maps slots to tiles, while m_Choice and m_Home go by slot. Two
 * clicked slots start a timed swap, and the tiles travel round the ring while the arrangement
 * still holds the old order. At its end the entries are exchanged and slots that got their own
 * tile are marked home. Once all are home a last countdown runs and completes the game.
 */
#include "game/minigames/WitchChestGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// Indexed by the look, so the order must stay that of the kLook constants: normal, over, click.
const char* const kLookClips[] = {"mg_chest_tile", "mg_chest_tile_over", "mg_chest_tile_click"};
const mw::core::CFixedString88 kTakePut("minigames_chest_take_put");
const mw::core::CFixedString88 kRing("minigames_chest_rotation_ring");
const mw::core::CFixedString88 kTrue("minigames_chest_true");

// A null object counts as shown, so an item the block does not name does not hold up input. Render
// tests test_item2 for null on its own.
bool IsShown(const qe::CSceneObject* object) { return !object || !object->HasStateFlag(qe::StateHidden); }

} // namespace

CWitchChestGame::CWitchChestGame()
{
    for (int32_t s = 0; s < kSlots; ++s)
        m_Arrangement[size_t(s)] = (s + 2) % kSlots;
}

// Defined where CSelfScalingClip is a complete type, which the unique_ptr members need for
// deleting their clips.
CWitchChestGame::~CWitchChestGame() = default;

qe::CSceneObject* CWitchChestGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

// Slots lie 60 degrees apart, starting at 30: slot 0 is at 30 degrees, slot 3 at 210 and slot 5 at
// 330, all answered in radians.
float CWitchChestGame::SlotAngle(int32_t slot)
{
    if (slot < 0 || slot >= kSlots)
        return 0.0f;
    return float(1.0471975511965976 * double(slot) + 0.5235987755982988);
}

void CWitchChestGame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    for (int32_t s = 0; s < kSlots; ++s)
    {
        mw::core::CFixedString88 id;
        FormatId(id, "%s%i", GetBlockValue("area_prefix"), int(s + 1));
        m_Areas[size_t(s)] = scene->GetAreaObject(id);
    }
    auto find = [this, scene](const char* key) -> qe::CSceneObject* {
        mw::core::CFixedString88 id;
        if (!ReadName(GetBlockValue(key), id) || id.Length() == 0)
            return nullptr;
        return scene->FindObject(id);
    };
    m_TestItem = find("test_item");
    m_TestItem2 = find("test_item2");
    // Set before SetUpChest, whose LogArrangement stays silent until the game counts as loaded.
    m_Loaded = true;
    SetUpChest();
    LogParts();
}

void CWitchChestGame::SetUpChest()
{
    qe::CScene* scene = GetScene();
    m_Choice.Clear();
    m_Home.fill(false);
    m_Swap.Stop();
    m_OpenMs = -1;
    m_Hovered = -1;
    auto place = [this, scene](std::unique_ptr<CSelfScalingClip>& clip, const mw::core::CFixedString88& name) {
        clip = std::make_unique<CSelfScalingClip>();
        clip->CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
        clip->Load(name);
        clip->SetScreen(m_Width, m_Height, m_Scale);
        clip->SetPosition({960.0f, 540.0f});
        clip->Restart();
    };
    for (int32_t s = 0; s < kSlots; ++s)
    {
        mw::core::CFixedString88 name;
        FormatId(name, "mg_chest_anim0%d", int(s + 1));
        place(m_Anims[size_t(s)], name);
    }
    place(m_Patch, mw::core::CFixedString88("mg_chest_patch"));
    for (int32_t t = 0; t < kSlots; ++t)
        SetTileState(t, kLookNormal, true);
    // Starts from 2 3 4 5 0 1, where no tile is at home. m_Home was filled with false above and is
    // not worked out again after the shuffle, so the shuffle must not leave a tile in its own
    // slot.
    for (int32_t s = 0; s < kSlots; ++s)
        m_Arrangement[size_t(s)] = (s + 2) % kSlots;
    SwapWithoutHome(m_Arrangement, 6, [] { return int32_t(std::rand()); });
    LogArrangement();
}

// Changes the look by loading another clip into the tile's existing object; a new object is made
// on request or when there is none. Tile 0 with the over look loads "mg_chest_tile_over1". A tile
// or look out of range is ignored.
void CWitchChestGame::SetTileState(int32_t tile, int32_t look, bool create)
{
    if (tile < 0 || tile >= kSlots || look < 0 || look > kLookClick)
        return;
    std::unique_ptr<CSelfScalingClip>& clip = m_Tiles[size_t(tile)];
    if (create || !clip)
    {
        clip = std::make_unique<CSelfScalingClip>();
        clip->CreateRect(CSelfScalingRenderObject::PlacementScene, GetScene());
        clip->SetScreen(m_Width, m_Height, m_Scale);
    }
    mw::core::CFixedString88 name;
    FormatId(name, "%s%i", kLookClips[look], int(tile + 1));
    clip->Load(name);
    clip->SetPosition({kCentreX, kCentreY});
    m_Looks[size_t(tile)] = look;
}

bool CWitchChestGame::SetArrangement(const std::array<int32_t, kSlots>& tiles)
{
    // A sorted copy must read 0 to 5. A duplicate fails: 0 0 1 2 3 4 has 0 at index 1. The current
    // arrangement is untouched on failure.
    std::array<int32_t, kSlots> sorted = tiles;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < kSlots; ++i)
        if (sorted[size_t(i)] != i)
            return false;
    m_Arrangement = tiles;
    // Keeps m_Home in step with the new order. A solved order does not start the opening by
    // itself; that is left to LoadState or the end of a swap.
    for (int32_t s = 0; s < kSlots; ++s)
        m_Home[size_t(s)] = m_Arrangement[size_t(s)] == s;
    return true;
}

bool CWitchChestGame::TakesInput() const
{
    return m_Loaded && !IsWon() && AreConditionsMet() && CGameWindow::GetInstance() && m_OpenMs < 0 &&
           IsShown(m_TestItem) && IsShown(m_TestItem2) && !m_Swap.IsRunning();
}

// Where areas overlap, the flag decides: clicks ask for the first slot hit, the hover for the
// last.
int32_t CWitchChestGame::SlotAt(mw::core::CPointF scene, bool last) const
{
    int32_t found = -1;
    for (int32_t s = 0; s < kSlots; ++s)
        if (HitsObject(m_Areas[size_t(s)], scene))
        {
            found = s;
            if (!last)
                break;
        }
    return found;
}

bool CWitchChestGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    const int32_t slot = SlotAt(scene, false);
    if (slot < 0)
        return false;
    const int32_t tile = m_Arrangement[size_t(slot)];
    switch (m_Choice.Click(slot))
    {
    case CSwapChoice::EClick::Selected:
        SetTileState(tile, kLookClick, false);
        PlaySound(kTakePut);
        m_FirstAngle = SlotAngle(slot);
        break;
    case CSwapChoice::EClick::Deselected:
        // The pointer is still on the tile it has just let go, so the look goes back to over, not
        // to normal.
        SetTileState(tile, kLookOver, false);
        break;
    case CSwapChoice::EClick::Paired:
        SetTileState(tile, kLookClick, false);
        m_SecondAngle = SlotAngle(slot);
        PlaySound(kTakePut);
        break;
    }
    if (m_Choice.IsPaired())
    {
        // Both slots stop being home as soon as their tiles leave, which also keeps Render from
        // drawing their home clips during the swap.
        m_Home[size_t(m_Choice.GetFirst())] = false;
        m_Home[size_t(m_Choice.GetSecond())] = false;
        m_Swap.Start();
        m_Bulge = 0.0f;
        // The handle is kept so that UpdateSwap can stop the sound when the swap ends; 0 stands
        // for no sound.
        m_RingSound = PlaySound(kRing);
        if (m_RingSound)
            mw::sound::CAudioManager::GetInstance().SetSoundRepeat(m_RingSound, -1);
    }
    return true;
}

bool CWitchChestGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    const int32_t hovered = SlotAt(scene, true);
    SetMinigameCursor(hovered >= 0);
    if (hovered != m_Hovered)
    {
        // Chosen tiles keep their click look while the pointer comes and goes, so both changes
        // below leave them out.
        auto selected = [this](int32_t slot) { return slot == m_Choice.GetFirst() || slot == m_Choice.GetSecond(); };
        if (hovered >= 0 && !selected(hovered))
            SetTileState(m_Arrangement[size_t(hovered)], kLookOver, false);
        if (m_Hovered >= 0 && !selected(m_Hovered))
            SetTileState(m_Arrangement[size_t(m_Hovered)], kLookNormal, false);
        m_Hovered = hovered;
    }
    return false;
}

void CWitchChestGame::UpdateSwap(int32_t ms)
{
    if (!m_Swap.IsRunning())
        return;
    // Copied out because the choice is cleared at the end of the swap, while the exchange and the
    // angles below still need both slots.
    const int32_t first = m_Choice.GetFirst(), second = m_Choice.GetSecond();
    float p = 1.0f;
    if (m_Swap.GetMs() < kSwapMs)
    {
        // The travel starts fast and eases out, while the bulge rises and falls again: halfway, t
        // = 0.5 gives p of about 0.71 and a bulge of 1. Both use the time before this step is
        // added.
        const float t = float(m_Swap.GetMs()) / float(kSwapMs);
        p = std::sin(t * kPi / 2.0f);
        m_Bulge = std::sin(t * kPi);
        m_Swap.Advance(ms);
    }
    else
    {
        m_Bulge = 0.0f;
        m_Swap.Stop();
        for (int32_t t = 0; t < kSlots; ++t)
            SetTileState(t, kLookNormal, false);
        // Exchanged before the home test. If slot 0 holds tile 3 and slot 3 holds tile 5, slot 3
        // then has its own tile and is home, while slot 0 has tile 5 and is not. The sound plays
        // once even if both come home.
        std::swap(m_Arrangement[size_t(first)], m_Arrangement[size_t(second)]);
        bool cameHome = false;
        for (const int32_t slot : {first, second})
            if (m_Arrangement[size_t(slot)] == slot)
            {
                m_Home[size_t(slot)] = true;
                m_Anims[size_t(slot)]->Restart();
                cameHome = true;
            }
        if (cameHome)
            PlaySound(kTrue);
        StopSound(m_RingSound, 300.0f);
        m_RingSound = 0;
        m_Choice.Clear();
        mw::core::CLog::GetInstance().Print("game", 1, "witch lock swap %d %d ended", int(first), int(second));
        if (std::all_of(m_Home.begin(), m_Home.end(), [](bool home) { return home; }))
            m_OpenMs = 0;
    }
    // The shorter way round the ring.
    float a = SlotAngle(first), b = SlotAngle(second);
    // Slots 0 and 5 lie at 30 and 330 degrees, 300 apart. Raising the 30 to 390 makes the way 60
    // degrees, through the top of the circle instead of back across the other slots.
    if (a - b > kPi)
        b += 2.0f * kPi;
    if (b - a > kPi)
        a += 2.0f * kPi;
    m_FirstAngle = a + (b - a) * p;
    m_SecondAngle = b + (a - b) * p;
}

void CWitchChestGame::Update(int32_t ms)
{
    StartMusic(m_View != nullptr);
    UpdateSwap(ms);
    // Clamped before the cast, as a negative step would turn into a huge unsigned one.
    const uint32_t elapsed = uint32_t(std::max(ms, 0));
    for (auto& clip : m_Anims)
        if (clip)
            clip->Update(elapsed);
    for (auto& clip : m_Tiles)
        if (clip)
            clip->Update(elapsed);
    if (m_OpenMs < 0)
        return;
    // The update that reaches kOpenMs does not complete the game; the next one does.
    if (m_OpenMs < kOpenMs)
        m_OpenMs += std::max(ms, 0);
    else
    {
        // Once: the countdown stops with the completion.
        m_OpenMs = -1;
        Complete();
    }
}

void CWitchChestGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Loaded || !CGameWindow::GetInstance())
        return;
    // Tiles are drawn first, the patch over them and the clips of the home slots last, so this
    // order decides what covers what.
    if (m_TestItem2 && IsShown(m_TestItem2))
    {
        const bool swapping = m_Swap.IsRunning();
        for (int32_t s = 0; s < kSlots; ++s)
        {
            CSelfScalingClip* tile = m_Tiles[size_t(m_Arrangement[size_t(s)])].get();
            if (!tile || !tile->GetRect())
                continue;
            float angle = SlotAngle(s);
            float scale = 1.0f;
            if (swapping && s == m_Choice.GetFirst())
                angle = m_FirstAngle;
            else if (swapping && s == m_Choice.GetSecond())
            {
                angle = m_SecondAngle;
                // Only the second tile grows, up to 1.2 times its size halfway, which sets it
                // apart from the first as they pass.
                scale = 1.0f + 0.2f * m_Bulge;
            }
            const mw::core::CPointF at = tile->GetRect()->GetDrawn().centre;
            renderer.PushState();
            mw::graphics::CRenderStateScope scope(renderer);
            // All tile clips are placed at the same centre, so turning one about that point is
            // what carries it to its slot on the ring.
            renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(scale, scale, at.x, at.y) *
                                       mw::core::MakeRotationMatrixAround(angle, at.x, at.y));
            tile->Render(renderer);
        }
    }
    if (m_Patch)
        m_Patch->Render(renderer);
    for (int32_t s = 0; s < kSlots; ++s)
        if (m_Home[size_t(s)] && m_Anims[size_t(s)])
            m_Anims[size_t(s)]->Render(renderer);
}

void CWitchChestGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
    LogArrangement();
}

void CWitchChestGame::Detach()
{
    if (m_Swap.IsRunning())
    {
        // Ends a running swap at once: pushing the timer past kSwapMs makes UpdateSwap take its
        // closing branch, which exchanges the tiles, stops the ring sound and clears the choice.
        // Without it the swap would be left half done.
        m_Swap.Start();
        m_Swap.Advance(kSwapMs + 1);
        UpdateSwap(0);
    }
    m_View = nullptr;
}

void CWitchChestGame::Resize(int32_t width, int32_t height, float scale)
{
    // Remembered as well as passed on, because clips made later by SetUpChest and SetTileState
    // take their screen from these fields.
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (auto* group : {&m_Tiles, &m_Anims})
        for (auto& clip : *group)
            if (clip)
                clip->SetScreen(width, height, scale);
    if (m_Patch)
        m_Patch->SetScreen(width, height, scale);
    LogParts();
}

bool CWitchChestGame::LoadState(qe::CStateReader& reader)
{
    (void)reader;
    // Nothing is read from the reader. If all tiles are already home, the opening countdown starts
    // here, since no swap is left to start it.
    if (m_Loaded && std::all_of(m_Home.begin(), m_Home.end(), [](bool home) { return home; }))
        m_OpenMs = 0;
    return true;
}

void CWitchChestGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    for (qe::CAreaObject* area : m_Areas)
        LogMinigamePart(m_View, area);
}

void CWitchChestGame::LogArrangement() const
{
    if (!m_View || !m_Loaded)
        return;
    mw::core::CLog::GetInstance().Print("game", 1, "witch lock tiles %d %d %d %d %d %d", int(m_Arrangement[0]),
                                        int(m_Arrangement[1]), int(m_Arrangement[2]), int(m_Arrangement[3]),
                                        int(m_Arrangement[4]), int(m_Arrangement[5]));
}

} // namespace game
