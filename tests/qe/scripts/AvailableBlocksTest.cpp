// The available-blocks index of a scene's scripts: the order it keeps the
// blocks in as they become available and unavailable, the hover kinds 0-5
// over a small scene with known answers, and the passage lists of the map
// and the navigation arrows, where a passage to no scene leaves only itself out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;
using qe::scripts::CAvailableBlocks;

std::string Square(const char* id, const char* guid, int x, int y, int size)
{
    return AreaXml(id, guid, x, y, size, size);
}

// Scene "h": the lever (100..200) with the arch passage over its lower
// right corner (150..250), the lock and the vase in a row, the three
// passage objects below them. Blocks are listed out of their sorted order.
std::string HoverWorld()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Q">
      <scene id="h" guid="SH" flags="1" size="1000 1000" work_area="0 0 1000 1000"/>
      <scene id="b" guid="SB" size="1000 1000" work_area="0 0 1000 1000"/>
      <scene id="m" guid="SM" flags="2" size="600 400" work_area="0 0 600 400"/>
    </quest>
  </Structure>
  <scene_content guid="SH">
    <objects>)" + Square("lever", "OLever", 100, 100, 100) +
           Square("arch", "OArch", 150, 150, 100) + Square("lock", "OLock", 300, 100, 100) +
           Square("vase", "OVase", 500, 100, 100) + Square("to_m", "OToM", 100, 500, 100) +
           Square("to_b", "OToB", 300, 500, 100) + Square("to_none", "OToNone", 500, 500, 100) + R"(
    </objects>
    <scripts>
      <action_block guid="AVasePin" id="vase_pin" object="vase" active_object="h/pin" ignored_by_hint="true"/>
      <action_block guid="ALockKey" id="lock_key" object="lock" active_object="h/key"/>
      <action_block guid="ALockPin" id="lock_pin" object="lock" active_object="h/pin"/>
      <action_block guid="ALeverHand" id="lever_hand" object="lever" active_object="">
        <correct_commands><say id="1"/></correct_commands>
      </action_block>
      <action_block guid="ALeverKey" id="lever_key" object="lever" active_object="h/key"/>
      <action_block guid="AMissing" id="missing" object="nothing_here" active_object="h/gem"/>
      <action_block guid="AVaseRing" id="vase_ring" object="vase" active_object="h/ring" ignored_by_hint="true"/>
      <group guid="GLock" id="lock_group">
        <block_inputs><i guid="ALeverHand"/></block_inputs>
        <column><i guid="ALockKey"/></column>
      </group>
      <scene_block guid="PToM" id="go_m" object="to_m" scene="m"/>
      <scene_block guid="PToB" id="go_b" object="to_b" scene="b"/>
      <scene_block guid="PToNone" id="go_none" object="to_none" scene="zz"/>
      <scene_block guid="PArch" id="go_arch" object="arch" scene="b"/>
      <scene_block guid="PNoObject" id="go_no_object" object="nope" scene="m"/>
      <minigame_block guid="MHintless" minigame="stand_in" ignored_by_hint="true"/>
      <minigame_block guid="MPuzzle" minigame="stand_in"/>
    </scripts>
  </scene_content>
  <scene_content guid="SB"><objects/><scripts/></scene_content>
  <scene_content guid="SM"><objects/><scripts/></scene_content>
</quest_data>
)";
}

class AvailableBlocks : public CScriptedQuestTest
{
protected:
    AvailableBlocks() { Build(HoverWorld(), {"stand_in"}); }

    CAvailableBlocks& Index() const { return m_Quest->SceneScripts("h")->GetAvailableBlocks(); }
    std::vector<std::string> ActionIds() const
    {
        std::vector<std::string> ids;
        for (const qe::scripts::CActionBlock* block : Index().GetAvailableActions())
            ids.push_back(TextOf(block->GetId()));
        return ids;
    }
    std::string IdOf(const qe::CSceneObject* object) const { return object ? TextOf(object->GetId()) : "(none)"; }
};

