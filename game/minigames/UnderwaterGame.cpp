/*
 * Runs a find-the-pairs game with shells that hide gems, where each pair found opens the next
 * lock. A click opens a shell; the second one starts a countdown in Update, after which CheckPair
 * either closes both or starts the sparkles' flight to the lock. OpenLock ends the flight, and the
 * last lock completes the game through Skip. The timers m_CloseMs and m_FlightMs are -1 when idle,
 * and input is refused while either runs. Gem kinds and open flags are kept by slot, derived from
 * a shell's number, while m_Shells keeps the scene's order.
 */
#include "game/minigames/UnderwaterGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "anim/ParticleSystem.h"
#include "core/TimeManager.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{
namespace
{

// Ids of the children of a shell's group, one for each look. Lock groups use the first two as
// well, but there "02" is the opening lock, not a hover look.
const mw::core::CFixedString88 kClosed("01");
const mw::core::CFixedString88 kHover("02");
const mw::core::CFixedString88 kHidden("03");
const mw::core::CFixedString88 kOpen("04");

qe::CSceneObject* ChildOf(qe::CGroupObject* group, const mw::core::CFixedString88& id)
{
    // A missing group is treated like a missing child, so incomplete scenes need no checks in the
    // callers.
    return group ? group->FindChild(id) : nullptr;
}

bool IsShown(const qe::CSceneObject* object)
{
    return object && !object->HasStateFlag(qe::StateHidden);
}

void Report(const char* name, const char* what)
{
    mw::core::CLog::GetInstance().Print("game", 3, "underwater shells %s: %s", name, what);
}

} // namespace

CUnderwaterGame::CUnderwaterGame() = default;

CUnderwaterGame::~CUnderwaterGame() = default;

qe::CSceneObject* CUnderwaterGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

int32_t CUnderwaterGame::GetNumberAt(int32_t place) const
{
    // A place is an index into m_Shells in scene order, not a slot; HitTestShell returns the same
    // kind of index.
    return place < 0 || place >= GetShellCount() ? -1 : m_Shells[size_t(place)].Number;
}

int32_t CUnderwaterGame::GetKind(int32_t slot) const
{
    // Slots run from 0 to 2n - 1 for n pairs. The array is larger than that, so the bound is the
    // pair count, not its size.
    return slot < 0 || slot >= 2 * m_PairCount ? -1 : m_Kinds[size_t(slot)];
}

bool CUnderwaterGame::IsOpen(int32_t slot) const
{
    return slot >= 0 && slot < 2 * m_PairCount && m_Open[size_t(slot)];
}

void CUnderwaterGame::LoadSettings()
{
    // The order matters: the arguments give the pair count, which limits the gems read from the
    // settings and sizes the deal. The log calls do nothing until m_Loaded is set.
    ReadArguments();
    ReadSettings();
    DealGems(m_Random);
    ResetShells();
    m_Loaded = true;
    LogParts();
    LogDeal();
}

