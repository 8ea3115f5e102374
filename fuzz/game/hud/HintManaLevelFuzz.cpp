// A level entered with made-up property files of the HUD: the input is
// "properties/hint_mana.xml", a NUL byte, then "properties/constants.xml".
// The hint button reads its refresh times and the hint mana its settings and
// the level's scene groups; then mana is respawned, clicked, flown and saved.
//
// Whatever the files, nothing throws or crashes, the hint button's maximum is
// never 0, the saved hint mana fits its section and reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/HintButton.h"
#include "game/hud/HintManaHog.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace
{

// A main scene with two mana places and a miniscene with one.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q">
  <scene id="hall" guid="SH" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="box" guid="SB" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest></Structure>
<scene_content guid="SH"><objects>
  <group id="mana_a" guid="GA"><clip id="clip" guid="CA" clip_id="mana" offset="100 100" size="50 50" angle="0"/>
    <area id="area" guid="AA" offset="0 0" size="0 0" angle="0"><point offset="100 100"/><point offset="150 100"/>
      <point offset="150 150"/><point offset="100 150"/></area></group>
  <group id="mana_b" guid="GB"><clip id="clip" guid="CB" clip_id="mana" offset="900 500" size="50 50" angle="0"/></group>
</objects></scene_content>
<scene_content guid="SB"><objects>
  <group id="mana_c" guid="GC"><clip id="clip" guid="CC" clip_id="mana" offset="300 300" size="50 50" angle="0"/></group>
</objects></scene_content></quest_data>)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static game::fuzz::CQuestWorld world(kQuestXml, sizeof(kQuestXml) - 1);
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t manaSize = split ? size_t(split - data) : size;
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/hint_mana.xml", data, manaSize);
    if (split)
        mw::fuzz::WriteFuzzFile(root / "properties/constants.xml", split + 1, size - manaSize - 1);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
    game::fuzz::Check(quest != nullptr);
    qe::CScene* hall = quest->FindScene(mw::core::CFixedString88("hall"));
    {
        game::CHintButton button;
        game::CHintManaHog hog;
        button.Resize(1920, 1080, 1.0f);
        hog.SetHintButton(&button);
        hog.Resize(1920, 1080, 1.0f);
        for (const int32_t difficulty : {1, 0})
        {
            button.SetDifficulty(difficulty);
            hog.SetDifficulty(difficulty);
            game::fuzz::Check(button.GetMaxCharge() > 0);
        }
        button.Unlock();
        hog.LoadDataForLevel(quest.get(), hall);
        hog.RespawnAll();
        qe::CSceneView view;
        view.SetViewSize(1920, 1080);
        view.SetScene(hall);
        hog.OnSceneOpened(view);
        for (const mw::core::CPointF point : {mw::core::CPointF{120, 120}, mw::core::CPointF{920, 520}})
            hog.OnClick(point);
        for (int i = 0; i < 20; ++i)
        {
            hog.Update(250);
            button.Update(250);
        }
        const std::vector<uint8_t> saved = game::fuzz::SavedSection(hog);
        game::fuzz::Check(saved.size() <= size_t(hog.GetSaveSize()));
        qe::CStateReader back(saved.data(), saved.size());
        game::fuzz::Check(hog.LoadState(back));
        game::fuzz::Check(game::fuzz::SavedSection(hog) == saved);
    }
    quest.reset();
    std::filesystem::current_path(previous);
    return 0;
}
