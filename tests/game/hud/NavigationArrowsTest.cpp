// The navigation arrows: their file read into capped tables with checked
// numbers, and over the demo's mill the hover that calls them up and fades
// them out, the zoom toward an arrow, and the fade while scripts run. A
// screenshot of the arrow inside the mill is kept in scene_hud/.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <algorithm>

#include "core/FixedString.h"
#include "game/hud/NavigationArrows.h"
#include "game/story/SceneEffect.h"
#include "game/story/SceneEffectManager.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "tests/game/hud/SceneHudShots.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/graphics/TextureFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// Taken before the fixtures move to the data folder.
const std::filesystem::path& g_Shots = ShotFolder();

std::string Arrow(const std::string& attributes) { return "<arrow " + attributes + "/>"; }

std::string Level(const std::string& id, const std::string& scenes)
{
    return "<level id=\"" + id + "\">" + scenes + "</level>";
}

std::string Scene(const std::string& id, const std::string& arrows)
{
    return "<scene id=\"" + id + "\">" + arrows + "</scene>";
}

// A file of its own in a folder of its own, read by a fresh set of arrows.
class ArrowFile : public testing::Test
{
protected:
    void SetUp() override { mw::core::SetMessageBoxesSuppressed(true); }
    void Load(const std::string& levels, const char* level = "L")
    {
        m_Dir.Write("properties/navigation_arrows.xml", "<?xml version=\"1.0\"?>\n<arrows>" + levels + "</arrows>");
        mw::test::CWorkingDir cwd(m_Dir.Path());
        m_Arrows.LoadFromXML(CFixedString88(level));
    }

    mw::test::CTempDir m_Dir;
    mw::test::CLogCapture m_Log;
    CNavigationArrows m_Arrows;
};

TEST_F(ArrowFile, EveryAttributeIsReadAndAbsentOnesTakeTheirDefaults)
{
    Load(Level("L", Scene("yard", Arrow("crossscene_id=\"hall\" pos=\"12.5 -40\" size_scale=\"1.5\" angle=\"-30\" "
                                        "momental=\"true\" no_zoom=\"true\" sound=\"whoosh\" type=\"2\"") +
                                      Arrow("crossscene_id=\"cellar\" pos=\"7\" momental=\"yes\" no_zoom=\"TRUE\"") +
                                      Arrow("crossscene_id=\"loft\" pos=\"1e40 5\""))));
    ASSERT_TRUE(m_Arrows.IsLoaded());
    ASSERT_EQ(m_Arrows.GetSceneEntryCount(), 1);
    const CNavigationArrows::SSceneEntry& entry = m_Arrows.GetSceneEntry(0);
    EXPECT_STREQ(entry.sceneId.c_str(), "yard");
    ASSERT_EQ(entry.arrowCount, 3);
    const CNavigationArrows::SArrow& full = entry.arrows[0];
    EXPECT_STREQ(full.crosssceneId.c_str(), "hall");
    EXPECT_FLOAT_EQ(full.x, 12.5f);
    EXPECT_FLOAT_EQ(full.y, -40.0f);
    EXPECT_FLOAT_EQ(full.sizeScale, 1.5f);
    EXPECT_FLOAT_EQ(full.angle, -30.0f);
    EXPECT_TRUE(full.momental);
    EXPECT_FALSE(full.zoom);
    EXPECT_STREQ(full.sound.c_str(), "whoosh");
    EXPECT_EQ(full.type, 2);
    EXPECT_FALSE(full.available);
    const CNavigationArrows::SArrow& sparse = entry.arrows[1];
    EXPECT_FLOAT_EQ(sparse.x, 7.0f);
    EXPECT_FLOAT_EQ(sparse.y, 0.0f) << "a coordinate that is not there stays 0";
    EXPECT_FLOAT_EQ(sparse.sizeScale, 0.0f);
    EXPECT_FALSE(sparse.momental) << "only \"true\" is true";
    EXPECT_TRUE(sparse.zoom);
    EXPECT_EQ(sparse.sound.Length(), 0u);
    EXPECT_EQ(sparse.type, 0);
    // A coordinate beyond the float range is reported and read as 0.
    EXPECT_FLOAT_EQ(entry.arrows[2].x, 0.0f);
    EXPECT_FLOAT_EQ(entry.arrows[2].y, 5.0f);
    EXPECT_TRUE(m_Log.Contains("pos=\"1e40 5\" of an arrow in 'yard' is out of range"));
}

