// One frame of hint mana at its largest: 64 scene groups of a main scene and
// 32 miniscenes each (the whole saved section), every main scene's mana
// taken and counting down, while the player stands in the first group; and
// the hover test of the current group that every mouse move makes.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/HintManaHog.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// The clip and the area cover the same 50 by 50 square with its corner at (x, y). The group
// carries the plain id, which the level's group_object_id attributes refer to.
QuestObjectDesc Mana(const std::string& id, float x, float y)
{
    QuestObjectDesc clip = ClipObjectDesc("clip", id + "_clip", "mana_clip", x, y, 50, 50);
    QuestObjectDesc area = AreaDesc("area", id + "_area", {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}});
    return GroupDesc(id, id + "_group", {clip, area});
}

class CLargestLevel
{
public:
    CLargestLevel()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        QuestSceneDesc cellar = SceneOf("cellar", {Mana("mana_a", 100, 100), Mana("mana_b", 900, 500)});
        QuestSceneDesc box = SizedScene("box", 1000, 700, {0, 0, 1000, 700}, qe::SceneFlagMiniscene);
        box.Objects = {Mana("mana_c", 200, 200)};
        quest = BuildQuest(database, {cellar, box});
        // At 16 per update, a regeneration time of 1,000,000,000 takes 62.5 million updates, so
        // taken mana keeps counting down for the whole run.
        std::string xml = R"(<?xml version="1.0"?><settings speed_pixels_per_second="700"
            hint_mana_regeneration_time_easy="1000000000"/><level id="Q">)";
        std::string miniscenes;
        for (int i = 0; i < 32; ++i)
            miniscenes += R"(<miniscene scene_id="box"><place group_object_id="mana_c"/></miniscene>)";
        // Every group repeats the same two scenes, so a small quest yields 64 main scenes and 64 *
        // 32 = 2,048 miniscenes.
        for (int i = 0; i < 64; ++i)
            xml += R"(<scene_group><main_scene scene_id="cellar"><place group_object_id="mana_a"/>)"
                   R"(<place group_object_id="mana_b"/></main_scene>)" +
                   miniscenes + "</scene_group>";
        xml += "</level>";
        mw::core::CSettings document;
        document.LoadXmlFromMemory(xml.data(), xml.size());
        hog.LoadDataForLevel(document, quest.get(), quest->FindScene(CFixedString88("cellar")));
        hog.RespawnAll();
        // Taken only after the respawn, so that each main scene enters the timed loop already
        // counting down.
        for (size_t i = 0; i < hog.GetGroupCount(); ++i)
            hog.GetGroup(i).GetMainScene().Take();
        view.SetViewSize(1920, 1080);
        view.SetScene(quest->FindScene(CFixedString88("cellar")));
        hog.OnSceneOpened(view);
    }

    // Members are destroyed in reverse order: the view and the hog, which were given pointers into
    // the quest, go before it, and the quest goes before the database it was built with.
    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> quest;
    game::CHintManaHog hog;
    qe::CSceneView view;
};

void BM_HintManaFrameOf64Groups(benchmark::State& state)
{
    // Built outside the loop, so loading the level isn't timed.
    CLargestLevel level;
    for (auto _ : state)
        level.hog.Update(16);
    state.counters["groups"] = double(level.hog.GetGroupCount());
}
BENCHMARK(BM_HintManaFrameOf64Groups);

void BM_HintManaHover(benchmark::State& state)
{
    CLargestLevel level;
    bool over = false;
    for (auto _ : state)
    {
        // The call stands left of || on purpose: with over first, the short circuit would skip the
        // hover test after the first hit and time an empty loop.
        over = level.hog.OnMouseMove({120.0f, 120.0f}) || over;
        benchmark::DoNotOptimize(over);
    }
}
BENCHMARK(BM_HintManaHover);

} // namespace

BENCHMARK_MAIN();
