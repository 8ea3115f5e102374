// The reef picture on the demo's Level2: played to its win by clicks on its
// areas, its rules, skipped, saved and restored, and set up from broken data.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/minigames/PictureMinigame.h"
#include "game/shell/EventDispatcher.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"

namespace game::test
{
namespace
{

class PictureMinigameTest : public CycleWindowTest
{
protected:
    CPictureMinigame* Picture() { return FirstMinigame<CPictureMinigame>(Window().GetMinigamesManager()); }
    bool ClickAt(const std::string& path)
    {
        const qe::CSceneObject* part = Part(path);
        EXPECT_NE(part, nullptr) << path;
        return part && ClickScene(part->GetPosition().x, part->GetPosition().y);
    }
    bool MoveTo(float x, float y) { return Picture()->OnMouseMove(ScreenOf(x, y)); }
    // The block is done, its reward ran, and no command tree is left
    // counted (a second completion would keep one for good).
    void ExpectCompletedOnce()
    {
        ASSERT_TRUE(RunUntilGone<CPictureMinigame>());
        RunScripts();
        // The reward shows, and the close-up closes.
        EXPECT_TRUE(ShownIn("ms_picture", "pic_lamp_shine"));
        EXPECT_EQ(Top(), kLoft);
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), m_Progress + 1);
    }
    // The key out of its frame onto the cursor.
    void TakeKey()
    {
        ASSERT_TRUE(ClickAt("pic_frame_area"));
        Run(1100);
        ASSERT_TRUE(ClickAt("pic_frame_area"));
        ASSERT_TRUE(Shown("pic_key_on_cursor"));
    }
    // The boat at the far corner, the key in the lock turned to the turtle;
    // the lever and the switch as they are.
    void SailAndTurnTheKey()
    {
        ClickAt("pic_stone_areas/2");
        ClickAt("pic_stone_areas/4");
        ASSERT_TRUE(ClickAt("pic_stone_areas/7"));
        ASSERT_TRUE(ClickAt("pic_stone_areas/3"));
        Run(5000 + 4 * 520);
        TakeKey();
        ClickAt("pic_lock_area");
        ASSERT_TRUE(ClickAt("pic_lock_area"));
        Run(1300);
        ASSERT_TRUE(ClickAt("pic_lock_area"));
        Run(800);
        ASSERT_TRUE(ClickAt("pic_lock_area"));
        ASSERT_TRUE(Shown("pic_beasts/02"));
    }

    int32_t m_Progress = 0;
};

TEST_F(PictureMinigameTest, ClicksSailTheBoatSetTheSkyAndTheLampAndTurnTheKeyToTheWin)
{
    OpenScene("ms_picture");
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsSetUp());
    m_Progress = Window().GetMap()->GetProgress();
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
    ExpectCompletedOnce();
}

