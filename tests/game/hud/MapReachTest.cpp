// What the map page marks as left to do, on a small world of scenes whose
// passages are known:
//
//   a --door_b--> b --door_c--> c (the chest waits to be opened)
//   a --door_m--> m (a miniscene of a's place; its lever waits)
//   d, out of reach, has a cupboard to open.

#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "game/hud/Map.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "tests/qe/scripts/PassageWorld.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace
{

using namespace mw::test;

using namespace mw::test::passage_world;

std::string Chore(const char* guid, const char* object)
{
    return std::string("<action_block guid=\"") + guid + "\" id=\"" + guid + "\" object=\"" + object +
           "\" active_object=\"\"><correct_commands><say id=\"2\"/></correct_commands></action_block>";
}

std::string World()
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Q">
      <scene id="a" guid="SA" flags="1"/>
      <scene id="b" guid="SB"/>
      <scene id="c" guid="SC"/>
      <scene id="d" guid="SD"/>
      <scene id="m" guid="SM" flags="2"/>
      <scene id="ms_bedroom_bed" guid="SBed" flags="2"/>
    </quest>
  </Structure>)";
    xml += Content("SA", Area("door_b", 0) + Area("door_m", 100), Passage("PAB", "door_b", "b") + Passage("PAM", "door_m", "m"));
    xml += Content("SB", Area("door_c", 0), Passage("PBC", "door_c", "c"));
    xml += Content("SC", Area("chest", 0), Chore("AChest", "chest"));
    xml += Content("SD", Area("cupboard", 0), Chore("ACupboard", "cupboard"));
    xml += Content("SM", Area("lever", 0), Chore("ALever", "lever"));
    xml += Content("SBed", "", "");
    return xml + "</quest_data>";
}

// The map with the shown main scene set by hand.
class CTestMap : public game::CMap
{
public:
    qe::CScene* shown = nullptr;

protected:
    qe::CScene* ShownMainScene() const override { return shown; }
};

class MapReach : public CScriptedQuestTest
{
protected:
    MapReach()
    {
        Build(World(), {});
        const std::string xml = R"(<?xml version="1.0"?>
<map><l level="Q" scene_id="a" posx="100" posy="100"><s id="m"/></l>
<l level="Q" scene_id="b" posx="300" posy="100"/><l level="Q" scene_id="c" posx="500" posy="100"/>
<l level="Q" scene_id="d" posx="700" posy="100"><s id="nowhere"/></l><l level="Other" scene_id="a" posx="900" posy="100"/></map>)";
        mw::core::CSettings document;
        document.LoadXmlFromMemory(xml.data(), xml.size());
        m_Map.LoadSettings(document);
    }
    qe::CScene* Scene(const char* id) const { return m_Quest->Quest().FindScene(mw::core::CFixedString88(id)); }
    void Visit(const char* id) { m_Map.MarkSceneVisited(*Scene(id)); }
    std::string Marks()
    {
        std::string marks;
        for (size_t i = 0; i < m_Map.GetLocationCount(); ++i)
        {
            const game::CMap::CLocation& l = m_Map.GetLocation(i);
            marks += std::string(l.visited ? "v" : "-") + (l.hasTask ? "t" : "-") + (l.newTask ? "n" : "-") + " ";
        }
        return marks;
    }

    CTestMap m_Map;
};

TEST_F(MapReach, ThePlacesLeftToDoAreThoseReachableFromAVisitedOne)
{
    ASSERT_TRUE(m_Quest->Valid());
    m_Map.SetLevel(m_Quest->Quest(), nullptr, nullptr);
    ASSERT_EQ(m_Map.GetLocationCount(), 5u);
    EXPECT_EQ(m_Map.GetLocation(0).memberScenes.at(0), Scene("m"));
    EXPECT_EQ(m_Map.GetLocation(4).scene, nullptr) << "another level's place binds nothing";
    // A member that names no scene is reported and never matches.
    EXPECT_TRUE(m_Log.Contains("MS [ nowhere ] is exist in QE? Edit map_settings.xml")) << m_Log.Text();
    EXPECT_EQ(m_Map.GetLocation(3).memberScenes.at(0), nullptr);

    Visit("ms_bedroom_bed");
    Visit("a");
    m_Map.shown = Scene("a");
    m_Map.Refresh();
    EXPECT_EQ(m_Map.GetCurrent(), 0);
    // a: its miniscene's lever; b: nothing itself, but it leads to c's chest;
    // c: not reachable from a visited place yet; d: out of reach.
    EXPECT_EQ(Marks(), "vt- --n -t- -t- --- ");

    Visit("b");
    m_Map.shown = Scene("b");
    m_Map.Refresh();
    EXPECT_EQ(m_Map.GetCurrent(), 1);
    EXPECT_EQ(Marks(), "vt- v-- -tn -t- --- ");

    // No current place (a scene of no place is shown): nothing is new.
    m_Map.shown = Scene("d");
    m_Map.Refresh();
    EXPECT_EQ(m_Map.GetCurrent(), 3);
    m_Map.shown = nullptr;
    m_Map.Refresh();
    EXPECT_EQ(m_Map.GetCurrent(), -1);
    EXPECT_EQ(Marks(), "vt- v-- -t- -t- --- ");
}

} // namespace