void CUnderwaterGame::ReadArguments()
{
    const char* name = GetName().c_str();
    qe::CScene* scene = GetScene();
    m_Shells.clear();
    m_Locks.clear();
    m_PairCount = 0;
    // The lock groups first: their count is n, and the shells' numbers run to 2n.
    std::vector<std::pair<int32_t, qe::CGroupObject*>> locks;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const std::string_view key = qe::scripts::CharsOf(arguments.GetKey(i));
        if (key.find("locks_group") == std::string_view::npos)
            continue;
        if (locks.size() >= size_t(kMaxLocks))
        {
            Report(name, "more than ten lock groups; the others are left out");
            break;
        }
        // A group the scene lacks is still counted, as null, so it adds a pair to be found.
        locks.emplace_back(TrailingNumber(key), scene ? scene->GetGroupObject(arguments.GetValue(i)) : nullptr);
    }
    m_PairCount = int32_t(locks.size());
    m_Locks.assign(size_t(m_PairCount), nullptr);
    for (const auto& [number, group] : locks)
    {
        // Numbers start at 1. With groups numbered 1, 2 and 5 there are three pairs, 5 is out of
        // range, and the third lock stays null; its pair still has to be found.
        if (number < 1 || number > m_PairCount || m_Locks[size_t(number - 1)])
            Report(name, "a lock group's number is out of range or taken; it is left out");
        else
            m_Locks[size_t(number - 1)] = group;
    }
    if (m_PairCount == 0)
        Report(name, "no lock groups; there is nothing to open");

    qe::CGroupObject* areas = nullptr;
    mw::core::CFixedString88 areasId;
    if (scene && ReadName(GetBlockValue("click_areas"), areasId) && areasId.Length() > 0)
        areas = scene->GetGroupObject(areasId);
    std::array<bool, kMaxSlots> taken{};
    for (size_t i = 0; areas && i < areas->GetChildCount(); ++i)
    {
        SShell shell;
        shell.Area = areas->GetChildren()[i].get();
        // The click area and the group with the shell's looks share one id and are told apart by
        // the kind of lookup.
        shell.Group = scene->GetGroupObject(shell.Area->GetId());
        const int32_t number = TrailingNumber(qe::scripts::CharsOf(shell.Area->GetId()));
        const int32_t slot = SlotOf(number);
        // The range is tested before taken is read, so a bad number never indexes the array. The
        // shell itself is kept in the list either way, without a number.
        if (number < 1 || number > 2 * m_PairCount || taken[size_t(slot)])
            Report(name, "a shell's number is out of range or taken; it cannot be opened");
        else
        {
            shell.Number = number;
            taken[size_t(slot)] = true;
        }
        m_Shells.push_back(shell);
    }
    // The slots of numbers 1 to 2n fill the front of the array; three locks need all of the first
    // six.
    if (std::count(taken.begin(), taken.begin() + 2 * m_PairCount, true) != 2 * m_PairCount)
        Report(name, "not every shell of 1..2n is there; the pairs cannot all be found");

    const std::string_view random = GetBlockValue("random");
    const std::string_view drawGem = GetBlockValue("draw_gem");
    // An empty value counts as yes, so shuffling and gem drawing are on unless the block turns
    // them off.
    m_Random = random.empty() || ReadTrue(random);
    m_DrawGem = drawGem.empty() || ReadTrue(drawGem);

    for (auto& sparkles : m_Sparkles)
    {
        // One particle system for each shell of a pair, each with its own clock, which is why
        // their Update takes no milliseconds.
        sparkles = std::make_unique<mw::misc::anim::CParticleSystem>(mw::core::CreateClock());
        mw::core::CFixedString88 particles;
        if (ReadName(GetBlockValue("particles"), particles) && particles.Length() > 0)
            sparkles->Load(particles);
    }
}

void CUnderwaterGame::ReadSettings()
{
    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Root();
    m_CloseTime = ReadInt(ValueOf(root, "close_time"));
    // Zero, a negative or an unreadable time falls back to the default, so the player gets to see
    // the second gem.
    if (m_CloseTime <= 0)
        m_CloseTime = kDefaultCloseMs;
    m_SoundRight = NameOf(root, "sound_right");
    m_SoundClick = NameOf(root, "sound_click");
    m_SoundWrong = NameOf(root, "sound_wrong");

    m_Gems.clear();
    for (const auto& entry : root.GetChild(mw::core::CFixedString88("Textures")).GetChildren())
    {
        // A gem's index is its kind, so entries beyond the pair count would never be dealt.
        if (int32_t(m_Gems.size()) >= m_PairCount)
            break;
        auto gem = std::make_unique<CSelfScalingClip>();
        gem->CreateRect(CSelfScalingRenderObject::PlacementScene, GetScene());
        gem->Load(NameOf(*entry, "id"));
        // The screen size may have arrived before the clips existed, so the stored one is passed
        // on here.
        gem->SetScreen(m_Width, m_Height, m_Scale);
        m_Gems.push_back(std::move(gem));
    }
    m_Positions.clear();
    for (const auto& entry : root.GetChild(mw::core::CFixedString88("Positions")).GetChildren())
    {
        // Two positions for each loaded gem, indexed by shell number. With four pairs but three
        // clips, at most six positions are kept, and Render passes over shells 7 and 8 as well as
        // the gem of kind 3.
        if (m_Positions.size() >= 2 * m_Gems.size())
            break;
        m_Positions.push_back(ReadFloatPair(ValueOf(*entry, "val")));
    }
    if (int32_t(m_Gems.size()) < m_PairCount || int32_t(m_Positions.size()) < 2 * m_PairCount)
        Report(GetName().c_str(), "fewer gem clips or positions than pairs; some gems are not drawn");
}

