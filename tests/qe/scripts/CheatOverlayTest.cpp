// The block-name overlay over a scene's scripts: where the markers stand
// beside objects of every kind, their colours read back from the device,
// the report for a block whose object is missing, the tooltips' font and its
// one warning, clicks that run a block whatever its state, and a disabled
// overlay that lets clicks and hovers through to the scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/CheatOverlay.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScripts.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/qe/scripts/ScriptFixtures.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;
using qe::scripts::CActionBlock;
using qe::scripts::CBlockBase;
using qe::scripts::CCheat;
using qe::scripts::CCheatOverlay;
using qe::scripts::CSceneScripts;
using qe::scripts::EBlockKind;

constexpr int kScreen = 640;

// Six action blocks on the image "key" at (100, 200); one each on an area
// (its corners' mean is (220, 420)), a clip at (300.9, 50.5), an image at
// (5.5, -3.7), a group and a video; one on an object the scene does not
// have; a passage through the area "gate" to the scene "yard". The block
// "on_door" hides the door when it runs.
const char* const kScripts = R"(
  <action_block guid="A1" id="first" object="key" active_object=""/>
  <action_block guid="A2" id="second" object="key" active_object=""/>
  <action_block guid="A3" id="third" object="key" active_object=""/>
  <action_block guid="A4" id="fourth" object="key" active_object=""/>
  <action_block guid="A5" id="fifth" object="key" active_object=""/>
  <action_block guid="A6" id="sixth" object="key" active_object=""/>
  <action_block guid="AD" id="on_door" object="door" active_object="">
    <correct_commands><hide object="door"/></correct_commands>
  </action_block>
  <action_block guid="AL" id="on_lamp" object="lamp" active_object=""/>
  <action_block guid="AN" id="on_neg" object="neg" active_object=""/>
  <action_block guid="AB" id="on_box" object="box" active_object=""/>
  <action_block guid="AV" id="on_river" object="river" active_object=""/>
  <action_block guid="AX" id="lost_block" object="nothing" active_object=""/>
  <scene_block guid="SY" id="to_yard" object="gate" scene="yard"/>
  <minigame_block guid="M1" minigame="marked_puzzle"/>
)";

// A custom block that names the key as the object to mark it beside.
class CMarkedPuzzle : public qe::CMinigameBase
{
public:
    void Init() override {}
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }
    void Skip() override { Complete(); }
    qe::CSceneObject* GetOverlayObject() override { return GetScene()->FindObject(CFixedString88("key")); }
};