// Numbers that do not convert and types outside 0 to 3 are reported and
// read as 0, so that the type always picks one of the four clips.
TEST_F(ArrowFile, BadNumbersAndTypesAreReportedAndReadAsZero)
{
    const struct
    {
        const char* attributes;
        int32_t type;
        float sizeScale;
        float angle;
        const char* report;
    } cases[] = {
        {"type=\"3\" size_scale=\"2\" angle=\"45\"", 3, 2.0f, 45.0f, nullptr},
        {"type=\"4\"", 0, 0.0f, 0.0f, "type 4"},
        {"type=\"-1\"", 0, 0.0f, 0.0f, "type -1"},
        {"type=\"99999999999\"", 0, 0.0f, 0.0f, "type="},
        {"type=\"1x\"", 0, 0.0f, 0.0f, "type=\"1x\""},
        {"size_scale=\"big\"", 0, 0.0f, 0.0f, "size_scale=\"big\""},
        {"angle=\"1e99\"", 0, 0.0f, 0.0f, "angle=\"1e99\""},
    };
    for (const auto& c : cases)
    {
        m_Log.Mark();
        Load(Level("L", Scene("s", Arrow(std::string("crossscene_id=\"t\" ") + c.attributes))));
        ASSERT_EQ(m_Arrows.GetSceneEntryCount(), 1) << c.attributes;
        const CNavigationArrows::SArrow& arrow = m_Arrows.GetSceneEntry(0).arrows[0];
        EXPECT_EQ(arrow.type, c.type) << c.attributes;
        EXPECT_FLOAT_EQ(arrow.sizeScale, c.sizeScale) << c.attributes;
        EXPECT_FLOAT_EQ(arrow.angle, c.angle) << c.attributes;
        if (c.report)
            EXPECT_NE(m_Log.Since().find(c.report), std::string::npos) << c.attributes << "\n" << m_Log.Since();
        else
            EXPECT_EQ(m_Log.Since().find("an arrow in"), std::string::npos) << m_Log.Since();
    }
}

TEST_F(ArrowFile, TheTablesKeepTheFirst32ScenesAnd8ArrowsAndReportTheRest)
{
    std::string scenes;
    for (int s = 0; s < 34; ++s)
    {
        std::string arrows;
        for (int a = 0; a < (s == 0 ? 11 : 1); ++a)
            arrows += Arrow("crossscene_id=\"to" + std::to_string(a) + "\" type=\"1\"");
        scenes += Scene("s" + std::to_string(s), arrows);
    }
    Load(Level("L", scenes));
    ASSERT_EQ(m_Arrows.GetSceneEntryCount(), CNavigationArrows::kMaxSceneEntries);
    EXPECT_STREQ(m_Arrows.GetSceneEntry(31).sceneId.c_str(), "s31");
    EXPECT_EQ(m_Arrows.GetSceneEntry(0).arrowCount, CNavigationArrows::kMaxArrows);
    EXPECT_STREQ(m_Arrows.GetSceneEntry(0).arrows[7].crosssceneId.c_str(), "to7");
    EXPECT_TRUE(m_Log.Contains("Scene 's0' has more than 8 arrows"));
    EXPECT_TRUE(m_Log.Contains("Level 'L' has more than 32 scenes"));
}

TEST_F(ArrowFile, AMissingLevelIsReportedAndAMissingFileChangesNothing)
{
    Load(Level("L", Scene("a", Arrow("crossscene_id=\"b\""))));
    ASSERT_EQ(m_Arrows.GetSceneEntryCount(), 1);

    Load(Level("other", Scene("x", "") + Scene("y", "")), "L2");
    EXPECT_TRUE(m_Log.Contains("Can't find level 'L2' in navigation_arrows.xml"));
    EXPECT_EQ(m_Arrows.GetSceneEntryCount(), 1) << "the level before stays";
    EXPECT_STREQ(m_Arrows.GetSceneEntry(0).sceneId.c_str(), "a");

    std::filesystem::remove(m_Dir.Path() / "properties/navigation_arrows.xml");
    mw::test::CWorkingDir cwd(m_Dir.Path());
    m_Arrows.LoadFromXML(CFixedString88("other"));
    EXPECT_EQ(m_Arrows.GetSceneEntryCount(), 1);

    // A level without scenes still counts as loaded and empties the table.
    CNavigationArrows fresh;
    m_Dir.Write("properties/navigation_arrows.xml", "<?xml version=\"1.0\"?>\n<arrows><level id=\"E\"/></arrows>");
    fresh.LoadFromXML(CFixedString88("E"));
    EXPECT_TRUE(fresh.IsLoaded());
    EXPECT_EQ(fresh.GetSceneEntryCount(), 0);
}