void CUnderwaterGame::DealGems(bool random)
{
    m_Open.fill(false);
    m_Kinds.fill(-1);
    m_First = m_Second = -1;
    const int32_t slots = 2 * m_PairCount;
    if (!random)
    {
        for (int32_t i = 0; i < m_PairCount; ++i)
            m_Kinds[size_t(i)] = m_Kinds[size_t(i + m_PairCount)] = i;
        return;
    }
    // A bag with every kind twice. Drawing without putting back keeps the pairs whole: from 0 0 1
    // 1 2 2, index 2 takes a 1 and leaves 0 0 1 2 2.
    std::vector<int32_t> left;
    for (int32_t i = 0; i < m_PairCount; ++i)
        left.insert(left.end(), {i, i});
    for (int32_t k = 0; k < slots; ++k)
    {
        // The bag has as many entries as there are slots, so it is not empty here and the
        // remainder is defined, even for zero pairs, when the loop does not run.
        const size_t at = size_t(unsigned(std::rand()) % unsigned(left.size()));
        m_Kinds[size_t(k)] = left[at];
        left.erase(left.begin() + std::ptrdiff_t(at));
    }
}

void CUnderwaterGame::ResetShells()
{
    for (const SShell& shell : m_Shells)
    {
        SetShown(ChildOf(shell.Group, kClosed), true);
        for (const auto* id : {&kHover, &kHidden, &kOpen})
            SetShown(ChildOf(shell.Group, *id), false);
    }
    for (qe::CGroupObject* lock : m_Locks)
    {
        SetShown(ChildOf(lock, kClosed), true);
        SetShown(ChildOf(lock, kHover), false);
    }
}

int32_t CUnderwaterGame::HitTestShell(mw::core::CPointF scene) const
{
    // Where areas overlap, the first in scene order wins, even if it has no usable number.
    for (size_t i = 0; i < m_Shells.size(); ++i)
        if (HitsObject(m_Shells[i].Area, scene))
            return int32_t(i);
    return -1;
}

CUnderwaterGame::SShell* CUnderwaterGame::ShellOfSlot(int32_t slot)
{
    // Null when no shell carries the number for this slot; callers check for it.
    for (SShell& shell : m_Shells)
        if (shell.Number > 0 && SlotOf(shell.Number) == slot)
            return &shell;
    return nullptr;
}

bool CUnderwaterGame::TakesInput() const
{
    // Refusing input during the countdown and the flight keeps m_First and m_Second fixed until
    // the pair is settled, so no third shell can be opened.
    return m_View && m_Loaded && m_PairCount > 0 && AreConditionsMet() && m_CloseMs < 0 && m_FlightMs < 0 &&
           CGameWindow::GetInstance();
}