TEST_F(AvailableBlocks, KeepsActionsByItemTextThenCreationAndFollowsTheNotices)
{
    ASSERT_TRUE(m_Quest->Valid());
    // Hand clicks first; equal items in the order the blocks were made.
    EXPECT_EQ(ActionIds(), (std::vector<std::string>{"lever_hand", "missing", "lock_key", "lever_key", "vase_pin",
                                                     "lock_pin", "vase_ring"}));
    EXPECT_EQ(Index().GetAvailablePassageCount(), 5u);
    ASSERT_EQ(Index().GetAvailableMinigameCount(), 2u);
    EXPECT_EQ(Index().GetAvailableMinigames()[0],
              m_Quest->SceneScripts("h")->GetBlock<qe::scripts::CMinigameBlock>(qe::scripts::EBlockKind::Minigame, 0));

    // A notice repeated changes nothing.
    qe::scripts::CActionBlock* lockPin = m_Quest->SceneScripts("h")->GetBlock<qe::scripts::CActionBlock>(
        qe::scripts::EBlockKind::Action, 2);
    ASSERT_EQ(TextOf(lockPin->GetId()), "lock_pin");
    Index().SetActionAvailable(lockPin, true);
    EXPECT_EQ(ActionIds().size(), 7u);
    Index().SetActionAvailable(lockPin, false);
    Index().SetActionAvailable(lockPin, false);
    EXPECT_EQ(ActionIds(), (std::vector<std::string>{"lever_hand", "missing", "lock_key", "lever_key", "vase_pin",
                                                     "vase_ring"}));
    Index().SetActionAvailable(lockPin, true);

    // The lever's hand click is done (it leaves the index) and locks the lock's key block (it leaves too).
    ASSERT_TRUE(m_Quest->SceneScripts("h")->OnClick(*m_Quest->Object("h", "lever"), CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    EXPECT_EQ(GetStandInGame().Said, std::vector<std::string>{"1"});
    EXPECT_EQ(ActionIds(), (std::vector<std::string>{"missing", "lever_key", "vase_pin", "lock_pin", "vase_ring"}));
}

TEST_F(AvailableBlocks, HoverKindsOverTheScene)
{
    ASSERT_TRUE(m_Quest->Valid());
    qe::CScene* b = m_Quest->Scene("b");
    qe::CScene* m = m_Quest->Scene("m");
    const struct
    {
        int x, y;
        const char* item;
        int kind;
        const char* object;
        qe::CScene* scene;
    } cases[] = {
        {120, 120, "", 3, "lever", nullptr},
        {120, 120, "h/key", 2, "lever", nullptr},
        // The hand click is found first, then the block for another item takes its place.
        {120, 120, "h/pin", 1, "lever", nullptr},
        // An object's blocks hide the passage behind it.
        {175, 175, "", 3, "lever", nullptr},
        {230, 230, "", 4, "arch", b},
        // Held item wanted by one of two blocks of the object: kind 2 whichever comes first.
        {350, 150, "h/key", 2, "lock", nullptr},
        {350, 150, "h/pin", 2, "lock", nullptr},
        {350, 150, "h/other", 1, "lock", nullptr},
        {350, 150, "", 1, "lock", nullptr},
        // Blocks ignored by hints still count here.
        {550, 150, "h/ring", 2, "vase", nullptr},
        {150, 550, "", 5, "to_m", m},
        {350, 550, "h/key", 4, "to_b", b},
        {550, 550, "", 4, "to_none", nullptr},
        {900, 900, "h/key", 0, "(none)", nullptr},
    };
    for (const auto& c : cases)
    {
        Index().OnHover(c.x, c.y, CFixedString88(c.item));
        // Overwritten by every answer.
        qe::CSceneObject* object = m_Quest->Object("h", "vase");
        EXPECT_EQ(Index().GetHoverTarget(object), c.kind) << c.x << "," << c.y << " " << c.item;
        EXPECT_EQ(IdOf(object), c.object) << c.x << "," << c.y << " " << c.item;
        EXPECT_EQ(Index().GetHoverScene(), c.scene) << c.x << "," << c.y << " " << c.item;
    }

    // Through the scene, as the views ask.
    qe::CScene& h = *m_Quest->Scene("h");
    h.UpdateHover(150, 550, CFixedString88());
    qe::CSceneObject* object = nullptr;
    EXPECT_EQ(h.GetHoverTarget(object), 5);
    EXPECT_EQ(IdOf(object), "to_m");
    EXPECT_EQ(h.GetHoverScene(), m);

    // Once the lever's hand click is done, the lever only wants the key.
    ASSERT_TRUE(m_Quest->SceneScripts("h")->OnClick(*m_Quest->Object("h", "lever"), CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    Index().OnHover(120, 120, CFixedString88());
    EXPECT_EQ(Index().GetHoverTarget(object), 1);
    EXPECT_EQ(IdOf(object), "lever");
}

TEST_F(AvailableBlocks, PassageListsSplitByMinisceneAndLeaveOutOnlyAPassageToNoScene)
{
    ASSERT_TRUE(m_Quest->Valid());
    qe::CScene* b = m_Quest->Scene("b");
    qe::CScene* m = m_Quest->Scene("m");
    const auto ids = [this](qe::CSceneObject* const* objects, size_t count) {
        std::vector<std::string> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(IdOf(objects[i]));
        return out;
    };
    qe::CSceneObject* objects[8] = {};
    qe::CScene* scenes[8] = {};
    // Passages in creation order: go_m, go_b, go_none, go_arch, go_no_object.
    EXPECT_EQ(ids(objects, Index().GetScenePassageObjects(objects, 8)), (std::vector<std::string>{"to_b", "arch"}));
    EXPECT_EQ(ids(objects, Index().GetMiniscenePassageObjects(objects, 8)), std::vector<std::string>{"to_m"});
    ASSERT_EQ(Index().GetScenes(scenes, 8), 2u);
    EXPECT_EQ(scenes[0], b);
    EXPECT_EQ(scenes[1], b);
    // A passage without its object still names its scene.
    ASSERT_EQ(Index().GetMiniscenes(scenes, 8), 2u);
    EXPECT_EQ(scenes[0], m);
    EXPECT_EQ(scenes[1], m);
    // The capacity limits the passages looked at, not only what is written.
    EXPECT_EQ(Index().GetScenes(scenes, 1), 0u);
    EXPECT_EQ(Index().GetMiniscenes(scenes, 1), 1u);
    EXPECT_EQ(Index().GetScenes(scenes, 3), 1u);
    EXPECT_EQ(Index().GetScenes(scenes, 0), 0u);

    // The passage to no scene is reported once however often the lists are asked for.
    const std::string log = m_Log.Text();
    const std::string report = "Passage 'go_none' leads to no scene 'zz'";
    ASSERT_NE(log.find(report), std::string::npos) << log;
    EXPECT_EQ(log.find(report), log.rfind(report));
}

} // namespace