// The demo's mill: inside it, the exit leads back to the yard.
class MillArrows : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        mw::core::SetMessageBoxesSuppressed(true);
        // The demo's sound types, heard through the loopback output.
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Manager = std::make_unique<mw::sound::CAudioManager>(false);
        m_Manager->LoadSoundTypes(registry);
        // Clips and script sounds play through the new manager too.
        mw::misc::anim::SetClipAudioManager(m_Manager.get());
        NewWindow().Start();
        Frame();
        RunScripts();
    }
    CNavigationArrows& Arrows() { return Window().GetHud().GetNavigationArrows(); }
    qe::CScene& LevelScene(const char* id)
    {
        qe::CScene* scene = Window().GetLevelQuest()->FindScene(CFixedString88(id));
        EXPECT_NE(scene, nullptr) << id;
        return *scene;
    }
    void GoInside()
    {
        Window().GetSceneViewManager().OpenSceneByName(CFixedString88("s_mill_interior"), false);
        for (int t = 0; t < 3000 && (Main() != "s_mill_interior" || Window().IsBusy()); t += 20)
            Frame();
        RunScripts();
        ASSERT_EQ(Main(), "s_mill_interior");
        // The mill's own ambience and its music stay out of what the tests listen to.
        Window().GetBackgroundSounds().SetVolumeFactor(0.0f);
        m_Manager->SetGroupVolume(CFixedString88("music"), 0.0f);
        Window().GetBackgroundSounds().StopAll();
        ASSERT_FALSE(Window().IsBusy());
    }
    // The pointer over a point of the top scene (scene units are screen
    // pixels for the demo's main scenes at 1920 x 1080).
    void Hover(mw::core::CPointF point)
    {
        qe::CScene* scene = Window().GetSceneViewManager().GetTopView().GetScene();
        scene->UpdateHover(int(point.x), int(point.y), CFixedString88());
        EXPECT_FALSE(Arrows().OnMouseMove(point)) << "the arrows never take a move";
    }
    // The loudest sample heard over the next ms milliseconds.
    float Loudest(int ms)
    {
        float loudest = 0.0f;
        for (float sample : mw::test::AudioManagerFixture::Step(ms))
            loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }
    void Advance(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Arrows().Update(20);
    }
};

TEST_F(MillArrows, HoveringAPassageFadesTheArrowsInAndAnythingElseOutIn300Ms)
{
    ASSERT_TRUE(Arrows().IsLoaded());
    EXPECT_EQ(Arrows().GetCurrentArrowCount(), 1) << "the yard's arrow into the mill";
    EXPECT_FALSE(Arrows().IsShown()) << "nothing before a hover";
    GoInside();
    ASSERT_EQ(Arrows().GetCurrentArrowCount(), 2) << "back to the yard, up to the bedroom";
    EXPECT_STREQ(Arrows().GetCurrentArrow(0).crosssceneId.c_str(), "s_mill_yard");
    EXPECT_STREQ(Arrows().GetCurrentArrow(1).crosssceneId.c_str(), "ms_bedroom_bed");

    Hover(ObjectCentre("exit"));
    ASSERT_TRUE(Arrows().IsShown());
    EXPECT_TRUE(Arrows().GetCurrentArrow(0).available);
    Advance(280);
    EXPECT_GT(Arrows().GetAlpha(), 200);
    EXPECT_LT(Arrows().GetAlpha(), 255);
    Advance(40);
    EXPECT_EQ(Arrows().GetAlpha(), 255);
    // Drawn over the exit: the arrow, pointing left, in green.
    const std::vector<uint32_t> shot = ShootWindow(*m_Screen, Window(), "interior_arrows");
    const uint32_t green = PixelAt(shot, 150, 770);
    EXPECT_GT((green >> 8) & 0xff, (green >> 16) & 0xff) << std::hex << green;

    // A passage to a miniscene changes nothing.
    Hover(ObjectCentre("niche"));
    Advance(100);
    EXPECT_EQ(Arrows().GetAlpha(), 255);

    // The backdrop fades them out; they are hidden at alpha 0.
    Hover({960, 120});
    Advance(280);
    EXPECT_TRUE(Arrows().IsShown());
    EXPECT_GT(Arrows().GetAlpha(), 0);
    Advance(40);
    EXPECT_EQ(Arrows().GetAlpha(), 0);
    EXPECT_FALSE(Arrows().IsShown());
}

