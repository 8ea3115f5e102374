#pragma once

// The wall lock ("wall_lock"): six keys lie in the scene and six locks sit
// in a wall. The player takes a key on the pointer and tries it in a lock:
// key i opens lock i only, and is used up there; a wrong key rattles in the
// lock and goes back to its place. Solved once all six locks are open. The
// scene shows everything; the block's arguments name its objects.

#include <array>
#include <cstdint>

#include "core/Point.h"
#include "game/minigames/CarriedPiece.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
} // namespace qe

namespace game
{

class CWallLockGame : public CMinigame
{
public:
    static constexpr int32_t kLocks = 6;
    // The animation countdown when none runs.
    static constexpr int32_t kNoAnimation = -1000;
    // The event countdown once the event has been fired.
    static constexpr int32_t kEventFired = -1;
    // After the last attach the tutorial hears of the lock this late.
    static constexpr int32_t kEventDelayMs = 1000;
    // The pointer carries a key only inside this band of scene x.
    static constexpr float kBandLeft = 270.0f;
    static constexpr float kBandRight = 1619.0f;

    struct SLock
    {
        // The scene's (not owned); placeholders for missing objects.
        qe::CAreaObject* area = nullptr;
        qe::CGroupObject* closed = nullptr;
        qe::CClipObject* opening = nullptr;
        // The key that fits: its place, its look on the pointer, its rattle
        // in a wrong lock and its picture lying in the scene.
        qe::CAreaObject* keyArea = nullptr;
        qe::CImageObject* keyCursor = nullptr;
        qe::CClipObject* keyWrong = nullptr;
        qe::CImageObject* keyInScene = nullptr;
        // Scene units: where a wrong key rattles in this lock.
        mw::core::CPointF wrongAt;
        bool open = false;
    };

    CWallLockGame() = default;

    // Fires the skipped event, then opens every lock at once.
    void Skip() override;
    // Restarts the event countdown unless the event has been fired.
    void Attach(qe::CSceneView& view) override;
    // A carried key goes back into the scene.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;

    const SLock& GetLock(int32_t i) const { return m_Locks[size_t(i)]; }
    // The carried key's index; -1 for none.
    int32_t GetCarried() const { return m_Carried.GetIndex(); }
    // Milliseconds left of the opening or rattle; kNoAnimation while none runs.
    int32_t GetAnimationMs() const { return m_AnimationMs; }
    int32_t GetEventMs() const { return m_EventMs; }
    bool WasLastTryRight() const { return m_LastTryRight; }
    int32_t GetOpenCount() const;

protected:
    void LoadSettings() override;

private:
    // Every lock closed, every key in the scene, no rattle showing.
    void ResetLocks();
    // The carried key's pointer look at the point, every other unused key
    // lying in the scene.
    void UpdateKeyCursor(mw::core::CPointF scenePoint);
    // Opens every lock and completes: the end of a skip and of a solve.
    void Finish();
    // Stops, rewinds, shows and plays the clip; answers its length (ms).
    static int32_t PlayFromStart(qe::CClipObject* clip);
    void LogParts() const;

    std::array<SLock, kLocks> m_Locks{};
    qe::CClipObject* m_WinClip = nullptr;
    qe::CAreaObject* m_HudArea = nullptr;
    // Null while detached.
    qe::CSceneView* m_View = nullptr;
    // The key on the pointer.
    CCarriedPiece m_Carried;
    int32_t m_AnimationMs = kNoAnimation;
    bool m_LastTryRight = false;
    // Milliseconds since the last attach; kEventFired once fired.
    int32_t m_EventMs = 0;
};

} // namespace game