class CheatOverlay : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Window = new CRendererWindow(kScreen, kScreen, kScreen, kScreen);
        s_Dir = new CTempDir();
        s_Cwd = new CWorkingDir(s_Dir->Path());
        // "face" carries the font's glyphs.
        ASSERT_TRUE(DeclareSurfaces(s_Dir->Path(), {{"solid", 16, 16, 0xFFFFFFFF}, {"face", 256, 256}}));
        QuestSceneDesc hall =
            SceneOf("hall", {ImageDesc("key", "k", "solid", 100, 200, 16, 16),
                             AreaDesc("door", "d", {{200, 400}, {240, 400}, {240, 440}, {200, 440}}),
                             ClipObjectDesc("lamp", "lp", "no_such_clip", 300.9f, 50.5f, 10, 10),
                             ImageDesc("neg", "n", "solid", 5.5f, -3.7f, 4, 4),
                             GroupDesc("box", "b", {ImageDesc("lid", "l", "solid", 300, 300, 4, 4)}),
                             VideoObjectDesc("river", "rv", "videos/none.ogv", 400, 400, 10, 10, 0),
                             AreaDesc("gate", "g", {{500, 500}, {540, 500}, {540, 540}, {500, 540}})});
        QuestSceneDesc yard = SceneOf("yard", {});
        yard.Flags = 0;
        s_World = new std::vector<QuestSceneDesc>{hall, yard};
        qe::CMinigameFactory::GetInstance().Register(
            "marked_puzzle", [](const mw::core::CFixedString&) { return std::make_unique<CMarkedPuzzle>(); });
    }
    static void TearDownTestSuite()
    {
        delete s_World;
        delete s_Cwd;
        delete s_Dir;
        delete s_Window;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Window->Ready());
        CCheatOverlay::ForgetFont();
        m_Quest = BuildQuest(m_Database, *s_World);
        ASSERT_TRUE(m_Quest);
        const std::string xml = "<?xml version=\"1.0\"?>\n<quest_data><Structure><quest id=\"Q\">"
                                "<scene id=\"hall\" guid=\"hallguid\"/><scene id=\"yard\" guid=\"yardguid\"/>"
                                "</quest></Structure><scene_content guid=\"hallguid\"><scripts>" +
                                std::string(kScripts) + "</scripts></scene_content></quest_data>";
        m_Image = Compile(xml);
        ASSERT_GT(m_Image.size(), 4u);
        m_Log.Mark();
        m_Scripts = std::make_unique<qe::scripts::CQuestScripts>(m_Image.data() + 4, m_Quest.get(), nullptr);
        m_Scripts->StartScripts();
        ASSERT_EQ(Hall().GetScripts(), &Scripts());
    }
    void TearDown() override { m_Scripts.reset(); }

    qe::CScene& Hall() { return *m_Quest->GetScene(0); }
    CSceneScripts& Scripts() { return *m_Scripts->GetSceneScripts(0); }
    CCheatOverlay& Overlay() { return Scripts().GetOverlay(); }
    qe::CSceneObject* Object(const char* id) { return Hall().FindObject(CFixedString88(id)); }

    CBlockBase& Block(const char* id)
    {
        for (uint32_t i = 0; i < Scripts().GetBlockCount(); ++i)
        {
            CBlockBase* block = Scripts().GetBlocks()[i];
            if (block->GetId().CompareText(1, id) == 0)
                return *block;
        }
        ADD_FAILURE() << "no block " << id;
        return *Scripts().GetBlocks()[0];
    }
    const CCheat& Marker(const char* id)
    {
        const CCheat* marker = Overlay().FindMarker(&Block(id));
        if (marker)
            return *marker;
        ADD_FAILURE() << "no marker for " << id;
        return Overlay().GetAvailableMarkers().front();
    }

    // The one hovered marker, or null (and a failure when there are more).
    const CCheat* Hovered()
    {
        const CCheat* found = nullptr;
        for (const auto* markers : {&Overlay().GetUnavailableMarkers(), &Overlay().GetAvailableMarkers()})
            for (const CCheat& marker : *markers)
                if (marker.IsHovered())
                {
                    EXPECT_EQ(found, nullptr) << "two markers hovered";
                    found = &marker;
                }
        return found;
    }

    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // Loads "cheatfont" (every character 10 wide, lines 20 high) into the process's font manager.
    void LoadFont()
    {
        s_Dir->Write("fonts/cheatfont.xml", WriteFontXml(MeasuringFont()));
        const std::string fonts = "<?xml version=\"1.0\"?>\n<fonts><font id=\"cheatfont\" image=\"face\" "
                                  "file=\"fonts/cheatfont.xml\"/></fonts>\n";
        m_Fonts.LoadXml(fonts.data(), fonts.size(), nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(m_Fonts, nullptr);
        ASSERT_TRUE(mw::core::CFontManager::GetInstance().FindFont("cheatfont"));
    }

    static CRendererWindow* s_Window;
    static CTempDir* s_Dir;
    static CWorkingDir* s_Cwd;
    static std::vector<QuestSceneDesc>* s_World;
    CLogCapture m_Log;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    std::vector<uint8_t> m_Image;
    std::unique_ptr<qe::scripts::CQuestScripts> m_Scripts;
    mw::core::CDeclarationRegistry m_Fonts;
};

CRendererWindow* CheatOverlay::s_Window = nullptr;
CTempDir* CheatOverlay::s_Dir = nullptr;
CWorkingDir* CheatOverlay::s_Cwd = nullptr;
std::vector<QuestSceneDesc>* CheatOverlay::s_World = nullptr;

