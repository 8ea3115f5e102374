/*
 * Runs the key and lock puzzle on two pieces of state: the index of the carried key and the
 * countdown of the clip being played. Loading looks up the scene objects and resets the locks; a
 * click then takes a key or tries the carried one, which starts a clip and puts its length into
 * the countdown. Clicks are refused until Update has run that countdown out, let go of the key
 * and, after a wrong try, put it back in the scene. A solve and a skip share one ending, which
 * opens all locks and completes the game.
 */
#include "game/minigames/WallLockGame.h"

#include <limits>
#include <string>

#include "core/Log.h"
#include "game/minigames/MinigameEvents.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

// Where a wrong key rattles, by lock.
constexpr mw::core::CPointF kWrongPoints[CWallLockGame::kLocks] = {
    {468.0f, 232.0f}, {955.0f, 854.0f}, {1444.0f, 236.0f}, {957.0f, 167.0f}, {675.0f, 550.0f}, {1240.0f, 544.0f},
};

void SetCursor(int32_t id)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

// The group's child of the formatted id; null when the id does not fit.
qe::CGroupObject* GroupOf(const qe::CScene& scene, const char* format, const char* prefix, int number)
{
    mw::core::CFixedString88 id;
    if (!FormatId(id, format, prefix, number))
        return nullptr;
    return scene.GetGroupObject(id);
}

// Turns a lock's index into the id its parts carry inside the three argument groups: counted from
// 1, with two digits, so index 0 gives "01" and index 5 gives "06".
mw::core::CFixedString88 LockName(int32_t i)
{
    mw::core::CFixedString88 name;
    FormatId(name, "%02i", int(i + 1));
    return name;
}

} // namespace

void CWallLockGame::LoadSettings()
{
    // The carried index and the countdown refer to the old table of locks, so they are cleared
    // along with it, before the early return for a missing scene.
    m_Carried.Release();
    m_AnimationMs = kNoAnimation;
    m_Locks = {};
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    auto object = [this](const char* key) { return NameOf(GetBlockValue(key)); };
    qe::CGroupObject* lockAreas = scene->GetGroupObject(object("lock_area"));
    qe::CGroupObject* openingClips = scene->GetGroupObject(object("right_lock_clips"));
    qe::CGroupObject* sceneKeys = scene->GetGroupObject(object("scene_keys"));
    const mw::core::CFixedString88 keyPrefix = object("key_prefix");
    const mw::core::CFixedString88 lockPrefix = object("scene_lock_prefix");
    m_WinClip = scene->GetClipObject(object("win_clip"));
    m_HudArea = scene->GetAreaObject(object("hud_area"));

    const mw::core::CFixedString88 area("area"), cursor("cursor"), wrong("wrong");
    for (int32_t i = 0; i < kLocks; ++i)
    {
        SLock& lock = m_Locks[size_t(i)];
        const mw::core::CFixedString88 name = LockName(i);
        lock.area = lockAreas ? lockAreas->GetAreaObject(name) : nullptr;
        lock.opening = openingClips ? openingClips->GetClipObject(name) : nullptr;
        lock.keyInScene = sceneKeys ? sceneKeys->GetImageObject(name) : nullptr;
        // The two prefixes take differently padded numbers: for index 0, prefixes "lock" and "key"
        // would look up "lock01" but "key1".
        lock.closed = GroupOf(*scene, "%s%02i", lockPrefix.c_str(), i + 1);
        if (qe::CGroupObject* key = GroupOf(*scene, "%s%i", keyPrefix.c_str(), i + 1))
        {
            lock.keyArea = key->GetAreaObject(area);
            lock.keyCursor = key->GetImageObject(cursor);
            lock.keyWrong = key->GetClipObject(wrong);
        }
        lock.wrongAt = kWrongPoints[i];
    }
    // Has to follow the loop, as it shows and hides the objects just looked up.
    ResetLocks();
    LogParts();
}

void CWallLockGame::ResetLocks()
{
    for (SLock& lock : m_Locks)
    {
        SetShown(lock.closed, true);
        SetShown(lock.opening, false);
        SetShown(lock.keyWrong, false);
        SetShown(lock.keyCursor, false);
        SetShown(lock.keyInScene, true);
        lock.open = false;
    }
}