bool CUnderwaterGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    const int32_t place = HitTestShell(scene);
    if (place < 0)
        return false;
    const SShell& shell = m_Shells[size_t(place)];
    // A shell without a number has no slot and stays shut. The picture is tested as well as the
    // flag below, so a shell already shown open in the scene is not opened again.
    if (shell.Number < 0 || IsShown(ChildOf(shell.Group, kOpen)))
        return false;
    const int32_t slot = SlotOf(shell.Number);
    if (m_Open[size_t(slot)])
        return false;
    SetShown(ChildOf(shell.Group, kOpen), true);
    // The flag makes Render draw the gem and stops a second click on this shell from pairing it
    // with itself.
    m_Open[size_t(slot)] = true;
    mw::core::CLog::GetInstance().Print("game", 1, "underwater shells open %d", int(shell.Number));
    if (m_First < 0)
    {
        m_First = slot;
        PlaySound(m_SoundClick);
    }
    else if (m_Second < 0)
    {
        m_Second = slot;
        // Starts the countdown; the comparison waits until it has run out, so both gems stay
        // visible meanwhile.
        m_CloseMs = 0;
        // OnMouseMove does nothing while the pair is pending, so a lit shell would stay lit unless
        // cleared here.
        for (const SShell& other : m_Shells)
            SetShown(ChildOf(other.Group, kHover), false);
        PlaySound(m_SoundClick);
    }
    return true;
}

bool CUnderwaterGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    bool over = false;
    for (const SShell& shell : m_Shells)
    {
        // The number is tested first because SlotOf's result indexes m_Open. An open shell does
        // not light up or change the cursor.
        const bool lit = shell.Number > 0 && HitsObject(shell.Area, scene) && !m_Open[size_t(SlotOf(shell.Number))];
        SetShown(ChildOf(shell.Group, kHover), lit);
        over |= lit;
    }
    SetMinigameCursor(over);
    // The move is never claimed, even over a shell.
    return false;
}

void CUnderwaterGame::CheckPair()
{
    if (m_First < 0 || m_Second < 0)
        return;
    // On a match both shells stay open, and m_First and m_Second are kept because UpdateFlight
    // needs them for the starting points.
    if (m_Kinds[size_t(m_First)] == m_Kinds[size_t(m_Second)])
    {
        for (auto& sparkles : m_Sparkles)
            sparkles->Reset();
        m_FlightMs = 0;
        PlaySound(m_SoundRight);
        return;
    }
    // No match: both shells close, and clearing the flags makes them clickable and hides their
    // gems again.
    for (const int32_t slot : {m_First, m_Second})
    {
        if (SShell* shell = ShellOfSlot(slot))
            SetShown(ChildOf(shell->Group, kOpen), false);
        m_Open[size_t(slot)] = false;
    }
    m_First = m_Second = -1;
    PlaySound(m_SoundWrong);
}

void CUnderwaterGame::OpenLock()
{
    if (m_OpenedLocks < m_PairCount)
    {
        // Locks open in the order of their numbers, whichever kind of gem was matched.
        qe::CGroupObject* lock = m_Locks[size_t(m_OpenedLocks)];
        SetShown(ChildOf(lock, kClosed), false);
        qe::CSceneObject* opening = ChildOf(lock, kHover);
        SetShown(opening, true);
        // The kind is checked before the cast because the child may be a still picture, which has
        // nothing to play.
        if (opening && opening->GetKind() == qe::KindClip)
            static_cast<qe::CClipObject*>(opening)->Play();
        ++m_OpenedLocks;
    }
    // Ends the flight and frees both choices, so the next click counts as a first one.
    m_FlightMs = -1;
    m_First = m_Second = -1;
    mw::core::CLog::GetInstance().Print("game", 1, "underwater shells lock %d open", int(m_OpenedLocks));
    if (m_OpenedLocks >= m_PairCount)
        Skip();
}

