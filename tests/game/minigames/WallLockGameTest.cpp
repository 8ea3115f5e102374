// The gear room's wall lock: played on the demo's Level2 to its win with
// keys carried to their locks (a wrong key rattles and comes back), the
// carried key dropped by a click beside everything or swapped for another,
// clicks refused while a lock moves, the tutorial's event a second after
// the lock is shown, skips that end in one completion (also when the last
// key turns as the skip comes), a restored game that starts closed, and
// block arguments it cannot use.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/MinigameEvents.h"
#include "game/minigames/WallLockGame.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameCursor.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/StateBuffer.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"
#include "tests/game/minigames/MadeUpPuzzleFixture.h"

namespace game::test
{
namespace
{

constexpr int32_t kLocks = CWallLockGame::kLocks;

bool IsShown(const qe::CSceneObject* object)
{
    return object && !object->HasStateFlag(qe::StateHidden);
}

int32_t LastEventId()
{
    return CEventDispatcher::GetInstance().GetLastEvent().GetId();
}

class WallLockGameTest : public CycleWindowTest
{
protected:
    CWallLockGame* Lock() { return FirstMinigame<CWallLockGame>(Window().GetMinigamesManager()); }
    void OpenLock()
    {
        OpenScene("ms_wall_lock");
        ASSERT_NE(Lock(), nullptr);
        m_Progress = Window().GetMap()->GetProgress();
    }
    mw::core::CPointF KeyAt(int32_t key) { return Lock()->GetLock(key).keyArea->GetPosition(); }
    mw::core::CPointF LockAt(int32_t lock) { return Lock()->GetLock(lock).area->GetPosition(); }
    // The minigame's own answer to a click at the scene point.
    bool Press(mw::core::CPointF scene) { return Lock()->OnMouseClick(ScreenOf(scene.x, scene.y)); }
    bool Hover(mw::core::CPointF scene) { return Lock()->OnMouseMove(ScreenOf(scene.x, scene.y)); }
    // Frames until the plate or rattle has run out.
    void Settle()
    {
        for (int i = 0; i < 200 && Lock() && Lock()->GetAnimationMs() != CWallLockGame::kNoAnimation; ++i)
            Frame();
    }
    // The key carried to the lock through the window, then the lock's clip run out.
    void Try(int32_t key, int32_t lock)
    {
        const mw::core::CPointF k = KeyAt(key), l = LockAt(lock);
        ASSERT_TRUE(ClickAt(k));
        ASSERT_EQ(Lock()->GetCarried(), key);
        Window().OnMouseMove({int32_t(ScreenOf(l.x, l.y).x), int32_t(ScreenOf(l.x, l.y).y)}, 0, 0);
        ASSERT_TRUE(ClickAt(l));
        ASSERT_NE(Lock()->GetAnimationMs(), CWallLockGame::kNoAnimation);
        Settle();
    }
    void ExpectOpenedOnce() { ExpectFinishedOnce<CWallLockGame>("ms_wall_lock", "wl_win", m_Progress, 3000); }

