// The game window's saved game on the demo's data: the autosave countdown,
// no new image while a command tree runs and the old one written again when
// it starts, a game saved and continued by a new window, and saved files
// that are refused whole so that the first level starts.

#include <gtest/gtest.h>

#include "game/hud/HintButton.h"
#include "game/hud/Hud.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/shell/GameCursor.h"
#include "qe/SceneObject.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using Bytes = std::vector<uint8_t>;

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int32_t ReadI32(const Bytes& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void WriteI32(Bytes& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A fixed-string record of the header (capacity 88) rewritten with another text.
void WriteId(Bytes& bytes, size_t at, const char* text)
{
    const mw::core::CFixedString88 id(text);
    std::memcpy(bytes.data() + at, &id, sizeof(id));
}

bool Hidden(CGameWindow& window, const char* id)
{
    qe::CSceneObject* object = window.GetLevelQuest()->FindObjectByPath(mw::core::CFixedString88(id));
    return object && object->HasStateFlag(qe::StateHidden);
}


TEST_F(GameWindowTest, TheAutosaveWritesANewImageEvery3000MsAtRest)
{
    NewWindow().Start();
    // The level's entry saves, and so do the ends of its first blocks (the
    // hint's unlock, which runs at once; the tutorial's question, declined,
    // and its lessons, a frame each).
    for (int i = 0; i < 5; ++i)
        Step(20);
    const size_t entered = Count(Log(), "game saved Level1 scene s_mill_yard");
    EXPECT_GE(entered, 2u);
    Run(Window().GetAutosaveCountdown() - 20);
    EXPECT_EQ(Count(Log(), "game saved"), entered);
    EXPECT_EQ(Window().GetAutosaveCountdown(), 20);
    Step(20);
    EXPECT_EQ(Count(Log(), "game saved"), entered + 1);
    EXPECT_EQ(Window().GetAutosaveCountdown(), CGameWindow::kAutosaveMs);
    Run(3000);
    EXPECT_EQ(Count(Log(), "game saved"), entered + 2);
}

// While a tree runs the hourglass shows and the countdown runs out without
// a new image; the tree's start wrote the image made before it again, and
// the tree's end makes the next one.
TEST_F(GameWindowTest, NoImageIsMadeWhileACommandTreeRuns)
{
    CGameWindow& window = NewWindow();
    window.Start();
    Frame();
    Run(2900);
    const Bytes before = ReadBytes(SavePath());
    const size_t saves = Count(Log(), "game saved");
    ASSERT_TRUE(ClickObject("bell"));
    ASSERT_TRUE(window.GetCurrentQuest()->IsScriptRunning());
    Step(20);
    // The start of the tree: the last image once more, the countdown anew.
    EXPECT_EQ(Count(Log(), "game saved"), saves + 1);
    EXPECT_EQ(window.GetAutosaveCountdown(), CGameWindow::kAutosaveMs);
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_EQ(window.GetCursor().GetCursor(), CGameCursor::kCursorBusy);
    EXPECT_FALSE(window.Serialize());
    // Past the countdown, still running: nothing new on disk.
    for (int t = 0; t < 3100 && window.GetCurrentQuest()->IsScriptRunning(); t += 20)
        Frame();
    ASSERT_FALSE(window.GetCurrentQuest()->IsScriptRunning()) << "the bell's tree ends";
    // The tree's end made and wrote the image of the rung bell.
    EXPECT_GT(Count(Log(), "game saved"), saves + 1);
    EXPECT_NE(ReadBytes(SavePath()), before);
    EXPECT_TRUE(Hidden(window, "s_mill_yard/crow"));
}

// Played to the toolbox, saved, and continued by a new window: the main
// view's scene comes back (the miniscene does not) with the quest's state.
TEST_F(GameWindowTest, ASavedGameContinuesInTheSavedMainSceneInANewWindow)
{
    NewWindow().Start();
    OpenToolbox();
    ASSERT_TRUE(Hidden(Window(), "s_mill_yard/crow"));
    ASSERT_TRUE(Window().Serialize());
    EXPECT_NE(Log().find("game saved Level1 scene s_mill_yard"), std::string::npos);

    CGameWindow& again = NewWindow();
    again.Start();
    EXPECT_NE(Log().find("game restored Level1 scene s_mill_yard"), std::string::npos);
    EXPECT_FALSE(again.GetHud().IsHidden()) << "the restored game shows no HUD";
    EXPECT_TRUE(again.GetHud().GetHintButton().IsUnlocked());
    EXPECT_EQ(Main(), "s_mill_yard");
    EXPECT_EQ(Top(), "s_mill_yard");
    EXPECT_TRUE(Hidden(again, "s_mill_yard/crow"));
    // The toolbox opens straight away: the crow has gone.
    Frame();
    EXPECT_TRUE(ClickObject("toolbox"));
    EXPECT_EQ(Top(), "ms_toolbox");

    // Another main scene is saved as such.
    qe::CScene* interior = again.GetLevelQuest()->FindScene(mw::core::CFixedString88("s_mill_interior"));
    ASSERT_NE(interior, nullptr);
    again.GetSceneViewManager().CloseAllMiniscenes();
    again.GetSceneViewManager().OpenScene(*interior, false);
    Run(1200);
    ASSERT_EQ(Main(), "s_mill_interior");
    RunScripts();
    ASSERT_TRUE(again.Serialize());
    NewWindow().Start();
    EXPECT_NE(Log().find("game restored Level1 scene s_mill_interior"), std::string::npos);
    EXPECT_EQ(Main(), "s_mill_interior");
}

// A file that does not fit the game is refused whole: nothing of it (not
// even its guide fields) reaches the game, and the first level starts.
TEST_F(GameWindowTest, ASavedFileThatDoesNotFitIsRefusedWholeAndTheFirstLevelStarts)
{
    NewWindow().Start();
    OpenToolbox();
    ASSERT_TRUE(Window().Serialize());
    const Bytes good = ReadBytes(SavePath());
    ASSERT_EQ(good.size(), size_t(Window().GetSaveSize()));

    struct Case
    {
        const char* name;
        void (*change)(Bytes&);
    };
    const Case cases[] = {
        {"one byte short", [](Bytes& b) { b.pop_back(); }},
        {"one byte long", [](Bytes& b) { b.push_back(0); }},
        {"shorter than the header", [](Bytes& b) { b.resize(100); }},
        {"another HUD budget",
         [](Bytes& b) {
             WriteI32(b, 208 + 4 * 2, ReadI32(b, 208 + 4 * 2) + 4);
             b.resize(b.size() + 4);
         }},
        {"another brewing budget",
         [](Bytes& b) {
             WriteI32(b, 208 + 4 * 4, ReadI32(b, 208 + 4 * 4) - 4);
             b.resize(b.size() - 4);
         }},
        {"a negative budget", [](Bytes& b) { WriteI32(b, 208 + 4 * 6, -1); }},
        {"an unknown level", [](Bytes& b) { WriteId(b, 16, "Level9"); }},
        {"an unknown main scene", [](Bytes& b) { WriteId(b, 112, "s_nowhere"); }},
        {"a broken quest state", [](Bytes& b) { b[244] ^= 0x5A; }},
        // The listeners' count, first in their section (the owners before them write nothing yet).
        {"listeners refused", [](Bytes& b) { WriteI32(b, size_t(244 + ReadI32(b, 208) + ReadI32(b, 212)), 99); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        WriteI32(bytes, 4, 7);
        WriteI32(bytes, 8, 3);
        c.change(bytes);
        WriteBytes(SavePath(), bytes);
        const size_t restored = Count(Log(), "game restored");
        const size_t started = Count(Log(), "level started Level1 scene s_mill_yard");
        CGameWindow& window = NewWindow();
        window.Start();
        EXPECT_EQ(Count(Log(), "game restored"), restored);
        EXPECT_EQ(Count(Log(), "level started Level1 scene s_mill_yard"), started + 1);
        EXPECT_EQ(Main(), "s_mill_yard");
        EXPECT_FALSE(Hidden(window, "s_mill_yard/crow"));
        EXPECT_EQ(window.GetGuideChapters(), 1);
        EXPECT_EQ(window.GetGuidePage(), -2);
    }
    // The good file with the same guide fields is taken, fields and all.
    Bytes bytes = good;
    WriteI32(bytes, 4, 7);
    WriteI32(bytes, 8, 3);
    WriteBytes(SavePath(), bytes);
    CGameWindow& window = NewWindow();
    window.Start();
    EXPECT_TRUE(Hidden(window, "s_mill_yard/crow"));
    EXPECT_EQ(window.GetGuideChapters(), 7);
    EXPECT_EQ(window.GetGuidePage(), 3);
}

} // namespace
} // namespace game::test