TEST_F(PictureMinigameTest, TheReefTheBoatAndTheKeyFollowTheirRules)
{
    OpenScene("ms_picture");
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    auto upStones = [picture] {
        std::vector<int> up;
        for (int c = 0; c < 9; ++c)
            if (picture->IsStoneUp(c))
                up.push_back(c);
        return up;
    };
    ASSERT_EQ(upStones(), (std::vector<int>{1, 2, 3, 7}));
    // A flip beside the boat leaves the boat's own cell alone.
    ASSERT_TRUE(ClickAt("pic_stone_areas/4"));
    EXPECT_EQ(upStones(), (std::vector<int>{0, 1, 2, 4, 7}));
    ASSERT_TRUE(ClickAt("pic_stone_areas/4"));
    // A click on the boat's cell selects the boat and flips nothing; boxed
    // in, it can reach no cell, and none lights up.
    ASSERT_TRUE(ClickAt("pic_stone_areas/7"));
    EXPECT_TRUE(picture->IsBoatSelected());
    EXPECT_EQ(upStones(), (std::vector<int>{1, 2, 3, 7}));
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(Shown("pic_boat_lights/Object" + std::to_string(c + 1))) << c;
    // A target that is up, or that no chain of down stones reaches: the
    // boat is unselected and stays.
    for (const char* target : {"pic_stone_areas/8", "pic_stone_areas/1"})
    {
        if (!picture->IsBoatSelected())
        {
            ASSERT_TRUE(ClickAt("pic_stone_areas/7"));
        }
        ASSERT_TRUE(ClickAt(target));
        EXPECT_FALSE(picture->IsBoatSelected()) << target;
        EXPECT_TRUE(picture->GetPath().empty()) << target;
        EXPECT_EQ(picture->GetBoatCell(), 6) << target;
    }
    // With the key on the cursor, the switch and the lever take no click:
    // the key goes back to its frame.
    TakeKey();
    EXPECT_FALSE(ClickAt("pic_moon_sun_area"));
    EXPECT_FALSE(picture->IsSwitchOn());
    EXPECT_TRUE(Shown("pic_key_in_frame"));
    // Out of the band the key may travel in, it goes back as well.
    ASSERT_TRUE(ClickAt("pic_frame_area"));
    ASSERT_TRUE(Shown("pic_key_on_cursor"));
    EXPECT_TRUE(MoveTo(900, 500));
    EXPECT_TRUE(Shown("pic_key_on_cursor"));
    EXPECT_TRUE(MoveTo(200, 500));
    EXPECT_FALSE(Shown("pic_key_on_cursor"));
    EXPECT_TRUE(Shown("pic_key_in_frame"));
    // The lock without its key says so.
    ASSERT_FALSE(ClickAt("pic_lock_area"));
    EXPECT_TRUE(ClickAt("pic_lock_area"));
}

TEST_F(PictureMinigameTest, ASkipPutsTheLeverAndTheSwitchRightAndCompletesOnce)
{
    struct Case
    {
        const char* what;
        // Set by hand before the skip.
        bool leverAndSwitch;
        // Solved by hand, the skip comes while the final clock runs.
        bool solved;
    };
    const Case cases[] = {
        {"from the start: the lever eases into place first", false, false},
        {"lever and switch already right: at once", true, false},
        {"a win and a skip meet", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        OpenScene("ms_picture");
        CPictureMinigame* picture = Picture();
        ASSERT_NE(picture, nullptr);
        m_Progress = Window().GetMap()->GetProgress();
        if (c.leverAndSwitch)
        {
            // The lever takes a click once it has eased into its first place.
            Run(1000);
            ASSERT_TRUE(ClickAt("pic_lever_area"));
            ASSERT_TRUE(ClickAt("pic_moon_sun_area"));
            Run(600);
            ASSERT_EQ(picture->GetLeverPosition(), 3);
        }
        if (c.solved)
        {
            SailAndTurnTheKey();
            ASSERT_TRUE(picture->IsDone());
            ASSERT_NE(picture->GetFinalClock(), -1);
        }
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_TRUE(picture->IsDone());
        EXPECT_TRUE(picture->IsSwitchOn());
        EXPECT_EQ(picture->GetLeverPosition() % 2, 1);
        ExpectCompletedOnce();
    }
}

TEST_F(PictureMinigameTest, TheSwitchAndTheBeastAreSavedAndADoneFlagSkipsOnRestore)
{
    OpenScene("ms_picture");
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(ClickAt("pic_moon_sun_area"));
    Run(200);
    const std::vector<uint8_t> saved = SavedState(*picture);
    // Done 0, switch 1, beast 3.
    EXPECT_EQ(saved, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}));

    ASSERT_TRUE(Window().Serialize());
    ASSERT_TRUE(Window().WriteSaveFile());
    NewWindow({"Level2"});
    ASSERT_TRUE(Window().LoadSaveFile());
    RunScripts();
    OpenScene("ms_picture");
    picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsSwitchOn());
    EXPECT_TRUE(Shown("pic_moon_sun/02"));
    EXPECT_EQ(picture->GetBeast(), 3);

    // A saved done flag: the restored picture skips itself.
    m_Progress = Window().GetMap()->GetProgress();
    std::vector<uint8_t> done = saved;
    done[0] = 1;
    qe::CStateReader reader(done.data(), done.size());
    ASSERT_TRUE(picture->LoadState(reader));
    EXPECT_TRUE(picture->IsDone());
    ExpectCompletedOnce();
}

