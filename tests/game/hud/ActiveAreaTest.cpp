// The active-area highlight under the pointer and the markers on the places
// where the player can act, over a small scripted quest: which objects are
// framed and marked (companions, passages to miniscenes with something to
// do, the ids never marked), the fades and the markers' turns, and the hard
// difficulty that draws neither.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/ActiveAreaMarkers.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneViewManager.h"
#include "platform/d3d9/D3D9.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/game/hud/HintFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;
using mw::test::AreaXml;

std::string Area(const char* id, int x, int y, int size = 100)
{
    return AreaXml(id, std::string("O") + id, x, y, size, size);
}

std::string Content(const char* guid, const std::string& objects, const std::string& scripts)
{
    return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

std::string Action(const char* object, const char* item)
{
    return std::string("<action_block guid=\"A") + object + "\" id=\"A" + object + "\" object=\"" + object +
           "\" active_object=\"" + item + "\"><correct_commands><sleep time=\"10\"/></correct_commands></action_block>";
}

std::string Passage(const char* object, const char* scene)
{
    return std::string("<scene_block guid=\"P") + object + "\" id=\"P" + object + "\" object=\"" + object +
           "\" scene=\"" + scene + "\"/>";
}

//   hall: a cup, a dialogue box and a cheat lever to click, a chest with a
//   companion that wants the key, a bag (a group), and passages to the box
//   (a gem to click inside) and to the lodge (only an event listener).
std::string World()
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Q">
      <scene id="hall" guid="SH" work_area="0 0 1920 1080"/>
      <scene id="box" guid="SB" flags="2" work_area="0 0 1000 700"/>
      <scene id="lodge" guid="SL" flags="2" work_area="0 0 1000 700"/>
    </quest>
  </Structure>)";
    xml += Content("SH",
                   Area("cup", 100, 100) + Area("dialog_box", 300, 100) + Area("cheat_lever", 500, 100) +
                       Area("chest", 700, 100) + Area("*chest", 700, 400, 200) + Area("to_box", 1000, 100) +
                       Area("to_lodge", 1200, 100) + "<group id=\"bag\" guid=\"OBag\">" +
                       Area("bag_area", 1400, 100) + "</group>" + Area("key", 100, 700),
                   Action("cup", "") + Action("dialog_box", "") + Action("cheat_lever", "") +
                       Action("chest", "hall/key") + Action("bag", "") + Passage("to_box", "box") +
                       Passage("to_lodge", "lodge"));
    xml += Content("SB", Area("gem", 400, 300), Action("gem", ""));
    xml += Content("SL", "", R"(<minigame_block guid="MListen" minigame="event_listener"/>)");
    return xml + "</quest_data>";
}

class ActiveArea : public mw::test::CScriptedQuestTest
{
protected:
    // The overlays' clips, there before the overlays are made with the fixture.
    static void SetUpTestSuite()
    {
        mw::test::CWorkingDir data(std::filesystem::path(MW_SOURCE_DIR) / "data");
        s_Resources = mw::test::LoadDemoResources();
    }
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        ASSERT_TRUE(s_Resources);
        Build(World(), {"event_listener"});
        ASSERT_TRUE(m_Quest->Valid());
        m_Views.Layout(1920, 1080, 1.0f);
        m_Views.GetMainView().SetScene(&S("hall"));
        m_Markers.Resize(1920, 1080, 1.0f);
        m_Markers.SetHost(&m_Host, &m_Inventory);
        m_Highlight.SetSources(&m_Views, &m_Host, &m_Inventory);
        m_Highlight.Resize(1920, 1080, 1.0f);
        m_Highlight.OnMainSceneChanged(S("hall"));
    }

    qe::CScene& S(const char* id) { return *m_Quest->Scene(id); }
    qe::CSceneObject* O(const char* id) { return m_Quest->Object("hall", id); }
    std::set<std::string> Marked()
    {
        std::set<std::string> ids;
        for (size_t i = 0; i < m_Markers.GetMarkerCount(); ++i)
            ids.insert(mw::test::TextOf(m_Markers.GetMarkedObject(i)->GetId()));
        return ids;
    }
    // The pointer over a point of the hall.
    void Hover(int x, int y)
    {
        S("hall").UpdateHover(x, y, CFixedString88());
        EXPECT_FALSE(m_Highlight.OnMouseMove({float(x), float(y)}));
    }
    void Fade(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            m_Highlight.Update(20);
    }
    // The box the highlight's object is drawn into, in scene units.
    void FramedBox(float& left, float& top, float& right, float& bottom)
    {
        mw::misc::anim::CClip* clip = m_Highlight.GetClip().GetClip();
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->GetObjects().empty());
        const mw::misc::anim::CClipObject& object = *clip->GetObjects().front();
        mw::core::CPointF quad[4];
        object.GetQuad(quad);
        const CPointF at = object.GetPosition();
        left = at.x + quad[0].x;
        top = at.y + quad[0].y;
        right = at.x + quad[2].x;
        bottom = at.y + quad[2].y;
    }

    static inline bool s_Resources = false;
    game::CSceneViewManager m_Views;
    mw::test::CFakeInventory m_Inventory;
    mw::test::CFakeHintHost m_Host;
    CActiveAreaMarkers m_Markers;
    CActiveAreaHighlight m_Highlight;
};

