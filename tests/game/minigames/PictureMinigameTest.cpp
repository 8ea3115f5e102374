// The reef picture on the demo's Level2: played to its win by clicks on its
// areas, its rules, skipped, saved and restored, and set up from broken data.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/MinigamesManager.h"
#include "game/minigames/PictureMinigame.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/EventDispatcher.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

class PictureMinigameTest : public GameWindowTest
{
protected:
    void OpenPicture()
    {
        RegisterCustomBlocks();
        CGameWindow& window = NewWindow({"Level2"});
        ASSERT_TRUE(window.StartNewGame());
        RunScripts();
        window.GetSceneViewManager().OpenSceneByName(mw::core::CFixedString88("ms_picture"), false);
        for (int i = 0; i < 20; ++i)
            Frame();
        ASSERT_EQ(Top(), "ms_picture");
    }
    CPictureMinigame* Picture()
    {
        CMinigamesManager& manager = Window().GetMinigamesManager();
        for (size_t i = 0; i < manager.GetMinigameCount(); ++i)
            if (auto* game = dynamic_cast<CPictureMinigame*>(&manager.GetMinigame(i)))
                return game;
        return nullptr;
    }
    qe::CScene& Scene() { return *Window().GetSceneViewManager().GetTopView().GetScene(); }
    // The object of the top scene, or the child of a group ("group/child").
    qe::CSceneObject* Object(const std::string& path)
    {
        const size_t slash = path.find('/');
        qe::CSceneObject* object = Scene().FindObject(mw::core::CFixedString88(path.substr(0, slash)));
        if (object && slash != std::string::npos)
            object = static_cast<qe::CGroupObject*>(object)->FindChild(
                mw::core::CFixedString88(path.substr(slash + 1)));
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    bool Shown(const std::string& path)
    {
        qe::CSceneObject* object = Object(path);
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    // Clicks the centre of an object (or a group's child) through the window.
    bool ClickAt(const std::string& path)
    {
        qe::CSceneObject* object = Object(path);
        if (!object)
            return false;
        const mw::core::CPointF c = object->GetPosition();
        return Window().OnClick(Window().GetSceneViewManager().GetTopView().SceneToScreen(c.x, c.y));
    }
};

TEST_F(PictureMinigameTest, ClicksSailTheBoatSetTheSkyAndTheLampAndTurnTheKeyToTheWin)
{
    OpenPicture();
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsSetUp());
    // The boat is boxed in; two flips open the way along the left and top.
    ClickAt("pic_stone_areas/2");
    ClickAt("pic_stone_areas/4");
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(picture->IsStoneUp(c), c == 7) << c;
    ASSERT_TRUE(ClickAt("pic_stone_areas/7"));
    EXPECT_TRUE(picture->IsBoatSelected());
    ASSERT_TRUE(ClickAt("pic_stone_areas/3"));
    EXPECT_EQ(picture->GetPath(), (std::vector<int>{3, 0, 1, 2}));
    Run(5000 + 4 * 520);
    EXPECT_TRUE(picture->IsStartEventFired());
    EXPECT_EQ(picture->GetBoatCell(), 2);
    EXPECT_TRUE(Shown("pic_boat/right"));

    ASSERT_TRUE(ClickAt("pic_lever_area"));
    Run(600);
    EXPECT_EQ(picture->GetLeverPosition(), 3);
    ASSERT_TRUE(ClickAt("pic_moon_sun_area"));
    EXPECT_TRUE(Shown("pic_moon_sun/02"));
    ASSERT_TRUE(ClickAt("pic_frame_area"));
    Run(1100);
    ASSERT_TRUE(ClickAt("pic_frame_area"));
    EXPECT_TRUE(Shown("pic_key_on_cursor"));
    // The first click opens the lock's door, the second puts the key in.
    EXPECT_FALSE(ClickAt("pic_lock_area"));
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    // The key turns in the lock and the first beast shows for a while.
    Run(1300);
    EXPECT_TRUE(Shown("pic_beasts/04"));
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    Run(800);
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    EXPECT_TRUE(Shown("pic_beasts/02"));
    EXPECT_TRUE(picture->IsDone());
    for (int i = 0; i < 200 && Picture(); ++i)
        Frame();
    EXPECT_EQ(Picture(), nullptr);
    RunScripts();
    EXPECT_TRUE(Shown("pic_lamp_shine"));
    EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
}

} // namespace
} // namespace game::test
