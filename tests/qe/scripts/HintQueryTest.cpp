// Hint queries on a small world with known answers: the object of this
// scene for an item (action blocks, then custom blocks, never what hints
// ignore), the passage on a shortest way to where the item is useful and the
// scene it opens with the distance, over available passages only, and no
// hint target while a command tree runs.
//
//   a --door_d--> d --door_e--> e --door_c--> c (the chest wants "a/key")
//   a --door_b--> b --door_c--> c   (b's passage opens once the bridge is mended)
//   a --door_m--> m (a miniscene);  d and b lead back to a.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/PassageWorld.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;
using qe::scripts::CAvailableBlocks;
using qe::scripts::kNoPathDistance;

using namespace mw::test::passage_world;

std::string HintWorld()
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Q">
      <scene id="a" guid="SA" flags="1"/>
      <scene id="b" guid="SB"/>
      <scene id="c" guid="SC"/>
      <scene id="d" guid="SD"/>
      <scene id="e" guid="SE"/>
      <scene id="m" guid="SM" flags="2"/>
    </quest>
  </Structure>)";
    xml += Content("SA",
                   Area("door_d", 0) + Area("door_b", 100) + Area("door_m", 200) + Area("cup", 300) +
                       Area("coin_box", 400) + Area("vase", 500),
                   R"(<action_block guid="ACup" id="cup" object="cup" active_object="">
                        <correct_commands><sleep time="1000"/></correct_commands>
                      </action_block>
                      <action_block guid="AVase" id="vase" object="vase" active_object="a/gem" ignored_by_hint="true"/>)" +
                       Passage("PAD", "door_d", "d") + Passage("PAB", "door_b", "b") + Passage("PAM", "door_m", "m") +
                       R"(<minigame_block guid="MHintless" minigame="stand_in" ignored_by_hint="true"/>
                          <minigame_block guid="MPuzzle" minigame="stand_in"/>)");
    xml += Content("SB", Area("door_c", 0) + Area("door_a", 100) + Area("plank", 200),
                   R"(<action_block guid="ABridge" id="bridge" object="plank" active_object="">
                        <correct_commands><say id="2"/></correct_commands>
                      </action_block>)" +
                       Passage("PBC", "door_c", "c", R"(<unblock_inputs><i guid="ABridge"/></unblock_inputs>)") +
                       Passage("PBA", "door_a", "a"));
    xml += Content("SC", Area("chest", 0), R"(<action_block guid="AChest" id="chest" object="chest" active_object="a/key"/>)");
    xml += Content("SD", Area("door_e", 0) + Area("door_a", 100), Passage("PDE", "door_e", "e") + Passage("PDA", "door_a", "a"));
    xml += Content("SE", Area("door_c", 0), Passage("PEC", "door_c", "c"));
    xml += Content("SM", "", "");
    return xml + "</quest_data>";
}

class HintQueries : public CScriptedQuestTest
{
protected:
    HintQueries()
    {
        Build(HintWorld(), {"stand_in"});
        if (!m_Quest->Valid())
            return;
        // Both custom blocks of a answer "a/coin"; only the second counts.
        qe::scripts::CSceneScripts& a = *m_Quest->SceneScripts("a");
        for (uint32_t i = 0; i < 2; ++i)
            if (auto* custom = static_cast<CStandInCustomBlock*>(
                    a.GetBlock<qe::scripts::CMinigameBlock>(qe::scripts::EBlockKind::Minigame, i)->GetCustomBlock()))
                custom->SetHint("a/coin", m_Quest->Object("a", i == 0 ? "vase" : "coin_box"));
    }

    CAvailableBlocks& Index(const char* scene) const { return m_Quest->SceneScripts(scene)->GetAvailableBlocks(); }
    std::string IdOf(const qe::CSceneObject* object) const
    {
        return object ? TextOf(object->GetScene()->GetId()) + "/" + TextOf(object->GetId()) : "(none)";
    }
    std::string SceneOf(const qe::CScene* scene) const { return scene ? TextOf(scene->GetId()) : "(none)"; }
    void Click(const char* scene, const char* object, const char* item = "")
    {
        ASSERT_TRUE(m_Quest->SceneScripts(scene)->OnClick(*m_Quest->Object(scene, object), CFixedString88(item)));
    }
};