void CUnderwaterGame::UpdateFlight(int32_t ms)
{
    if (m_FlightMs < 0)
        return;
    // The end is tested before the time is added, so the share t below stays under 1 and the lock
    // opens on the update after the time has run out.
    if (m_FlightMs >= kFlightMs)
    {
        OpenLock();
        return;
    }
    const float t = float(m_FlightMs) / float(kFlightMs);
    m_FlightMs += std::max(ms, 0);
    qe::CGroupObject* lock = m_OpenedLocks < m_PairCount ? m_Locks[size_t(m_OpenedLocks)] : nullptr;
    // The lock's first child marks the target. If it or a shell is missing, the sparkles do not
    // move, but the time runs on and the lock still opens.
    const qe::CSceneObject* end = lock && lock->GetChildCount() > 0 ? lock->GetChildren()[0].get() : nullptr;
    const int32_t slots[2] = {m_First, m_Second};
    for (size_t k = 0; k < 2; ++k)
    {
        const SShell* shell = ShellOfSlot(slots[k]);
        const qe::CSceneObject* start = shell ? ChildOf(shell->Group, kClosed) : nullptr;
        if (!start || !end || !m_View)
            continue;
        const mw::core::CPointF a = start->GetPosition(), c = end->GetPosition();
        // A straight line in scene units, turned into screen units for the emitter. Halfway, t =
        // 0.5, and from x = 200 to x = 600 the sparkles are at 400.
        const mw::core::CPointF screen = m_View->SceneToScreen(a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t);
        m_Sparkles[k]->MoveEmitter(screen.x, screen.y);
        m_Sparkles[k]->Update();
    }
}

void CUnderwaterGame::Update(int32_t ms)
{
    for (auto& gem : m_Gems)
        gem->Update(uint32_t(std::max(ms, 0)));
    StartMusic(m_View != nullptr);
    if (m_CloseMs >= 0)
    {
        // Tested before adding, like the flight. With a close time of 1000 and steps of 400 the
        // count goes 400, 800, 1200, and the fourth update compares the pair.
        if (m_CloseMs >= m_CloseTime)
        {
            m_CloseMs = -1;
            CheckPair();
        }
        else
            m_CloseMs += std::max(ms, 0);
    }
    // Runs after the countdown, so a match found above starts its flight in this same update.
    UpdateFlight(ms);
}

void CUnderwaterGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Loaded || !CGameWindow::GetInstance())
        return;
    if (m_DrawGem)
        for (const SShell& shell : m_Shells)
        {
            if (shell.Number < 0 || !m_Open[size_t(SlotOf(shell.Number))])
                continue;
            const int32_t kind = m_Kinds[size_t(SlotOf(shell.Number))];
            if (kind < 0 || kind >= int32_t(m_Gems.size()) || shell.Number > int32_t(m_Positions.size()))
                continue;
            CSelfScalingClip& gem = *m_Gems[size_t(kind)];
            // Both shells of a pair share one clip, so it is moved to each shell's own position
            // just before it is drawn there.
            gem.SetPosition(m_Positions[size_t(shell.Number - 1)]);
            gem.Render(renderer);
        }
    // Drawn after the gems, so the sparkles pass over them.
    if (m_FlightMs >= 0)
        for (auto& sparkles : m_Sparkles)
            sparkles->Render(renderer);
}

void CUnderwaterGame::Skip()
{
    for (const SShell& shell : m_Shells)
        SetShown(ChildOf(shell.Group, kOpen), false);
    // Both a player's skip and the last lock end here. Stopping the timers keeps a later Update
    // from comparing a pair or opening another lock.
    m_CloseMs = m_FlightMs = -1;
    Complete();
}

void CUnderwaterGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    // Loading and attaching can come in either order; the log calls need both, so each side tries.
    LogParts();
    LogDeal();
}

void CUnderwaterGame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (auto& gem : m_Gems)
        gem->SetScreen(width, height, scale);
    LogParts();
}

void CUnderwaterGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    for (const SShell& shell : m_Shells)
        LogMinigamePart(m_View, shell.Area);
}

void CUnderwaterGame::LogDeal() const
{
    if (!m_View || !m_Loaded)
        return;
    // The kinds by shell number 1..2n, for the tests that play the pairs.
    std::string kinds;
    // Listed by shell number, not by scene order: "0 1 1 0" means that shells 1 and 4 match, and 2
    // and 3.
    for (int32_t number = 1; number <= 2 * m_PairCount; ++number)
        kinds += " " + std::to_string(m_Kinds[size_t(SlotOf(number))]);
    mw::core::CLog::GetInstance().Print("game", 1, "underwater shells kinds%s", kinds.c_str());
}

} // namespace game
