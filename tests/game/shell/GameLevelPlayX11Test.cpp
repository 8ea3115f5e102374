// Level1 played from its start to its end in the real program, in a real X
// window, with xdotool: a new player; the key taken into the inventory with
// a flight; hint mana collected until the hint button is ready; the bell,
// the oil can, the toolbox opened with the key from the inventory, the
// crowbar; the boards pried off with it, so that the door leads into the
// mill; the matches; the arrows over the stair, the miller's letter (a note
// that brings the pot) and portrait (a memorial) in his bedroom; the map
// page, opened by its button, shows the places seen since the bedroom and
// takes the player back there; the notepad opened by its button, flipped to
// its memorials and tasks and closed; in the lantern's niche the hint points
// at the lantern and at the oil can's cell, the oil fills the lantern and
// strikes its task, the matches light it, the cut scene that follows is
// skipped and answered, and the game goes on in Level2's loft, where it is
// saved. Runs in windows of 1280x1024 and 1024x768 go on
// in the loft, start a new player's game afresh and go on with the game
// that player saved on the way, and show the HUD there. Every click
// is aimed by the program's log (scene objects, the inventory's cells, the
// boxes of the hint, map and notepad buttons, of the notepad's bookmarks and
// of the map's places). PNG dumps of the window stay beside the test
// (game-level-*.png). Runs where an X display is set and xdotool and xwd
// are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/Level1PathX11.h"

namespace game::test
{
namespace
{

// The text after the last log line that begins with the key, to the end of that line.
std::string LastLineAfter(const std::string& log, const std::string& key)
{
    const size_t at = log.rfind(key);
    if (at == std::string::npos)
        return {};
    const size_t from = at + key.size();
    return log.substr(from, log.find('\n', from) - from);
}

// The items ("scene/object") of the inventory's cells in view as the last
// "inventory shown" listed them, first cell first.
std::vector<std::string> ShownCells(const std::string& log)
{
    std::vector<std::string> cells;
    const size_t shown = log.rfind("inventory shown");
    if (shown == std::string::npos)
        return cells;
    const std::string key = "inventory cell ";
    for (size_t at = log.find(key, shown); at != std::string::npos; at = log.find(key, at + key.size()))
    {
        // Lines of a later listing would follow a later "inventory shown".
        const size_t from = at + key.size();
        cells.push_back(log.substr(from, log.find(' ', from) - from));
    }
    return cells;
}

// The log from the last line that holds the text on; empty when none does.
std::string LogSince(const std::string& log, const std::string& text)
{
    const size_t at = log.rfind(text);
    return at == std::string::npos ? std::string() : log.substr(at);
}

constexpr std::chrono::milliseconds kQuick = CLevel1Path::kQuick;

// How many pixels of a region (every other one) are lit: not part of the
// dark of a night scene or of black bars.
int LitPixels(const CGameRun& run, const Screenshot& shot, const SBox& box)
{
    int lit = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
        {
            const uint32_t rgb = run.At(shot, float(x), float(y));
            lit += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 360;
        }
    return lit;
}

TEST(GameLevelPlayX11, LevelOneIsPlayedToItsEndAndTheGameGoesOnInLevelTwo)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    mw::test::CProgramFolders folders;
    const std::filesystem::path saves = folders.DataFolder() / "saves";
    std::string uid;