TEST_F(MillArrows, ArrowsTowardScenesThatCannotBeOpenedStayUnavailable)
{
    // The door of the yard stays shut until the boards are gone: its arrow
    // is never available, and the arrows never come up.
    ASSERT_EQ(Main(), "s_mill_yard");
    Hover(ObjectCentre("door"));
    Arrows().Refresh();
    EXPECT_FALSE(Arrows().IsShown());
    EXPECT_FALSE(Arrows().GetCurrentArrow(0).available);

    // While a miniscene is on top, its arrows are the main scene's and none is drawn.
    GoInside();
    Hover(ObjectCentre("exit"));
    Advance(400);
    Window().GetSceneViewManager().OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
    Frame();
    ASSERT_EQ(Top(), "ms_lantern_niche");
    Arrows().SetScene(Window().GetSceneViewManager().GetTopView());
    EXPECT_STREQ(Arrows().GetCurrentArrow(0).crosssceneId.c_str(), "s_mill_yard");
}

TEST_F(MillArrows, TheZoomTowardAnArrowRunsForASecondWithItsSound)
{
    // The yard's arrow into the mill zooms with a sound.
    CSceneEffectManager& effects = Window().GetSceneEffects();
    const size_t before = effects.GetPending().size();
    EXPECT_EQ(Arrows().PlayZoomInto(LevelScene("s_mill_interior")), CNavigationArrows::kZoomDelayMs);
    EXPECT_TRUE(Arrows().IsZooming());
    ASSERT_EQ(effects.GetPending().size(), before + 1);
    const auto* zoom = dynamic_cast<const CDrawAttentionEffect*>(effects.GetPending().back().get());
    ASSERT_NE(zoom, nullptr);
    const mw::core::CPointF tip = Arrows().GetArrowPoint(CFixedString88("s_mill_interior"));
    EXPECT_EQ(zoom->GetParameters().centerX, int32_t(tip.x));
    EXPECT_EQ(zoom->GetParameters().centerY, int32_t(tip.y));
    EXPECT_EQ(zoom->GetParameters().timeIn, 1000);
    EXPECT_EQ(zoom->GetParameters().timeStop, 0);
    EXPECT_EQ(zoom->GetParameters().timeOut, 0);
    EXPECT_FLOAT_EQ(zoom->GetParameters().enlargeCoef, 2.3f);
    EXPECT_STREQ(zoom->GetScene()->GetId().c_str(), "s_mill_yard");
    EXPECT_GT(Loudest(300), 0.01f) << "the arrow's sound plays";
    // While zooming, hovers leave the arrows alone; the next scene ends it.
    Arrows().SetScene(Window().GetSceneViewManager().GetTopView());
    EXPECT_FALSE(Arrows().IsZooming());

    // The tip lies half the type-0 clip's height from the centre, along the
    // arrow's direction: the yard's arrow points up (180 degrees).
    const float half = Arrows().GetClip(0).GetTemplateRect().Height / 2.0f;
    EXPECT_NEAR(tip.x, 1160.0f, 0.01f);
    EXPECT_NEAR(tip.y, 760.0f - half, 0.01f);

    // A scene no arrow leads to: no zoom, not momental, no point.
    EXPECT_EQ(Arrows().PlayZoomInto(LevelScene("ms_toolbox")), -1);
    EXPECT_EQ(effects.GetPending().size(), before + 1);
    EXPECT_FALSE(Arrows().IsMomental(LevelScene("ms_toolbox")));
    const mw::core::CPointF none = Arrows().GetArrowPoint(CFixedString88("ms_toolbox"));
    EXPECT_EQ(none.x, -1.0f);
    EXPECT_EQ(none.y, -1.0f);
    mw::core::CPointF found;
    EXPECT_FALSE(Arrows().GetArrowPoint(LevelScene("ms_toolbox"), found));
}

