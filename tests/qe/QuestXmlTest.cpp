/*
 * Loads a small quest document from a string and checks which nodes count as quests and scenes and
 * which content a scene leads to, reducing node lists to their ids so that one comparison covers
 * both membership and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "gui/XmlValues.h"
#include "qe/QuestXml.h"

namespace
{

std::vector<std::string> Ids(const std::vector<const mw::core::CSettingsGroup*>& nodes)
{
    std::vector<std::string> ids;
    for (const auto* node : nodes)
        ids.push_back(node->GetValue(mw::gui::XmlName("id")));
    return ids;
}

TEST(QuestXml, WalksQuestsScenesOfGroupsAndContentsByGuidText)
{
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quests>
  <Structure>
    <quest id="A">
      <scene id="s1" guid="g1"/>
      <note id="skipped"/>
      <group><scene id="s2" guid="g2"/><other id="s3" guid="g1"/></group>
    </quest>
    <anything id="B"/>
  </Structure>
  <scene_content guid="g1" n="first"/>
  <scene_content guid="g1" n="second"/>
  <scene_content guid="g2" n="two"/>
</quests>)";
    mw::core::CSettings doc;
    ASSERT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size()));
    qe::CQuestXml walk(qe::CQuestXml::GetRoot(doc));
    ASSERT_EQ(Ids(walk.GetQuests()), (std::vector<std::string>{"A", "B"}));
    const auto scenes = qe::CQuestXml::GetScenes(*walk.GetQuests()[0]);
    // The note directly under the quest is left out, yet inside the group even an element named
    // "other" counts as a scene, so s3 is listed after s2.
    EXPECT_EQ(Ids(scenes), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_TRUE(qe::CQuestXml::GetScenes(*walk.GetQuests()[1]).empty());
    const auto n = mw::gui::XmlName("n");
    EXPECT_EQ(walk.FindSceneContent(*scenes[0])->GetValue(n), "first");
    EXPECT_EQ(walk.FindSceneContent(*scenes[1])->GetValue(n), "two");
    // s3 shares guid g1 with s1, and of the two contents with that guid the first in the document
    // wins.
    EXPECT_EQ(walk.FindSceneContent(*scenes[2])->GetValue(n), "first");

    mw::core::CSettings empty;
    qe::CQuestXml none(qe::CQuestXml::GetRoot(empty));
    EXPECT_TRUE(none.GetQuests().empty());
}

} // namespace

namespace
{

} // namespace