    int32_t m_Progress = 0;
};

TEST_F(WallLockGameTest, EveryKeyInItsOwnLockOpensTheWallOnceAndIsNoSkip)
{
    OpenLock();
    // A wrong key first: it rattles in the lock and lies on the ledge again.
    Try(0, 1);
    EXPECT_FALSE(Lock()->WasLastTryRight());
    EXPECT_EQ(Lock()->GetCarried(), -1);
    EXPECT_FALSE(Lock()->GetLock(1).open);
    EXPECT_TRUE(IsShown(Lock()->GetLock(0).keyInScene));
    EXPECT_FALSE(IsShown(Lock()->GetLock(0).keyCursor));
    // The rattle stays where it played until the game is set up again.
    EXPECT_TRUE(IsShown(Lock()->GetLock(0).keyWrong));
    EXPECT_EQ(Lock()->GetLock(0).keyWrong->GetPosition(), (mw::core::CPointF{955.0f, 854.0f}));

    for (int32_t i = 0; i < kLocks; ++i)
    {
        SCOPED_TRACE(i);
        Try(i, i);
        if (i + 1 < kLocks)
        {
            ASSERT_NE(Lock(), nullptr);
            EXPECT_TRUE(Lock()->GetLock(i).open);
            EXPECT_FALSE(IsShown(Lock()->GetLock(i).closed));
            EXPECT_TRUE(IsShown(Lock()->GetLock(i).opening));
            EXPECT_FALSE(IsShown(Lock()->GetLock(i).keyInScene));
            // A used key is no longer taken.
            EXPECT_FALSE(Press(KeyAt(i)));
        }
    }
    // The last lock's end is a solve, not a skip.
    EXPECT_NE(LastEventId(), kMinigameSkippedEvent);
    ExpectOpenedOnce();
}

TEST_F(WallLockGameTest, AKeyIsDroppedBesideEverythingOrSwappedAndNothingIsTakenWhileALockMoves)
{
    OpenLock();
    CWallLockGame& lock = *Lock();
    ASSERT_TRUE(Press(KeyAt(2)));
    ASSERT_EQ(lock.GetCarried(), 2);
    EXPECT_FALSE(IsShown(lock.GetLock(2).keyInScene));
    // Another key instead: the first lies on the ledge again.
    ASSERT_TRUE(Press(KeyAt(4)));
    EXPECT_EQ(lock.GetCarried(), 4);
    EXPECT_TRUE(IsShown(lock.GetLock(2).keyInScene));
    EXPECT_FALSE(IsShown(lock.GetLock(2).keyCursor));
    EXPECT_TRUE(IsShown(lock.GetLock(4).keyCursor));

    // The key rides on the pointer inside the band and off the HUD, and stays put elsewhere.
    EXPECT_TRUE(Hover({900.0f, 400.0f}));
    EXPECT_EQ(lock.GetLock(4).keyCursor->GetPosition(), (mw::core::CPointF{900.0f, 400.0f}));
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), CGameCursor::kCursorHandFist);
    for (const mw::core::CPointF beyond : {mw::core::CPointF{1700.0f, 400.0f}, {200.0f, 400.0f}, {900.0f, 1000.0f}})
    {
        EXPECT_FALSE(Hover(beyond));
        EXPECT_EQ(lock.GetLock(4).keyCursor->GetPosition(), (mw::core::CPointF{900.0f, 400.0f}));
    }

    // A click beside every key and lock lets the key go and is not taken.
    EXPECT_FALSE(Press({960.0f, 420.0f}));
    EXPECT_EQ(lock.GetCarried(), -1);
    EXPECT_TRUE(IsShown(lock.GetLock(4).keyInScene));
    EXPECT_FALSE(IsShown(lock.GetLock(4).keyCursor));
    EXPECT_FALSE(Hover({960.0f, 420.0f}));
    EXPECT_TRUE(Hover(KeyAt(1)));
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), CGameCursor::kCursorHandPoint);

    // While a plate opens, clicks are refused and the fist is not set.
    ASSERT_TRUE(Press(KeyAt(3)));
    ASSERT_TRUE(Press(LockAt(3)));
    ASSERT_GT(lock.GetAnimationMs(), 0);
    mw::gui::CCursorManager::GetInstance().SetCursor(CGameCursor::kCursorArrow);
    EXPECT_FALSE(Press(KeyAt(0)));
    EXPECT_TRUE(Hover({900.0f, 400.0f}));
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), CGameCursor::kCursorArrow);
    Settle();
    EXPECT_EQ(lock.GetCarried(), -1);
    EXPECT_TRUE(lock.GetLock(3).open);
    EXPECT_TRUE(Press(KeyAt(0)));
}

TEST_F(WallLockGameTest, TheTutorialHearsOfTheLockOnceASecondAfterItIsShown)
{
    OpenLock();
    CWallLockGame& lock = *Lock();
    CEventDispatcher::GetInstance().GetLastEvent().SetId(0);
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(5);
    OpenScene("ms_wall_lock");
    ASSERT_EQ(Lock(), &lock);
    EXPECT_LT(lock.GetEventMs(), CWallLockGame::kEventDelayMs);
    EXPECT_GE(lock.GetEventMs(), 0);
    Run(1100);
    EXPECT_EQ(lock.GetEventMs(), CWallLockGame::kEventFired);
    EXPECT_EQ(LastEventId(), GameEventWait15Sec);
    // Shown again, it says nothing more.
    CEventDispatcher::GetInstance().GetLastEvent().SetId(0);
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(5);
    OpenScene("ms_wall_lock");
    Run(1500);
    EXPECT_EQ(lock.GetEventMs(), CWallLockGame::kEventFired);
    EXPECT_NE(LastEventId(), GameEventWait15Sec);
}