TEST_F(ActiveArea, MarkersGoOnEveryActionableObjectButDialoguesAndCheatsOnce)
{
    m_Markers.SetScene(m_Views.GetMainView());
    // The cup, the chest's companion (once for the chest's two reasons), the
    // bag, and the passage to the box where the gem waits; not the lodge,
    // whose only block is an event listener.
    EXPECT_EQ(Marked(), (std::set<std::string>{"cup", "*chest", "bag", "to_box"}));
    for (size_t i = 0; i < m_Markers.GetMarkerCount(); ++i)
    {
        const std::string id = mw::test::TextOf(m_Markers.GetMarkedObject(i)->GetId());
        const CScreenPlacement& placed = m_Markers.GetMarker(i).GetRect()->GetLogical();
        if (id == "*chest")
        {
            // At the companion's box, not the chest's.
            EXPECT_FLOAT_EQ(placed.centre.x, 800.0f);
            EXPECT_FLOAT_EQ(placed.centre.y, 500.0f);
        }
        if (id == "bag")
        {
            // A group has no box: the marker sits at (0, 0).
            EXPECT_FLOAT_EQ(placed.centre.x, 0.0f);
            EXPECT_FLOAT_EQ(placed.centre.y, 0.0f);
        }
    }
    // With the key in hand the chest adds nothing new; without a host nothing is marked.
    m_Inventory.items.push_back(O("key"));
    m_Markers.Rebuild();
    EXPECT_EQ(Marked().count("chest"), 0u);
    EXPECT_EQ(m_Markers.GetMarkerCount(), 4u);
    m_Markers.SetHost(nullptr, nullptr);
    m_Markers.Rebuild();
    EXPECT_EQ(m_Markers.GetMarkerCount(), 0u);
}

TEST_F(ActiveArea, MarkersStayQuietFor15SecondsThenTakeTurnsFadingInOverASecond)
{
    m_Markers.SetScene(m_Views.GetMainView());
    ASSERT_EQ(m_Markers.GetMarkerCount(), 4u);
    auto alpha = [&](size_t i) { return int(m_Markers.GetMarker(i).GetClip()->GetColor().a); };
    for (int t = 0; t < 15000; t += 100)
        m_Markers.Update(100);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(alpha(i), 0) << i;
    EXPECT_TRUE(m_Markers.IsQuiet());
    m_Markers.Update(100);
    EXPECT_FALSE(m_Markers.IsQuiet());
    ASSERT_EQ(m_Markers.GetCurrentIndex(), 1u) << "the second marker takes the first turn";
    m_Markers.Update(500);
    EXPECT_EQ(alpha(1), 127);
    m_Markers.Update(600);
    EXPECT_EQ(alpha(1), 255);
    EXPECT_EQ(alpha(0), 0);
    for (int t = 1200; t <= 15100; t += 100)
        m_Markers.Update(100);
    EXPECT_EQ(m_Markers.GetCurrentIndex(), 2u);
    m_Markers.Update(500);
    EXPECT_EQ(alpha(1), 128) << "the one before fades out as the next fades in";
    EXPECT_EQ(alpha(2), 127);

    // A busy game fades every marker out; a rebuild starts quiet again.
    m_Host.busy = true;
    m_Markers.Update(1000);
    EXPECT_EQ(alpha(2), 0);
    m_Host.busy = false;
    m_Markers.Rebuild();
    EXPECT_TRUE(m_Markers.IsQuiet());
    EXPECT_EQ(m_Markers.GetCurrentIndex(), 0u);
}

