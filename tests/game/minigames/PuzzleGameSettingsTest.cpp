// The jigsaw on settings files and block arguments it cannot use: each is
// reported, the puzzle lays out what it could read, takes input without
// failing and still ends in one completion when skipped. Also the puzzle of a
// single piece, solved by taking it, and the scatter without a radius.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/MinigamesManager.h"
#include "game/minigames/PuzzleGame.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/game/minigames/MinigameFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;

std::string Square(const std::string& id, const std::string& guid, int x, int y, const char* flags = "")
{
    const std::string l = std::to_string(x), t = std::to_string(y), r = std::to_string(x + 100),
                      b = std::to_string(y + 100);
    return "<area id=\"" + id + "\" guid=\"" + guid + "\"" + flags + "><point offset=\"" + l + " " + t +
           "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b + "\"/><point offset=\"" + l +
           " " + b + "\"/></area>";
}

// A piece of the scene: a group whose picture is a square of areas at (x, y)
// (areas stay where they are drawn), with its three hidden markers.
std::string Piece(const std::string& id, int x, int y)
{
    const char* hidden = " object_flags=\"2\"";
    return "<group id=\"" + id + "\" guid=\"G" + id + "\">" + Square("on", "On" + id, x, y, hidden) +
           Square("azure", "Az" + id, x, y, hidden) + Square("pic", "Pic" + id, x, y) +
           Square("press", "Pr" + id, x, y, hidden) + "</group>";
}

bool Register(const mw::core::CFixedString& name, qe::CMinigameBase& object, void* manager)
{
    return static_cast<CMinigamesManager*>(manager)->AddMinigame(name, object);
}

// A full-screen miniscene "ms_j" of two pieces, "hud_area" at its foot and
// an empty "places" group, holding one jigsaw block with the arguments given
// (XML); the settings files are written below properties/minigames/.
class PuzzleSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterCustomBlocks();
        m_Minigames.SetHost(&m_Host);
    }
    void TearDown() override
    {
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        m_Host.View.SetScene(nullptr);
        m_Minigames.Clear();
        m_Quest.reset();
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }

    // The jigsaw of the block; null when none was made.
    CPuzzleGame* Start(const std::string& arguments)
    {
        TearDown();
        const std::string xml =
            R"(<?xml version="1.0" encoding="utf-8"?><quest_data><Structure><quest id="Q">)"
            R"(<scene id="ms_j" guid="MJ" flags="2" size="1920 1080"/></quest></Structure>)"
            R"(<scene_content guid="MJ"><objects>)" +
            Square("hud_area", "Hud", 0, 980) + Piece("p1", 300, 300) + Piece("p2", 600, 300) +
            R"(<group id="places" guid="GP"/></objects><scripts><minigame_block guid="BJ" minigame="puzzle_game">)"
            R"(<arguments>)" +
            arguments + R"(</arguments></minigame_block></scripts></scene_content></quest_data>)";
        m_Dir.Write(qe::CQuestDatabase::kXmlPath, xml);
        mw::test::CWorkingDir cwd(m_Dir.Path());
        m_Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&Register, &m_Minigames);
        m_Quest = m_Database.CreateQuest(CFixedString88("Q"), nullptr, nullptr);
        if (!m_Quest)
            return nullptr;
        m_Host.View.SetViewSize(1920, 1080);
        m_Host.View.SetScene(m_Quest->FindScene(CFixedString88("ms_j")));
        m_Quest->StartScripts();
        m_Minigames.ActivateForScene(m_Host.View);
        return m_Minigames.GetActiveCount() == 1 ? dynamic_cast<CPuzzleGame*>(&m_Minigames.GetActive(0)) : nullptr;
    }
    static std::string Settings(const std::string& file) { return "<arg key=\"settings\" value=\"" + file + "\"/>"; }
    void Write(const std::string& name, const std::string& body)
    {
        m_Dir.Write("properties/minigames/" + name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body);
    }
    // Frames of the quest and the minigames.
    void Frames(int count, int ms = 20)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Quest->Update();
            m_Minigames.Update(ms);
        }
    }
    qe::scripts::CMinigameBlock* Block() const
    {
        return m_Minigames.GetActiveCount() ? m_Minigames.GetActive(0).GetBlock() : nullptr;
    }

    mw::test::CTempDir m_Dir;
    mw::test::CLogFile m_Log;
    qe::CQuestDatabase m_Database;
    test::CMinigamesTestHost m_Host;
    CMinigamesManager m_Minigames;
    std::unique_ptr<qe::CQuest> m_Quest;
};

const char* kGood = R"(<puzzle><settings fault="30" rand_pos="1200 500" rand_radius="100" on="on" azure="azure"
    press="press" right_place_group="places"/><puzzle_nodes>
    <piece id="p1" xsize="100" ysize="100" end_pos="350 350"/><piece id="p2" xsize="100" ysize="100" end_pos="650 350"/>
    </puzzle_nodes></puzzle>)";