// Compares every unused key with the carried index. With nothing held that index is -1, so those
// keys all go back to lying in the scene and the point is not read; this is why callers that have
// just released a key pass {0, 0}. Open locks are skipped, or their used-up keys would show up
// again.
void CWallLockGame::UpdateKeyCursor(mw::core::CPointF scenePoint)
{
    for (int32_t i = 0; i < kLocks; ++i)
    {
        SLock& lock = m_Locks[size_t(i)];
        if (lock.open)
            continue;
        const bool carried = i == m_Carried.GetIndex();
        if (carried && lock.keyCursor)
            lock.keyCursor->SetPosition(scenePoint.x, scenePoint.y);
        SetShown(lock.keyCursor, carried);
        SetShown(lock.keyInScene, !carried);
    }
}

// A missing clip answers 0, which differs from kNoAnimation (-1000): the try still counts as
// running and the next Update settles it at once.
int32_t CWallLockGame::PlayFromStart(qe::CClipObject* clip)
{
    if (!clip)
        return 0;
    clip->Stop();
    clip->Play();
    SetShown(clip, true);
    return clip->GetDuration();
}

// Walks the indices in order and lets the first hit decide, testing a free key before the lock of
// the same number. The place of the carried key is not tested, so a click there does not take it
// again.
bool CWallLockGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    // While a clip runs the tried key still counts as carried, and a click now could try it a
    // second time; hence the test of the countdown.
    if (IsWon() || !AreConditionsMet() || !CGameWindow::GetInstance() || m_AnimationMs != kNoAnimation ||
        !ToScene(m_View, point, scene))
        return false;
    for (int32_t i = 0; i < kLocks; ++i)
    {
        SLock& lock = m_Locks[size_t(i)];
        const int32_t carried = m_Carried.GetIndex();
        if (i != carried)
        {
            if (!lock.open && HitsObject(lock.keyArea, scene))
            {
                m_Carried.Take(i, scene, scene, point, 1.0f);
                PlaySound(mw::core::CFixedString88("game_put_part"));
                mw::core::CLog::GetInstance().Print("game", 1, "wall lock key %d taken", int(i + 1));
                // Reads the carried index, so it must come after Take.
                UpdateKeyCursor(scene);
                return true;
            }
            // Locks matter only with a key in hand. Past this point the carried index is a real
            // one, which the access to m_Locks below relies on.
            if (carried == CCarriedPiece::kNone)
                continue;
        }
        if (!HitsObject(lock.area, scene))
            continue;
        SLock& key = m_Locks[size_t(carried)];
        // The pointer look goes away for either outcome, but the key stays held until Update sees
        // the clip end.
        SetShown(key.keyCursor, false);
        if (i == carried)
        {
            m_AnimationMs = PlayFromStart(lock.opening);
            SetShown(lock.closed, false);
            // Set at once, so the lock counts as open while its clip still plays; the test for a
            // win waits for Update.
            lock.open = true;
            m_LastTryRight = true;
        }
        else
        {
            // The clip belongs to the key and the place to the lock: key 2 tried in lock 5 plays
            // the rattle of key 2 at (675, 550).
            if (key.keyWrong)
                key.keyWrong->SetPosition(lock.wrongAt.x, lock.wrongAt.y);
            m_AnimationMs = PlayFromStart(key.keyWrong);
            m_LastTryRight = false;
        }
        mw::core::CLog::GetInstance().Print("game", 1, "wall lock key %d in lock %d", int(carried + 1), int(i + 1));
        return true;
    }
    m_Carried.Release();
    UpdateKeyCursor({0.0f, 0.0f});
    return false;
}

