// The game's cursor set: the cursor chosen for each hover kind (the
// "cursor_finger" mark first, a passage into a minigame's scene), the eight
// cursors added to the cursor manager once per process with their images,
// and the choice made over the demo's Level1 as the pointer moves.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/MinigamesManager.h"
#include "game/shell/GameCursor.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

TEST(GameCursorChoice, EachHoverKindHasItsCursor)
{
    struct Case
    {
        int kind;
        const char* object;
        bool minigamePassage;
        int32_t cursor;
    } cases[] = {
        {0, "", false, 100},
        {1, "boards", false, 0},
        {2, "well", false, 1},
        {3, "bell", false, 101},
        // A passage to a main scene keeps the plain pointer.
        {4, "door_open", false, 100},
        {5, "toolbox", false, 4},
        {5, "toolbox", true, 5},
        // The mark anywhere in the id gives the hand, whatever the kind.
        {2, "lever_cursor_finger_2", false, 101},
        {5, "cursor_finger", true, 101},
        {0, "cursor_fingers", false, 101},
        {1, "cursor_finge", false, 0},
        // Kinds the scripts do not give leave the cursor as it is.
        {6, "", false, CGameCursor::kKeepCursor},
        {-1, "", false, CGameCursor::kKeepCursor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameCursor::ChooseCursor(c.kind, c.object, c.minigamePassage), c.cursor)
            << c.kind << " " << c.object << " " << c.minigamePassage;
}

// Every scene is a minigame's scene.
class CMinigameEverywhere : public CMinigamesManager
{
public:
    bool HasMinigameOnScene(qe::CScene& scene) const override
    {
        asked = scene.GetId().c_str();
        return true;
    }
    mutable std::string asked;
};

class GameCursorInLevel : public GameWindowTest
{
protected:
    // Two moves: the first lets the scene find what lies under the pointer,
    // the second chooses the cursor from it.
    int32_t MoveTo(mw::core::CPointF point)
    {
        const mw::gui::CPoint at{int32_t(point.x), int32_t(point.y)};
        Window().OnMouseMove(at, 0, 0);
        Window().OnMouseMove(at, 0, 0);
        return mw::gui::CCursorManager::GetInstance().GetCursor();
    }
};

TEST_F(GameCursorInLevel, TheCursorFollowsThePointerOverTheYard)
{
    NewWindow();
    Window().Start();
    Frame();
    ASSERT_EQ(Top(), "s_mill_yard");
    EXPECT_EQ(MoveTo({960, 40}), 100);
    EXPECT_EQ(MoveTo(ObjectCentre("bell")), 101);
    EXPECT_EQ(Window().GetCursor().GetCursor(), 101);

    // Once the crow has flown, the toolbox opens as a miniscene: the magnifier,
    // or the puzzle magnifier when a minigame waits in it.
    ASSERT_TRUE(ClickObject("bell"));
    RunScripts();
    Run(200);
    EXPECT_EQ(MoveTo(ObjectCentre("toolbox")), CGameCursor::kCursorMiniscene);
    CMinigameEverywhere minigames;
    CGameCursor cursor;
    cursor.SetMinigamesManager(&minigames);
    cursor.Update(Window().GetSceneViewManager().GetTopView());
    EXPECT_EQ(cursor.GetCursor(), CGameCursor::kCursorMinigame);
    EXPECT_EQ(minigames.asked, "ms_toolbox");
}

TEST_F(GameCursorInLevel, TheEightCursorsAreAddedOnceWithTheirImages)
{
    NewWindow();
    NewWindow();
    CGameCursor another;
    const mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    // The framework's four, then the game's eight.
    EXPECT_EQ(cursors.GetLastEntry(), 11);
    const char* names[8][2] = {
        {"gui_cursors_pointer_item", "gui_cursors_icon_gear"},
        {"gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
        {"gui_cursors_hand_point", "gui_cursors_icon_hand_point"},
        {"gui_cursors_hand_fist", "gui_cursors_icon_hand_fist"},
        {"gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
        {"gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
        {"gui_cursors_target", ""},
        {"gui_cursors_bubble", ""},
    };
    for (int32_t id = 0; id < 8; ++id)
    {
        const mw::gui::CCursorManager::CCursor* entry = cursors.FindEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_STREQ(entry->imageName.c_str(), names[id][0]);
        EXPECT_STREQ(entry->attachmentName.c_str(), names[id][1]);
        EXPECT_TRUE(entry->imagesLoaded);
        EXPECT_NE(entry->cursorSprite.GetSurface(), nullptr) << names[id][0];
        EXPECT_EQ(entry->attachmentSprite.GetSurface() != nullptr, *names[id][1] != 0) << id;
    }
}

} // namespace
} // namespace game::test