TEST_F(PictureMinigameTest, LoadStateRefusesFlagsAndBeastsItCannotHave)
{
    OpenScene("ms_picture");
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    const std::vector<uint8_t> good = SavedState(*picture);
    const SBadState cases[] = {
        {"a done flag of 2", WithByte(good, 0, 2)},
        {"a switch of 7", WithByte(good, 4, 7)},
        {"beast -1", {0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
        {"beast 4 of four", WithByte(good, 8, 4)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 4)},
    };
    for (const auto& c : cases)
    {
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(picture->LoadState(reader)) << c.what;
        EXPECT_FALSE(picture->IsDone()) << c.what;
        EXPECT_EQ(picture->GetBeast(), 3) << c.what;
    }
}

// The reef picture's own objects (those of the demo's scene) on a scene of
// the custom-block world, read with made-up settings files and arguments.
class PictureDataTest : public MadeUpDataTest
{
protected:
    static std::string DemoObjects()
    {
        const std::string quest = mw::test::ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/quest.xml");
        const size_t scene = quest.find("<scene_content guid=\"MPicture\">");
        const size_t from = quest.find("<objects>", scene) + std::string("<objects>").size();
        return quest.substr(from, quest.find("</objects>", from) - from);
    }
    CPictureMinigame* Picture() { return FirstMinigame<CPictureMinigame>(Manager()); }
    bool Click(float x, float y) { return Manager().OnMouseClick(m_Host.View.SceneToScreen(x, y)); }
};

TEST_F(PictureDataTest, BrokenSettingsAndPathsAreReportedAndTheSkipStillCompletes)
{
    const std::string demo = mw::test::ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) /
                                                     "data/properties/minigames/picture_minigame.xml");
    auto replaced = [&demo](const std::string& from, const std::string& to) {
        std::string text = demo;
        return text.replace(text.find(from), from.size(), to);
    };
    const struct
    {
        const char* what;
        std::string path;
        std::string file;
        const char* report;
        bool setUp;
    } cases[] = {
        {"beasts that are no group: the key turns nothing", "properties/minigames/p.xml",
         replaced("BeastsGroup=\"pic_beasts\"", "BeastsGroup=\"pic_start_beast\""), "Id: 'pic_start_beast'", true},
        {"an object to hide that the scene lacks", "properties/minigames/p.xml",
         replaced("ToHide=\"pic_to_hide\"", "ToHide=\"nothing_here\""), "", true},
        {"a path out of the data", "properties/../../p.xml", demo, "minigame settings path refused", true},
        {"an absolute path", "/properties/minigames/p.xml", demo, "minigame settings path refused", true},
        {"no such file", "properties/minigames/none.xml", demo, "", true},
        {"not xml", "properties/minigames/p.xml", "<Settings ZoomCursor=", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("properties/minigames/p.xml", c.file);
        m_Log.Mark();
        Start(DemoObjects(), MinigameBlock("M", "picture_minigame", {{"properties", c.path}}));
        CPictureMinigame* picture = Picture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->IsSetUp(), c.setUp);
        EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << m_Log.Since();
        // The frame's key into the lock and turned, then clicks and moves
        // all over.
        Click(620, 780);
        Frame(60);
        Click(620, 780);
        Click(1300, 780);
        Click(1300, 780);
        Frame(40);
        Click(1300, 780);
        EXPECT_GE(picture->GetBeast(), 0);
        for (float x = -100; x < 2100; x += 150)
            for (float y = -100; y < 1200; y += 150)
            {
                Manager().OnMouseMove(m_Host.View.SceneToScreen(x, y));
                Click(x, y);
            }
        Manager().SkipActiveMinigame();
        for (int i = 0; i < 200 && Picture(); ++i)
            Frame();
        EXPECT_EQ(Picture(), nullptr);
        EXPECT_TRUE(m_World->Block("M").IsDone());
    }
}

} // namespace
} // namespace game::test