// Runs first: the font manager keeps what it loads for the process.
TEST_F(CheatOverlay, WithoutTheFontSquaresAreDrawnAndTheWarningComesOnce)
{
    if (mw::core::CFontManager::GetInstance().FindFont("cheatfont"))
        GTEST_SKIP() << "another test of this run loaded the font";
    Hall().SetOverlayVisible(true);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Overlay().OnHover(100, 200));
        EXPECT_FALSE(Marker("first").IsHovered());
    }
    mw::graphics::CRenderer& renderer = s_Window->Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    Hall().DrawObjects(renderer);
    const std::vector<uint32_t> pixels = s_Window->ReadPixels();
    renderer.EndFrame();
    EXPECT_EQ(s_Window->At(pixels, 60 + 12, 188 + 12), 0xFFFFFFu);
    EXPECT_EQ(Count(m_Log.Since(), "caption: Warning\nmessage: Font 'cheatfont' is not found. Cheat's tooltips are "
                                   "disabled."),
              1u);
}

TEST_F(CheatOverlay, MarkersStandBesideTheirObjectsShiftedByTheOnesBefore)
{
    struct Case
    {
        const char* block;
        int x, y;
    };
    const Case cases[] = {
        // Six on one object: in place, left, right, up, down, and the sixth in place again.
        {"first", 88, 188},
        {"second", 61, 188},
        {"third", 115, 188},
        {"fourth", 88, 161},
        {"fifth", 88, 215},
        {"sixth", 88, 188},
        // An area stands at its corners' mean; cut toward zero.
        {"on_door", 208, 408},
        {"on_lamp", 288, 38},
        {"on_neg", -6, -15},
        {"on_box", 0, 0},
        {"on_river", 0, 0},
        {"lost_block", 0, 0},
        {"to_yard", 508, 508},
    };
    for (const Case& c : cases)
    {
        const CCheat& marker = Marker(c.block);
        EXPECT_EQ(marker.GetX(), c.x) << c.block;
        EXPECT_EQ(marker.GetY(), c.y) << c.block;
        EXPECT_TRUE(marker.IsAvailable()) << c.block;
    }
    EXPECT_EQ(Overlay().GetAvailableMarkers().size(), std::size(cases));
    EXPECT_TRUE(Overlay().GetUnavailableMarkers().empty());
    // Sorted by block, one marker each.
    const auto& markers = Overlay().GetAvailableMarkers();
    for (size_t i = 1; i < markers.size(); ++i)
        EXPECT_LT(markers[i - 1].GetBlock(), markers[i].GetBlock());

    // A marker that moves is made anew, beside what stands there then:
    // five others beside the key, so no shift.
    Block("second").Lock();
    EXPECT_FALSE(Marker("second").IsAvailable());
    EXPECT_EQ(Marker("second").GetX(), 88);
    EXPECT_EQ(Marker("second").GetY(), 188);
    EXPECT_EQ(Overlay().GetUnavailableMarkers().size(), 1u);
    EXPECT_EQ(Overlay().GetAvailableMarkers().size(), std::size(cases) - 1);
    Block("second").Unlock();
    EXPECT_TRUE(Marker("second").IsAvailable());
    EXPECT_EQ(Marker("second").GetX(), 88);
    EXPECT_TRUE(Overlay().GetUnavailableMarkers().empty());
}

TEST_F(CheatOverlay, AMinigameBlockIsMarkedAmongTheUnavailableWhenItsCustomBlockNamesAnObject)
{
    // Minigame blocks have no id of their own.
    auto& puzzle = *Scripts().GetBlock<qe::scripts::CMinigameBlock>(EBlockKind::Minigame, 0);
    ASSERT_TRUE(puzzle.GetCustomBlock());
    // Its notice came before its custom block was made: no marker yet.
    EXPECT_EQ(Overlay().FindMarker(&puzzle), nullptr);
    Overlay().SetMinigameAvailable(&puzzle, true);
    Overlay().SetMinigameAvailable(&puzzle, true);
    ASSERT_EQ(Overlay().GetUnavailableMarkers().size(), 1u) << "one marker per block";
    const CCheat& marker = Overlay().GetUnavailableMarkers()[0];
    EXPECT_EQ(marker.GetBlock(), &puzzle);
    EXPECT_EQ(marker.GetObject(), Object("key"));
    EXPECT_FALSE(marker.IsAvailable());
    EXPECT_EQ(marker.GetX(), 88) << "six beside the key already: no shift";
    Overlay().SetMinigameAvailable(&puzzle, false);
    EXPECT_TRUE(Overlay().GetUnavailableMarkers().empty());
}