TEST_F(MillArrows, ArrowsWithoutZoomOrMomentalAndOfTypes2And3)
{
    // The demo level read from a file of the test's own.
    mw::test::CTempDir dir;
    GoInside();
    for (const char* type : {"2", "3"})
    {
        const std::string xml = "<?xml version=\"1.0\"?>\n<arrows><level id=\"Level1\"><scene id=\"s_mill_interior\">"
                                "<arrow crossscene_id=\"s_mill_yard\" pos=\"150 770\" size_scale=\"1\" angle=\"90\" "
                                "type=\"" +
                                std::string(type) +
                                "\" momental=\"true\" no_zoom=\"true\" sound=\"wood_creak\"/></scene></level></arrows>";
        dir.Write("properties/navigation_arrows.xml", xml);
        {
            mw::test::CWorkingDir cwd(dir.Path());
            Arrows().LoadFromXML(CFixedString88("Level1"));
        }
        Arrows().SetScene(Window().GetSceneViewManager().GetTopView());
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kPointer);
        Hover(ObjectCentre("exit"));
        EXPECT_FALSE(Arrows().IsShown()) << "type " << type << " never calls the arrows up";
        EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(),
                  std::string(type) == "3" ? CGameCursor::kCursorMiniscene : mw::gui::CCursorManager::kPointer)
            << type;
        // Shown by the compass, then faded out by the same hover.
        Arrows().Refresh();
        ASSERT_TRUE(Arrows().IsShown());
        Hover(ObjectCentre("exit"));
        EXPECT_EQ(Arrows().GetFadeState(), CNavigationArrows::FadeOut) << type;
        Advance(400);
    }
    EXPECT_TRUE(Arrows().IsMomental(LevelScene("s_mill_yard")));
    const size_t effects = Window().GetSceneEffects().GetPending().size();
    EXPECT_EQ(Arrows().PlayZoomInto(LevelScene("s_mill_yard")), -1);
    EXPECT_EQ(Window().GetSceneEffects().GetPending().size(), effects);
    EXPECT_LT(Loudest(300), 0.001f) << "no zoom, no sound";
}

TEST_F(MillArrows, ShownArrowsFadeOutWhileAScriptRunsAndComeBackAfter)
{
    GoInside();
    Hover(ObjectCentre("exit"));
    Advance(400);
    ASSERT_EQ(Arrows().GetAlpha(), 255);

    // Shooing the mouse runs a command tree over the main scene.
    ASSERT_TRUE(ClickObject("mouse"));
    ASSERT_TRUE(Window().IsBusy());
    Frame();
    EXPECT_EQ(Arrows().GetFadeState(), CNavigationArrows::FadeOut);
    // The pointer rests on the exit meanwhile, where the hover is found again.
    const mw::core::CPointF exit = ObjectCentre("exit");
    mw::gui::CCursorManager::GetInstance().OnMouseMove({int32_t(exit.x), int32_t(exit.y)});
    for (int t = 0; t < 5000 && Window().IsBusy(); t += 20)
        Frame();
    ASSERT_FALSE(Window().IsBusy());
    Frame();
    EXPECT_TRUE(Arrows().IsShown()) << "back once the scripts stopped";
    Run(400);
    EXPECT_EQ(Arrows().GetAlpha(), 255);
    mw::gui::CCursorManager::GetInstance().OnMouseMove({0, 0});
}

TEST_F(MillArrows, AGameLoadedInsideTheMillBringsItsArrowUp)
{
    GoInside();
    ASSERT_TRUE(Window().Serialize());
    NewWindow().Start();
    ASSERT_EQ(Main(), "s_mill_interior");
    EXPECT_TRUE(Arrows().IsShown()) << "the arrows are refreshed with the loaded game";
    EXPECT_TRUE(Arrows().GetCurrentArrow(0).available);
    Advance(300);
    EXPECT_EQ(Arrows().GetAlpha(), 255);
}

} // namespace
} // namespace game::test