TEST_F(HintQueries, HintObjectsOfTheScene)
{
    ASSERT_TRUE(m_Quest->Valid());
    const struct
    {
        const char* scene;
        const char* item;
        const char* object;
    } cases[] = {
        {"a", "", "a/cup"},
        {"a", "a/key", "(none)"},
        // Custom blocks answer after the action blocks; one ignored by hints never does.
        {"a", "a/coin", "a/coin_box"},
        // Available, but ignored by hints.
        {"a", "a/gem", "(none)"},
        {"c", "a/key", "c/chest"},
        {"c", "", "(none)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IdOf(Index(c.scene).FindHintObject(CFixedString88(c.item))), c.object) << c.scene << " " << c.item;
        EXPECT_EQ(Index(c.scene).HasHintTarget(CFixedString88(c.item)), std::string(c.object) != "(none)")
            << c.scene << " " << c.item;
    }
}

TEST_F(HintQueries, ShortestWayOverAvailablePassages)
{
    ASSERT_TRUE(m_Quest->Valid());
    const CFixedString88 key("a/key");
    qe::scripts::CQuestScripts& scripts = m_Quest->Scripts();
    qe::scripts::CSceneScripts& a = *m_Quest->SceneScripts("a");

    // b's way to c is closed: the only way goes through d and e.
    int32_t distance = 0;
    EXPECT_EQ(SceneOf(Index("a").FindHintScene(key, &distance)), "d");
    EXPECT_EQ(distance, 3);
    EXPECT_EQ(IdOf(Index("a").FindHintTarget(key, false)), "a/door_d");
    EXPECT_EQ(scripts.GetPathDistance(a, CFixedString88("b"), key), kNoPathDistance);

    // Once the bridge is mended the shorter way wins, although the passage to d comes first.
    Click("b", "plank");
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    EXPECT_EQ(SceneOf(Index("a").FindHintScene(key, &distance)), "b");
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(IdOf(Index("a").FindHintTarget(key, false)), "a/door_b");
    EXPECT_EQ(Index("a").FindHintTarget(key, true), nullptr);
    EXPECT_EQ(SceneOf(Index("e").FindHintScene(key, &distance)), "c");
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(IdOf(Index("c").FindHintTarget(key, false)), "c/chest");

    const struct
    {
        const char* target;
        int32_t distance;
    } paths[] = {{"c", 1}, {"b", 2}, {"d", 3}, {"e", 2}, {"m", kNoPathDistance}, {"a", kNoPathDistance},
                 {"zz", kNoPathDistance}};
    for (const auto& p : paths)
        EXPECT_EQ(scripts.GetPathDistance(a, CFixedString88(p.target), key), p.distance) << p.target;

    // An item useful nowhere: no scene, the largest distance, no target.
    distance = 0;
    EXPECT_EQ(Index("a").FindHintScene(CFixedString88("a/none"), &distance), nullptr);
    EXPECT_EQ(distance, kNoPathDistance);
    EXPECT_EQ(Index("a").FindHintTarget(CFixedString88("a/none"), false), nullptr);
    EXPECT_EQ(Index("a").FindHintScene(CFixedString88("a/none")), nullptr);
}

TEST_F(HintQueries, NoHintTargetWhileATreeRuns)
{
    ASSERT_TRUE(m_Quest->Valid());
    const CFixedString88 key("a/key");
    Click("b", "plank");
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));

    // The cup's tree sleeps a second.
    Click("a", "cup");
    ASSERT_TRUE(m_Quest->Quest().IsScriptRunning());
    EXPECT_EQ(Index("a").FindHintTarget(key, false), nullptr);
    EXPECT_EQ(Index("c").FindHintTarget(key, false), nullptr);
    EXPECT_EQ(Index("a").FindHintTarget(CFixedString88("a/coin"), false), nullptr);
    // The other queries still answer.
    EXPECT_EQ(IdOf(Index("c").FindHintObject(key)), "c/chest");
    EXPECT_EQ(IdOf(Index("a").FindHintObject(CFixedString88("a/coin"))), "a/coin_box");
    int32_t distance = 0;
    EXPECT_EQ(SceneOf(Index("a").FindHintScene(key, &distance)), "b");
    EXPECT_EQ(distance, 2);

    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    EXPECT_EQ(IdOf(Index("a").FindHintTarget(key, false)), "a/door_b");
    EXPECT_EQ(IdOf(Index("c").FindHintTarget(key, false)), "c/chest");
}

} // namespace