TEST_F(ActiveArea, TheHighlightFramesWhatThePointerIsOverAndFadesIn300Ms)
{
    const struct
    {
        const char* name;
        int x, y;
        const char* framed;
    } cases[] = {
        {"a click", 150, 150, "cup"},
        {"the chest's companion", 750, 150, "*chest"},
        {"a passage to a miniscene with something to do", 1050, 150, "to_box"},
        {"a passage to a miniscene with nothing to do", 1250, 150, nullptr},
        {"the background", 960, 900, nullptr},
    };
    for (const auto& c : cases)
    {
        Hover(c.x, c.y);
        qe::CSceneObject* framed = m_Highlight.GetHighlightedObject();
        EXPECT_EQ(framed ? mw::test::TextOf(framed->GetId()) : std::string("none"), c.framed ? c.framed : "none")
            << c.name;
        EXPECT_EQ(m_Highlight.IsOn(), c.framed != nullptr) << c.name;
        if (!c.framed)
            continue;
        float left = 0, top = 0, right = 0, bottom = 0;
        FramedBox(left, top, right, bottom);
        const CPointF centre = framed->GetPosition();
        const CPointF size = framed->GetSize();
        EXPECT_NEAR(left, centre.x - size.x / 2, 0.01f) << c.name;
        EXPECT_NEAR(top, centre.y - size.y / 2, 0.01f) << c.name;
        EXPECT_NEAR(right, centre.x + size.x / 2, 0.01f) << c.name;
        EXPECT_NEAR(bottom, centre.y + size.y / 2, 0.01f) << c.name;
    }

    Hover(150, 150);
    Fade(280);
    EXPECT_GT(m_Highlight.GetAlpha(), 200);
    EXPECT_LT(m_Highlight.GetAlpha(), 255);
    Fade(20);
    EXPECT_EQ(m_Highlight.GetAlpha(), 255);
    Hover(960, 900);
    Fade(300);
    EXPECT_EQ(m_Highlight.GetAlpha(), 0);

    // The game turning busy hides it; so does every scene event.
    Hover(150, 150);
    Fade(300);
    m_Host.busy = true;
    m_Highlight.Update(20);
    EXPECT_FALSE(m_Highlight.IsOn());
    EXPECT_EQ(m_Highlight.GetHighlightedObject(), nullptr);
    m_Host.busy = false;
    Hover(150, 150);
    m_Highlight.OnMinisceneOpened(S("box"));
    EXPECT_FALSE(m_Highlight.IsOn());
}

TEST_F(ActiveArea, OnHardNeitherIsDrawnButBothKeepTheirState)
{
    CProfileManager& profiles = TestProfiles();
    CProfile* profile = profiles.CreateProfile(mw::core::CFixedStringW<16>(u"Hard"));
    ASSERT_NE(profile, nullptr);
    profiles.SetCurrentProfile(profile);
    profiles.SetDifficulty(1);
    ASSERT_TRUE(IsHardDifficulty());

    mw::test::CRendererWindow screen(640, 360, 1920, 1080);
    ASSERT_TRUE(screen.Ready());
    // The device's draw calls of what the piece renders.
    auto drawn = [&](auto& piece) {
        mw::graphics::CRenderer& renderer = screen.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.GetRenderContext().Flush();
        const uint64_t before = mw::platform::d3d9::GetDeviceStats(screen.Device()).Draws;
        piece.Render(renderer);
        renderer.GetRenderContext().Flush();
        const uint64_t calls = mw::platform::d3d9::GetDeviceStats(screen.Device()).Draws - before;
        renderer.EndFrame();
        return calls;
    };
    Hover(150, 150);
    Fade(300);
    EXPECT_EQ(m_Highlight.GetAlpha(), 255) << "the fade runs on";
    EXPECT_EQ(drawn(m_Highlight), 0u);
    m_Markers.SetScene(m_Views.GetMainView());
    for (int t = 0; t < 16500; t += 100)
        m_Markers.Update(100);
    EXPECT_TRUE(m_Markers.IsQuiet()) << "the markers stand still on hard";
    EXPECT_EQ(m_Markers.GetMarkerCount(), 4u);
    EXPECT_EQ(drawn(m_Markers), 0u);

    profiles.SetDifficulty(0);
    EXPECT_GT(drawn(m_Highlight), 0u);
    profiles.SetCurrentProfile(nullptr);
    profiles.DeleteProfile(profile);
}

} // namespace
} // namespace game::test
