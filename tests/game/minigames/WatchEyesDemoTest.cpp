// The owls in the rafters of the demo's loft, through the game window: the
// pupils follow the pointer the window is given, and the owls never put the
// HUD into minigame mode nor take the skip.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/ImageObject.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/minigames/WatchEyes.h"
#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{
namespace
{

using mw::core::CPointF;

class WatchEyesDemoTest : public DemoMinigameWindowTest
{
protected:
    CWatchEyes* Owls() const { return MinigameOf<CWatchEyes>("BOwlEyes"); }
    // The pointer moved through the window to a scene point of the loft.
    void PointAt(CPointF scene)
    {
        const CPointF screen = ScreenOf(scene.x, scene.y);
        Window().OnMouseMove({int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))}, 0, 0);
        Frame();
    }
};

TEST_F(WatchEyesDemoTest, ThePupilsFollowThePointerWithinTheirRadius)
{
    ASSERT_NE(Owls(), nullptr);
    ASSERT_EQ(Owls()->GetEyeCount(), 3u) << "the owl's two eyes and the owlet's one";
    // The clip stands where its units are the loft's: each pupil starts on its eye's centre.
    for (size_t i = 0; i < Owls()->GetEyeCount(); ++i)
        EXPECT_EQ(Owls()->GetEye(i).pupil->GetPosition(), Owls()->GetEye(i).centre) << "eye " << i;
    // Far to the lower left, near the owl's right eye, up and to the right of all of them.
    for (CPointF pointer : {CPointF{200, 900}, CPointF{1640, 170}, CPointF{1900, 20}, CPointF{960, 540}})
    {
        PointAt(pointer);
        for (size_t i = 0; i < Owls()->GetEyeCount(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "pointer " << pointer.x << " " << pointer.y << ", eye " << i);
            const CWatchEyes::SEye& eye = Owls()->GetEye(i);
            const CPointF pupil = eye.pupil->GetPosition();
            const float toX = pointer.x - eye.centre.x, toY = pointer.y - eye.centre.y;
            const float distance = std::hypot(toX, toY);
            const float offX = pupil.x - eye.centre.x, offY = pupil.y - eye.centre.y;
            const float moved = std::hypot(offX, offY);
            EXPECT_LE(moved, eye.radius + 0.01f) << "within the eye";
            EXPECT_NEAR(moved, std::min(distance, eye.maxRadius) / eye.maxRadius * eye.radius, 0.15f);
            // Toward the pointer: the offset and the way to the pointer point alike.
            EXPECT_GT((offX * toX + offY * toY) / (moved * distance), 0.99f);
        }
    }
}

TEST_F(WatchEyesDemoTest, TheOwlsAreNoMinigameOfTheHudNorOfTheSkip)
{
    ASSERT_NE(Owls(), nullptr);
    Frames(3);
    EXPECT_FALSE(Window().GetHud().IsInMinigameMode());
    CMinigamesManager& minigames = Window().GetMinigamesManager();
    EXPECT_FALSE(minigames.HasMinigameOnScene(*Window().GetSceneViewManager().GetTopView().GetScene()));
    minigames.SkipActiveMinigame();
    Frames(3);
    EXPECT_NE(Owls(), nullptr) << "the skip passes the owls by";
    // A click on the owls goes on to the scene.
    EXPECT_FALSE(minigames.OnMouseClick(ScreenOf(1560, 160)));
}

// The owls keep nothing of their own, but they count among the saved
// minigames: a game saved in the loft comes back with them watching.
TEST_F(WatchEyesDemoTest, ASavedGameComesBackWithTheOwlsWatching)
{
    ASSERT_NE(Owls(), nullptr);
    PointAt({200, 900});
    // The loft's other blocks come back too: as many minigames as were saved.
    const size_t minigames = Window().GetMinigamesManager().GetMinigameCount();
    ASSERT_TRUE(Window().Serialize());

    NewWindow({"Level2"}).Start();
    EXPECT_NE(Log().find("game restored Level2 scene s_mill_loft"), std::string::npos);
    Frame();
    RunScripts();
    ASSERT_EQ(Top(), kLoft);
    ASSERT_NE(Owls(), nullptr);
    ASSERT_EQ(Owls()->GetEyeCount(), 3u);
    EXPECT_EQ(Window().GetMinigamesManager().GetMinigameCount(), minigames);
    PointAt({1900, 20});
    const CWatchEyes::SEye& eye = Owls()->GetEye(0);
    EXPECT_GT(eye.pupil->GetPosition().x, eye.centre.x + 5) << "looks to the right";
}

} // namespace
} // namespace game::test