    {
        CGameRun run(folders);
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
        const CPlayer player(run);
        // The level's first block unlocks the hint button.
        ASSERT_TRUE(player.PlayAsNewPlayer("Ada")) << run.Log();
        uid = run.StartedGameUid();
        ASSERT_FALSE(uid.empty()) << run.Log();

        const CLevel1Path path(run, "game-level");
        // The key by the well flies into the inventory; the hint mana shown
        // in the yard fills the button's charge up.
        ASSERT_EQ(path.KeyAndHintMana(), "") << run.Log();

        // The bell startles the crow off the cart: the oil can can be taken
        // and the toolbox opens.
        ASSERT_EQ(path.OilCan(), "") << run.Log();
        ASSERT_TRUE(player.ShowInventory()) << run.Log();
        EXPECT_EQ(ShownCells(run.Log()), (std::vector<std::string>{"s_mill_yard/key", "s_mill_yard/oil_can"})) << run.Log();
        run.Shoot("game-level-hud-1920x1080.png");
        // The toolbox fills the screen: the HUD's pieces go into its frame
        // (game-level-maxiscene.png). The key from the inventory opens the
        // lid (an object of another scene than the key's); the crowbar is
        // taken and the toolbox closes.
        ASSERT_EQ(path.Crowbar(), "") << run.Log();
        ASSERT_TRUE(player.ShowInventory()) << run.Log();
        EXPECT_EQ(ShownCells(run.Log()), (std::vector<std::string>{"s_mill_yard/oil_can", "ms_toolbox/crowbar"})) << run.Log();

        // The door is a passage only once the crowbar has pried the boards off.
        const int interior = run.Count("top scene s_mill_interior");
        ASSERT_TRUE(run.Click(run.BoxOf("scene object door")));
        EXPECT_FALSE(run.AwaitMore("top scene s_mill_interior", interior, 1500ms)) << "the boarded door opened";
        ASSERT_EQ(path.IntoTheMill(), "") << run.Log();

        // The game has saved itself on the way, in the mill.
        ASSERT_TRUE(run.Await("game saved Level1 scene s_mill_interior")) << run.Log();
        EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save"))) << uid << ":" << FilesIn(saves);
        EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save.crc"))) << uid << ":" << FilesIn(saves);

        // The mouse is shooed off the matches.
        ASSERT_EQ(path.Matches(), "") << run.Log();

        // Over the stair the arrows come up (game-level-arrows.png); up it
        // lies the miller's bedroom. His letter goes into the notepad and
        // brings the pot; his portrait is a memorial.
        ASSERT_EQ(path.UpToTheBedroom(), "") << run.Log();
        ASSERT_EQ(path.LetterAndPortrait(), "") << run.Log();
        run.Shoot("game-level-bedroom.png");
        ASSERT_EQ(path.DownFromTheBedroom(), "") << run.Log();

        // The map page, opened by its button, shows the places seen since the
        // bedroom (the yard was seen before it); its bedroom takes the player there.
        ASSERT_TRUE(player.ClickUntil("hud map_button", "map opened", 15, kQuick)) << run.Log();
        const std::string map = LogSince(run.Log(), "map opened");
        EXPECT_NE(map.find("map location ms_bedroom_bed "), std::string::npos) << map;
        EXPECT_NE(map.find("map location s_mill_interior "), std::string::npos) << map;
        EXPECT_EQ(map.find("map location s_mill_yard "), std::string::npos) << map;
        run.Shoot("game-level-map.png");
        ASSERT_TRUE(player.ClickUntil("map location ms_bedroom_bed", "top scene ms_bedroom_bed", 15, kQuick))
            << run.Log();

        // The notepad, opened by its button, flipped to its memorials and to
        // its tasks (the toolbox's struck, the lamp's and so the mill's still to
        // do), then closed.
        ASSERT_TRUE(player.ClickUntil("hud notepad_button", "notepad opened page", 15, kQuick)) << run.Log();
        run.Shoot("game-level-notepad.png");
        ASSERT_TRUE(player.ClickUntil("notepad bookmark 1", "notepad shows page 1", 15, kQuick)) << run.Log();
        run.Shoot("game-level-notepad-memorials.png");
        ASSERT_TRUE(player.ClickUntil("notepad bookmark 2", "notepad shows page 2", 15, kQuick)) << run.Log();
        const std::string tasks = LogSince(run.Log(), "notepad shows page 2");
        EXPECT_NE(tasks.find("notepad task t_open_toolbox struck"), std::string::npos) << tasks;
        EXPECT_NE(tasks.find("notepad task t_fill_the_lamp open"), std::string::npos) << tasks;
        EXPECT_NE(tasks.find("notepad task t_light_the_mill open"), std::string::npos) << "a task left under it";
        run.Shoot("game-level-notepad-tasks.png");
        ASSERT_TRUE(player.ClickUntil("notepad close_tab", "notepad closed", 15, kQuick)) << run.Log();
        ASSERT_EQ(path.DownFromTheBedroom(), "") << run.Log();

        // In the niche the hint points at the lantern and the oil can's cell.
        const int blurs = run.Count("scene blur full");
        ASSERT_EQ(path.OpenTheNiche(), "") << run.Log();
        // The interior behind the niche blurs fully (through the blur shader).
        ASSERT_TRUE(run.AwaitMore("scene blur full", blurs)) << run.Log();
        run.Shoot("game-level-niche-blurred.png");
        const int listings = run.Count("inventory shown");
        ASSERT_TRUE(player.ClickUntil("hud hint_button", "hint shown ms_lantern_niche")) << run.Log();
        EXPECT_EQ(LastLineAfter(run.Log(), "hint shown "), "ms_lantern_niche lantern item 0") << run.Log();
        // The hint slides the inventory up to show the item's cell.
        ASSERT_TRUE(run.AwaitMore("inventory shown", listings)) << run.Log();
        const std::vector<std::string> cells = ShownCells(run.Log());
        ASSERT_FALSE(cells.empty()) << run.Log();
        EXPECT_EQ(cells, (std::vector<std::string>{"s_mill_yard/oil_can", "s_mill_interior/matches"})) << run.Log();
        run.Shoot("game-level-hint.png");

        // The oil goes in, the matches light the lantern, and the game ends.
        ASSERT_EQ(path.FillTheLantern(), "") << run.Log();
        // The oil in, the lamp's task is struck on the task page.
        const int opened = run.Count("notepad opened page");
        ASSERT_TRUE(player.ClickUntil("hud notepad_button", "notepad opened page")) << run.Log();
        if (LastLineAfter(run.Log(), "notepad opened page ") != "2")
        {
            ASSERT_TRUE(player.ClickUntil("notepad bookmark 2", "notepad shows page 2")) << run.Log();
        }
        EXPECT_GT(run.Count("notepad opened page"), opened);
        const std::string struck = LogSince(run.Log(), " page 2");
        EXPECT_NE(struck.find("notepad task t_fill_the_lamp struck"), std::string::npos) << struck;
        EXPECT_NE(struck.find("notepad task t_light_the_mill struck"), std::string::npos) << struck;
        ASSERT_TRUE(player.ClickUntil("notepad close_tab", "notepad closed")) << run.Log();
        // The lit lantern plays the cut scene: its story is skipped, the
        // first answer taken; then Level2 starts.
        ASSERT_EQ(path.LightTheLantern(0), "") << run.Log();
        EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
        // The game goes on in Level2's loft, and the save follows it there.
        ASSERT_TRUE(run.Await("game saved Level2 scene s_mill_loft")) << run.Log();
        EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save"))) << uid << ":" << FilesIn(saves);
        EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save.crc"))) << uid << ":" << FilesIn(saves);
        run.Shoot("game-level-end.png");
        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
        EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save"))) << "the save in Level2 is gone";
    }