TEST_F(WallLockGameTest, ASkipOpensEveryLockOnceAlsoWhenTheLastKeyIsTurning)
{
    const struct
    {
        const char* what;
        int32_t opened;
    } cases[] = {{"at the start", 0}, {"as the last plate opens", kLocks}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        OpenLock();
        for (int32_t i = 0; i + 1 < c.opened; ++i)
            Try(i, i);
        if (c.opened == kLocks)
        {
            ASSERT_TRUE(Press(KeyAt(kLocks - 1)));
            ASSERT_TRUE(Press(LockAt(kLocks - 1)));
            Frames(2);
        }
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_EQ(LastEventId(), kMinigameSkippedEvent);
        ASSERT_TRUE(Lock()->IsWon());
        for (int32_t i = 0; i < kLocks; ++i)
        {
            EXPECT_TRUE(Lock()->GetLock(i).open);
            EXPECT_FALSE(IsShown(Lock()->GetLock(i).closed));
            EXPECT_FALSE(IsShown(Lock()->GetLock(i).keyInScene));
        }
        Window().GetMinigamesManager().SkipActiveMinigame();
        Settle();
        ExpectOpenedOnce();
    }
}

TEST_F(WallLockGameTest, ARestoredGameStartsWithEveryLockClosed)
{
    OpenLock();
    Try(0, 0);
    Try(1, 1);
    ASSERT_TRUE(Press(KeyAt(2)));
    EXPECT_TRUE(SavedState(*Lock()).empty());
    SaveAndReopen("ms_wall_lock");
    ASSERT_NE(Lock(), nullptr);
    qe::CStateReader nothing(nullptr, 0);
    EXPECT_TRUE(Lock()->LoadState(nothing));
    EXPECT_EQ(Lock()->GetOpenCount(), 0);
    EXPECT_EQ(Lock()->GetCarried(), -1);
    for (int32_t i = 0; i < kLocks; ++i)
    {
        EXPECT_TRUE(IsShown(Lock()->GetLock(i).closed));
        EXPECT_TRUE(IsShown(Lock()->GetLock(i).keyInScene));
        EXPECT_FALSE(IsShown(Lock()->GetLock(i).opening));
    }
    Try(0, 0);
    EXPECT_TRUE(Lock()->GetLock(0).open);
}

// --- Scenes of the test's own ----------------------------------------------

class WallLockDataTest : public MadeUpPuzzleTest
{
protected:
    CWallLockGame* Lock() { return FirstMinigame<CWallLockGame>(Manager()); }
    // Six keys k1..k6 in a row at y 100, six lock areas "01".."06" in a row at y 300.
    static std::string Objects()
    {
        auto box = [](int x, int y) {
            const std::string l = std::to_string(x - 40), r = std::to_string(x + 40);
            const std::string t = std::to_string(y - 40), b = std::to_string(y + 40);
            return "<point offset=\"" + l + " " + t + "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" +
                   r + " " + b + "\"/><point offset=\"" + l + " " + b + "\"/>";
        };
        std::string xml;
        for (int i = 1; i <= kLocks; ++i)
        {
            const std::string n = std::to_string(i);
            xml += "<group id=\"k" + n + "\" guid=\"GK" + n + "\"><image id=\"cursor\" guid=\"GC" + n +
                   "\" offset=\"0 0\" size=\"10 10\"/><clip id=\"wrong\" guid=\"GW" + n +
                   "\" offset=\"0 0\" size=\"10 10\"/><area id=\"area\" guid=\"GA" + n + "\">" +
                   box(200 * i, 100) + "</area></group>";
        }
        xml += "<group id=\"locks\" guid=\"GLocks\">";
        for (int i = 1; i <= kLocks; ++i)
            xml += "<area id=\"0" + std::to_string(i) + "\" guid=\"GL" + std::to_string(i) + "\">" +
                   box(200 * i, 300) + "</area>";
        return xml + "</group>";
    }
};

TEST_F(WallLockDataTest, ArgumentsItCannotUseAreReportedAndASkipStillCompletes)
{
    const std::string longPrefix(90, 'p');
    const struct
    {
        const char* what;
        mw::test::Arguments arguments;
        const char* report;
    } cases[] = {
        {"a key prefix too long for an id", {{"key_prefix", longPrefix}, {"lock_area", "locks"}}, "minigame id too long"},
        {"a lock prefix too long for an id", {{"key_prefix", "k"}, {"scene_lock_prefix", longPrefix}},
         "minigame id too long"},
        {"no arguments at all", {}, ""},
        {"groups the scene has not", {{"key_prefix", "x"}, {"lock_area", "none"}, {"right_lock_clips", "none"}}, ""},
        {"keys without any lock", {{"key_prefix", "k"}}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Mark();
        Start(Objects(), MinigameBlock("M", "wall_lock", c.arguments));
        ASSERT_NE(Lock(), nullptr);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        ExpectPokedAndSkippedToItsEnd<CWallLockGame>({200.0f, 400.0f, 5000.0f}, 100);
    }
}

} // namespace
} // namespace game::test