bool CWallLockGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (IsWon() || !AreConditionsMet() || !CGameWindow::GetInstance() || !ToScene(m_View, point, scene))
        return false;
    if (m_Carried.IsHeld())
    {
        constexpr float kFar = std::numeric_limits<float>::max();
        // Bounds x alone, y being left the whole float range. Where the field refuses the point,
        // the key stays held and its picture keeps its last position.
        const SCarryField band{kBandLeft, -kFar, kBandRight, kFar, m_HudArea};
        if (!band.Allows(scene, 0, 0))
            return false;
        if (qe::CImageObject* cursor = m_Locks[size_t(m_Carried.GetIndex())].keyCursor)
            cursor->SetPosition(scene.x, scene.y);
        // A tried key is still held while its clip plays, so this branch is reached then too; the
        // fist is left out for that time.
        if (m_AnimationMs == kNoAnimation)
            SetCursor(CGameCursor::kCursorHandFist);
        return true;
    }
    for (const SLock& lock : m_Locks)
        if (!lock.open && HitsObject(lock.keyArea, scene))
        {
            SetCursor(CGameCursor::kCursorHandPoint);
            return true;
        }
    return false;
}

void CWallLockGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    // Time counts only while the conditions are met. The test for kEventFired is needed because -1
    // is also below the delay and would start the count again. From 990, a step of 16 gives 1006
    // and fires in the same update.
    if (m_EventMs != kEventFired && AreConditionsMet())
    {
        if (m_EventMs < kEventDelayMs)
            m_EventMs += ms;
        if (m_EventMs >= kEventDelayMs)
        {
            m_EventMs = kEventFired;
            FireMinigameEvent(GameEventWait15Sec, false);
        }
    }
    if (m_AnimationMs == kNoAnimation)
        return;
    m_AnimationMs -= ms;
    if (m_AnimationMs > 0)
        return;
    m_AnimationMs = kNoAnimation;
    // Let go before UpdateKeyCursor, which then finds no carried key and shows the wrong one in
    // the scene. After a right try its lock is open and would be skipped anyway.
    m_Carried.Release();
    mw::core::CLog::GetInstance().Print("game", 1, "wall lock settled");
    if (!m_LastTryRight)
        UpdateKeyCursor({0.0f, 0.0f});
    // Judged after the clip has run out, so that the last lock is seen opening before Finish hides
    // it.
    if (GetOpenCount() == kLocks)
        Finish();
}

void CWallLockGame::Skip()
{
    if (IsWon())
        return;
    FireMinigameEvent(kMinigameSkippedEvent, true);
    Finish();
}

void CWallLockGame::Finish()
{
    if (IsWon())
        return;
    m_AnimationMs = kNoAnimation;
    m_Carried.Release();
    for (SLock& lock : m_Locks)
    {
        SetShown(lock.closed, false);
        SetShown(lock.opening, false);
        SetShown(lock.keyCursor, false);
        SetShown(lock.keyInScene, false);
        // Needed for a skip, where locks may still be closed: GetOpenCount then gives six, and
        // UpdateKeyCursor leaves the keys hidden.
        lock.open = true;
    }
    PlayFromStart(m_WinClip);
    Complete();
}

void CWallLockGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    if (m_EventMs != kEventFired)
        m_EventMs = 0;
    LogParts();
}

// The countdown is left as it is. Update stands still without a view, so a clip under way settles
// after the next attach.
void CWallLockGame::Detach()
{
    if (m_Carried.IsHeld())
    {
        m_Carried.Release();
        UpdateKeyCursor({0.0f, 0.0f});
    }
    m_View = nullptr;
}

void CWallLockGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

qe::CSceneObject* CWallLockGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

int32_t CWallLockGame::GetOpenCount() const
{
    int32_t count = 0;
    for (const SLock& lock : m_Locks)
        count += lock.open ? 1 : 0;
    return count;
}

void CWallLockGame::LogParts() const
{
    if (!m_View)
        return;
    // Every key's area is called "area": the parts are named by number.
    for (int32_t i = 0; i < kLocks; ++i)
    {
        const SLock& lock = m_Locks[size_t(i)];
        const std::string n = std::to_string(i + 1);
        if (lock.keyArea && !lock.open)
            LogMinigamePart(m_View, "wall_key_" + n, lock.keyArea->GetPosition(), lock.keyArea->GetSize());
        if (lock.area)
            LogMinigamePart(m_View, "wall_lock_" + n, lock.area->GetPosition(), lock.area->GetSize());
    }
}

} // namespace game