TEST_F(CheatOverlay, AMissingObjectIsReportedForEveryMarkerMade)
{
    const std::string report = "caption: CCheat ctr\nmessage: Can't find scene object in block 'lost_block'!";
    EXPECT_EQ(Count(m_Log.Since(), report), 1u);
    EXPECT_EQ(Marker("lost_block").GetObject(), nullptr);
    Block("lost_block").Lock();
    Block("lost_block").Unlock();
    EXPECT_EQ(Count(m_Log.Since(), report), 3u);
    EXPECT_EQ(Count(m_Log.Since(), "CCheat ctr"), 3u) << "no other block is reported";
    EXPECT_EQ(Marker("lost_block").GetX(), 0);
    EXPECT_EQ(Marker("lost_block").GetY(), 0);
}

TEST_F(CheatOverlay, SquaresAreWhiteOrRedWithABlackOutline)
{
    Block("on_door").Lock();
    mw::graphics::CRenderer& renderer = s_Window->Renderer();
    // Hidden markers draw nothing.
    for (bool visible : {false, true})
    {
        Hall().SetOverlayVisible(visible);
        ASSERT_TRUE(renderer.BeginFrame());
        const mw::core::CPointF back[4] = {{0, 0}, {kScreen, 0}, {kScreen, kScreen}, {0, kScreen}};
        renderer.FillQuad(back, {0, 0, 255, 255});
        Overlay().DrawOverlay(renderer);
        const std::vector<uint32_t> pixels = s_Window->ReadPixels();
        renderer.EndFrame();
        struct Probe
        {
            int x, y;
            uint32_t rgb;
        };
        const Probe probes[] = {
            {88 + 12, 188 + 12, 0xFFFFFFu},
            {61 + 12, 188 + 12, 0xFFFFFFu},
            {208 + 12, 408 + 12, 0xC80000u},
            {508 + 12, 508 + 12, 0xFFFFFFu},
            {150, 200, 0x0000FFu},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(s_Window->At(pixels, unsigned(p.x), unsigned(p.y)), visible ? p.rgb : 0x0000FFu)
                << p.x << "," << p.y << (visible ? " shown" : " hidden");
        // The outline is a line on each edge, in one of the two pixels that meet there.
        const auto outlined = [&](int x, int y, int dx, int dy) {
            return s_Window->At(pixels, unsigned(x), unsigned(y)) == 0 ||
                   s_Window->At(pixels, unsigned(x + dx), unsigned(y + dy)) == 0;
        };
        for (const auto& [x, y] : {std::pair{208, 408}, std::pair{88, 188}})
        {
            EXPECT_EQ(outlined(x - 1, y + 12, 1, 0), visible) << "left edge of " << x << "," << y;
            EXPECT_EQ(outlined(x + 12, y - 1, 0, 1), visible) << "top edge of " << x << "," << y;
            EXPECT_EQ(outlined(x + 24, y + 12, 1, 0), visible) << "right edge of " << x << "," << y;
            EXPECT_EQ(outlined(x + 12, y + 24, 0, 1), visible) << "bottom edge of " << x << "," << y;
        }
    }
}

TEST_F(CheatOverlay, AClickOnAMarkerRunsTheBlockWhateverItsState)
{
    auto& door = static_cast<CActionBlock&>(Block("on_door"));
    door.Lock();
    ASSERT_FALSE(door.IsAvailable());
    Hall().SetOverlayVisible(true);
    EXPECT_FALSE(Hall().OnOverlayClick(207, 420)) << "left of the square";
    EXPECT_FALSE(Object("door")->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(Hall().OnOverlayClick(208 + 24, 408 + 24));
    EXPECT_TRUE(Object("door")->HasStateFlag(qe::StateHidden)) << "the correct tree ran";
    EXPECT_TRUE(door.IsDone());
}

TEST_F(CheatOverlay, ADisabledOverlayLetsClicksAndHoversThrough)
{
    LoadFont();
    const CFixedString88 hand;
    // On the key and on its first marker: the scene's hover query finds a
    // hand click there unless a marker takes the hover.
    for (bool visible : {true, false})
    {
        Hall().SetOverlayVisible(visible);
        Hall().UpdateHover(100, 200, hand);
        qe::CSceneObject* object = nullptr;
        EXPECT_EQ(Hall().GetHoverTarget(object), visible ? qe::scripts::kHoverNothing : qe::scripts::kHoverHand)
            << visible;
        EXPECT_EQ(object, visible ? nullptr : Object("key")) << visible;
        if (visible)
        {
            EXPECT_TRUE(Hovered());
        }
    }
    for (bool visible : {false, true})
    {
        Hall().SetOverlayVisible(visible);
        EXPECT_EQ(Hall().OnOverlayClick(220, 420), visible);
        EXPECT_EQ(Object("door")->HasStateFlag(qe::StateHidden), visible);
    }
}

TEST_F(CheatOverlay, TheTooltipStandsAboveAndLeftOfThePointWhereThereIsRoom)
{
    LoadFont();
    Hall().SetOverlayVisible(true);
    struct Case
    {
        int x, y;
        // Null where markers of several blocks stand (at the origin).
        const char* block;
        int tooltipX, tooltipY;
    };
    const Case cases[] = {
        // "to_yard": 60 x 20 (this font has no "_").
        {510, 530, "to_yard", 450, 510},
        // "third": 50 wide; 120 is more, 190 is more than 20.
        {120, 190, "third", 70, 170},
        // Too near the origin to move: the point itself.
        {5, 5, nullptr, 5, 5},
        {-5, -5, "on_neg", -5, -5},
        // The marker before, then the next one: only the last is hovered.
        {65, 190, "second", 5, 170},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Overlay().OnHover(c.x, c.y)) << c.x << "," << c.y;
        const CCheat* marker = Hovered();
        ASSERT_TRUE(marker);
        if (c.block)
        {
            EXPECT_EQ(marker->GetBlock(), &Block(c.block));
        }
        EXPECT_EQ(marker->GetTooltipX(), c.tooltipX) << c.x << "," << c.y;
        EXPECT_EQ(marker->GetTooltipY(), c.tooltipY) << c.x << "," << c.y;
    }
    EXPECT_FALSE(Overlay().OnHover(600, 10));
    EXPECT_EQ(Hovered(), nullptr);

    // Drawn: white glyphs on a black line from the tooltip's top left, over everything before it.
    mw::graphics::CRenderer& renderer = s_Window->Renderer();
    for (bool hovered : {false, true})
    {
        EXPECT_EQ(Overlay().OnHover(120, hovered ? 190 : 250), hovered);
        ASSERT_TRUE(renderer.BeginFrame());
        const mw::core::CPointF back[4] = {{0, 0}, {kScreen, 0}, {kScreen, kScreen}, {0, kScreen}};
        renderer.FillQuad(back, {0, 0, 255, 255});
        Overlay().DrawOverlay(renderer);
        const std::vector<uint32_t> pixels = s_Window->ReadPixels();
        renderer.EndFrame();
        // The tooltip of "third" at (70, 170): a glyph 8 x 12 from 4 below the line's top, every 10.
        EXPECT_EQ(s_Window->At(pixels, 70 + 2, 170 + 8), hovered ? 0xFFFFFFu : 0x0000FFu);
        EXPECT_EQ(s_Window->At(pixels, 70 + 9, 170 + 2), hovered ? 0x000000u : 0x0000FFu);
        EXPECT_EQ(s_Window->At(pixels, 70 + 55, 170 + 8), 0x0000FFu) << "past the text";
    }
    EXPECT_EQ(m_Log.Since().find("Font 'cheatfont' is not found"), std::string::npos);
}

} // namespace