TEST_F(PuzzleSettingsTest, DataItCannotUseIsReportedAndThePuzzleStillEndsOnASkip)
{
    Write("good.xml", kGood);
    Write("no_nodes.xml", R"(<puzzle><settings fault="30"/></puzzle>)");
    Write("no_settings.xml", R"(<puzzle><puzzle_nodes><piece id="p1"/></puzzle_nodes></puzzle>)");
    Write("broken.xml", R"(<puzzle><settings fault="30"/><puzzle_nodes><piece id="p1")");
    Write("stranger.xml", R"(<puzzle><settings fault="30"/><puzzle_nodes><piece id="p1" end_pos="350 350"/>
        <piece id="nobody" end_pos="650 350"/><piece id=")" +
                              std::string(120, 'x') + R"("/><piece/></puzzle_nodes></puzzle>)");
    Write("numbers.xml", R"(<puzzle><settings fault="near" rand_pos="x y" rand_radius="-5"/><puzzle_nodes>
        <piece id="p1" xsize="1e99" ysize="nan" end_pos="inf 3" fixed="TRUE"/></puzzle_nodes></puzzle>)");
    Write("far.xml", R"(<puzzle><settings fault="30" rand_pos="1e30 -3e38" rand_radius="2147483647"/><puzzle_nodes>
        <piece id="p1" xsize="3e38" ysize="-3e38" end_pos="1e30 1e30"/></puzzle_nodes></puzzle>)");
    Write("no_group.xml", R"(<puzzle><settings fault="30" right_place_group="gone"/><puzzle_nodes>
        <piece id="p1" end_pos="350 350"/></puzzle_nodes></puzzle>)");
    struct Case
    {
        const char* what;
        std::string arguments;
        size_t pieces;
        const char* logged;
    };
    const Case cases[] = {
        {"no settings argument", "", 0, "puzzle_game: the block names no settings file"},
        {"a file that is not there", Settings("none.xml"), 0, "puzzle_game: none.xml has no \"settings\" element"},
        {"a path out of the folder", Settings("../../quest.xml"), 0, "minigame settings path refused"},
        {"an absolute path", Settings("/etc/passwd"), 0, "minigame settings path refused"},
        {"broken XML", Settings("broken.xml"), 0, "CSettings::LoadXml failed on file properties/minigames/broken.xml"},
        {"no pieces element", Settings("no_nodes.xml"), 0, "no_nodes.xml has no \"puzzle_nodes\" element"},
        {"no values element", Settings("no_settings.xml"), 0, "no_settings.xml has no \"settings\" element"},
        {"pieces the scene has not", Settings("stranger.xml"), 1,
         "puzzle_game: stranger.xml names the piece \"nobody\", which ms_j has not"},
        {"numbers that are none", Settings("numbers.xml"), 1, nullptr},
        {"numbers past any scene", Settings("far.xml"), 1, nullptr},
        {"a right-place group the scene has not", Settings("no_group.xml"), 1, "gone"},
        {"the last settings argument wins", Settings("none.xml") + Settings("good.xml"), 2, nullptr},
    };
    for (const Case& c : cases)
    {
        m_Log.Read();
        CPuzzleGame* jigsaw = Start(c.arguments);
        ASSERT_NE(jigsaw, nullptr) << c.what;
        EXPECT_EQ(jigsaw->GetPieces().size(), c.pieces) << c.what;
        const std::string log = m_Log.Read();
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << "\n" << log;
        }
        // Whatever it read, it takes the pointer and a skip ends it once.
        for (float x : {350.0f, 650.0f, 1200.0f, -50.0f})
        {
            jigsaw->OnMouseMove({x, 350});
            jigsaw->OnMouseClick({x, 350});
            jigsaw->OnMouseMove({x + 400, 650});
        }
        qe::scripts::CMinigameBlock* block = Block();
        m_Minigames.SkipActiveMinigame();
        Frames(60);
        EXPECT_TRUE(block->IsDone()) << c.what;
        EXPECT_EQ(m_Minigames.GetMinigameCount(), 0u) << c.what;
        EXPECT_FALSE(m_Quest->IsScriptRunning()) << c.what;
    }
}

TEST_F(PuzzleSettingsTest, WithoutARadiusThePiecesLieOnTheCentreAndOnePieceIsSolvedByTakingIt)
{
    Write("one.xml", R"(<puzzle><settings fault="30" rand_pos="1200 500" rand_radius="0"/><puzzle_nodes>
        <piece id="p1" xsize="100" ysize="100" end_pos="350 350"/></puzzle_nodes></puzzle>)");
    CPuzzleGame* jigsaw = Start(Settings("one.xml"));
    ASSERT_NE(jigsaw, nullptr);
    ASSERT_EQ(jigsaw->GetPieces().size(), 1u);
    EXPECT_EQ(jigsaw->GetPieces()[0].position, (mw::core::CPointF{1200, 500}));
    // The areas of the piece stay where the scene has them: take it there.
    EXPECT_FALSE(jigsaw->OnMouseClick({350, 350}));
    ASSERT_EQ(jigsaw->GetHeld(), 0);
    // Put down far from its place, it still solves the puzzle.
    jigsaw->OnMouseMove({1000, 700});
    EXPECT_TRUE(jigsaw->OnMouseClick({1000, 700}));
    EXPECT_FALSE(jigsaw->GetPieces()[0].placed);
    EXPECT_EQ(jigsaw->GetFinishMs(), 0);
    EXPECT_TRUE(jigsaw->GetPieces()[0].fixed);
    qe::scripts::CMinigameBlock* block = Block();
    Frames(49);
    EXPECT_FALSE(block->IsDone()) << "the block completes a second after the win";
    Frames(5);
    EXPECT_TRUE(block->IsDone());
}

} // namespace
} // namespace game