    // In a window of 1280x1024 the game goes on in Level2's loft; in one of
    // 1024x768 a new player starts afresh at the yard and takes the key; in
    // another of 1024x768 that player's game saved on the way goes on with
    // the key in the inventory and the hint button still unlocked. In each
    // the HUD is drawn within the window, the menu button too.
    enum class EStart
    {
        GoesOnInLevel2,
        NewPlayer,
        GoesOnInLevel1,
    };
    struct SWindow
    {
        int width, height;
        EStart start;
    };
    for (const SWindow window : {SWindow{1280, 1024, EStart::GoesOnInLevel2}, SWindow{1024, 768, EStart::NewPlayer},
                                 SWindow{1024, 768, EStart::GoesOnInLevel1}})
    {
        const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
        const CXDisplay display(window.width, window.height);
        ASSERT_FALSE(display.Prefix().empty()) << "no Xvfb to start";
        CGameRun run(folders, "", display.Prefix());
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
        const CPlayer player(run);
        if (window.start == EStart::NewPlayer)
            ASSERT_TRUE(player.StartAsAnotherPlayer("Bea")) << run.Log();
        else
            ASSERT_TRUE(player.PressPlay()) << run.Log();
        if (window.start == EStart::GoesOnInLevel2)
        {
            ASSERT_TRUE(run.Await("game restored Level2 scene s_mill_loft")) << run.Log();
            ASSERT_TRUE(run.Await("top scene s_mill_loft")) << run.Log();
            const Screenshot hud = run.Shoot("game-level-hud-" + size + ".png");
            EXPECT_GT(LitPixels(run, hud, SBox{0, 0, 160, 50}), 200) << size << ": the menu button is not to be seen";
            EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
            continue;
        }
        if (window.start == EStart::NewPlayer)
        {
            ASSERT_TRUE(run.Await("level started Level1 scene s_mill_yard")) << run.Log();
            ASSERT_TRUE(run.Await("top scene s_mill_yard")) << run.Log();
            ASSERT_TRUE(player.Take("key")) << run.Log();
        }
        else
        {
            ASSERT_TRUE(run.Await("game restored Level1 scene s_mill_yard")) << run.Log();
            ASSERT_TRUE(run.Await("top scene s_mill_yard")) << run.Log();
            EXPECT_EQ(run.Count("hint button unlocked"), 0) << run.Log();
        }
        ASSERT_TRUE(player.ShowInventory()) << size << "\n" << run.Log();
        EXPECT_EQ(ShownCells(run.Log()), std::vector<std::string>{"s_mill_yard/key"}) << size << "\n" << run.Log();
        const Screenshot hud = run.Shoot("game-level-hud-" + size + (window.start == EStart::NewPlayer ? "-new" : "") + ".png");
        // The menu button in the top-left corner stands out of the dark.
        EXPECT_GT(LitPixels(run, hud, SBox{0, 0, 160, 50}), 200) << size << ": the menu button is not to be seen";
        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    }
}

} // namespace
} // namespace game::test
