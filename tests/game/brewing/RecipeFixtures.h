#pragma once

// A brewing system over a small level quest and a recipe file of the test's
// own, with a HUD for its inventory, hand and text line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "tests/qe/QuestFixtures.h"

namespace mw::test
{

// The level quest "L2": scene "yard" with the images herb, root, nail, moss
// and shared (all takeable ingredients in the recipes below) and "other",
// each of the surface "green" (40 x 40 where a test declares it).
inline std::vector<QuestSceneDesc> RecipeLevelScenes()
{
    std::vector<QuestObjectDesc> objects;
    int x = 100;
    for (const char* id : {"herb", "root", "nail", "moss", "shared", "other"})
    {
        objects.push_back(ImageDesc(id, std::string("g_") + id, "green", float(x), 300.0f, 40.0f, 40.0f));
        x += 200;
    }
    return {SceneOf("yard", objects)};
}

// Levels L1 (one recipe, earlier), LCE (bonus chapter), L2 (current in the
// quest above: "light" of herb, root and shared; "rust" of nail and moss;
// "plain" of no ingredient; "twin" of shared, which "light" holds first)
// and L3 (later).
inline const char* kRecipeFile = R"(<recipes>
  <level id="L1"><r id="old" win_potion="yard/other"><s method="crush" ingredient="yard/herb"/></r></level>
  <level id="LCE" level="CE"><r id="bonus" win_potion="yard/other"><s method="cut" ingredient="yard/root"/></r></level>
  <level id="L2">
    <r id="light" win_potion="yard/other">
      <s method="crush" ingredient="yard/herb"/><s method="cut" ingredient="yard/root"/>
      <s method="blow"/><s method="stir" ingredient="yard/shared"/>
    </r>
    <r id="rust" win_potion="yard/other"><s method="grate" ingredient="yard/nail"/><s method="melt" ingredient="yard/moss"/></r>
    <r id="plain" win_potion="yard/other"><s method="blow"/><s method="cork"/></r>
    <r id="twin" win_potion="yard/other"><s method="cut" ingredient="yard/shared"/></r>
  </level>
  <level id="L3"><r id="later" win_potion="yard/other"><s method="melt" ingredient="yard/moss"/></r></level>
</recipes>)";

class CRecipeWorld
{
public:
    explicit CRecipeWorld(const std::string& recipes = kRecipeFile, const std::string& levelId = "L2",
                           bool bonusChapter = false)
    {
        m_Quest = BuildQuest(m_Database, RecipeLevelScenes(), levelId);
        m_Hud.GetInventory().Resize(1920, 1080, 1.0f);
        m_Hud.GetInventory().Init(&m_Hud.GetItemInHand(), nullptr, &m_Hud.GetItemNameSign());
        m_Hud.GetItemInHand().Init(&m_Hud.GetInventory());
        m_System.Init(nullptr, &m_Hud, nullptr);
        const std::string document = "<?xml version=\"1.0\"?>" + recipes;
        EXPECT_TRUE(m_System.LoadRecipeDocument(document.data(), document.size()));
        if (m_Quest)
            m_System.LoadLevel(*m_Quest, bonusChapter);
    }

    qe::CSceneObject& Object(const char* id) { return *m_Quest->GetScene(0)->FindObject(core::CFixedString88(id)); }
    game::CProgressInventory& Bar() { return *m_System.GetIngredientBar(); }
    game::CRecipes& Recipes() { return m_System.GetRecipes(); }
    void Take(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            Bar().MarkTaken(Object(id));
    }
    // The brewing section as the game window saves it.
    std::vector<uint8_t> Save()
    {
        qe::CStateWriter writer;
        writer.Allocate(size_t(m_System.GetMaxSaveSize()));
        m_System.SaveState(writer);
        EXPECT_FALSE(writer.Failed());
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    game::CHud m_Hud;
    game::CProgressSystem m_System;
};

} // namespace mw::test
