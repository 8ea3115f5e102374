// A level entered with a made-up "properties/navigation_arrows.xml": the
// arrows read the level's scene entries, take each main scene of the level in
// turn, are asked for their zoom, momental flag and arrow points, and run.
//
// Whatever the file, nothing throws or crashes, the tables hold at most 32
// scenes of at most 8 arrows, and every arrow's type picks one of the four
// clips.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/NavigationArrows.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace
{

// Two main scenes and a miniscene.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q">
  <scene id="yard" guid="SY" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="hall" guid="SH" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="box" guid="SB" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest></Structure>
<scene_content guid="SY"><objects/></scene_content>
<scene_content guid="SH"><objects/></scene_content>
<scene_content guid="SB"><objects/></scene_content></quest_data>)";

void CheckTables(const game::CNavigationArrows& arrows)
{
    game::fuzz::Check(arrows.GetSceneEntryCount() >= 0 &&
                      arrows.GetSceneEntryCount() <= game::CNavigationArrows::kMaxSceneEntries);
    for (int32_t s = 0; s < arrows.GetSceneEntryCount(); ++s)
    {
        const game::CNavigationArrows::SSceneEntry& entry = arrows.GetSceneEntry(s);
        game::fuzz::Check(entry.arrowCount >= 0 && entry.arrowCount <= game::CNavigationArrows::kMaxArrows);
        for (int32_t a = 0; a < entry.arrowCount; ++a)
            game::fuzz::Check(entry.arrows[size_t(a)].type >= 0 &&
                              entry.arrows[size_t(a)].type < game::CNavigationArrows::kTypeCount);
    }
    game::fuzz::Check(arrows.GetCurrentArrowCount() >= 0 &&
                      arrows.GetCurrentArrowCount() <= game::CNavigationArrows::kMaxArrows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static game::fuzz::CQuestWorld world(kQuestXml, sizeof(kQuestXml) - 1);
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/navigation_arrows.xml", data, size);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
    game::fuzz::Check(quest != nullptr);
    {
        game::CNavigationArrows arrows;
        arrows.Resize(1920, 1080, 1.0f);
        arrows.LoadLevel(*quest);
        CheckTables(arrows);
        // A second level of the same file, as a level change reads it.
        arrows.LoadFromXML(mw::core::CFixedString88("Q2"));
        CheckTables(arrows);
        qe::CSceneView view;
        view.SetViewSize(1920, 1080);
        for (const char* id : {"yard", "box", "hall"})
        {
            qe::CScene* scene = quest->FindScene(mw::core::CFixedString88(id));
            game::fuzz::Check(scene != nullptr);
            view.SetScene(scene);
            arrows.SetScene(view);
            CheckTables(arrows);
            for (const char* target : {"yard", "hall", "box"})
            {
                qe::CScene* other = quest->FindScene(mw::core::CFixedString88(target));
                mw::core::CPointF point;
                const bool found = arrows.GetArrowPoint(*other, point);
                const mw::core::CPointF tip = arrows.GetArrowPoint(other->GetId());
                game::fuzz::Check(found || (tip.x == -1.0f && tip.y == -1.0f));
                (void)arrows.IsMomental(*other);
                const int delay = arrows.PlayZoomInto(*other);
                game::fuzz::Check(delay == -1 || delay == game::CNavigationArrows::kZoomDelayMs);
            }
            arrows.Refresh();
            for (int i = 0; i < 5; ++i)
                arrows.Update(100);
        }
    }
    quest.reset();
    std::filesystem::current_path(previous);
    return 0;
}
