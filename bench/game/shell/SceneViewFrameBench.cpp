// One game frame of the scene views on the demo's data at 1080p: the
// manager's update and its drawing of the demo's Level1 start scene with
// its lantern niche open over it (the most objects shown at once), from the
// beginning of the frame to its presentation through the real device. The
// HUD and the other members of the game window are their empty forms, so
// this is the scene views' share of a frame. "draws" counts the GL draw
// calls of a frame.

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "bench/support/HiddenDevice.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameEvent.h"
#include "game/shell/SceneViewHost.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/DialogueManager.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/SceneMusicManager.h"
#include "game/story/Tutorial.h"
#include "graphics/D3DDevice.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"

namespace
{

using mw::core::CFixedString88;

// A game window whose members do nothing.
class CQuietHost : public game::CSceneViewHost
{
public:
    bool IsBusy() const override { return false; }
    void OnSceneChanged() override {}
    void OnSceneClosed(qe::CScene&) override {}
    game::CGameEvent& GetSharedEvent() override { return m_Event; }
    game::CActiveAreaHighlight& GetActiveAreaHighlight() override { return m_Highlight; }
    game::CBackgroundSounds& GetBackgroundSounds() override { return m_Sounds; }
    game::CProgressSystem& GetProgressSystem() override { return m_Brewing; }
    game::CMinigamesManager& GetMinigamesManager() override { return m_Minigames; }
    game::CSceneMusicManager& GetSceneMusicManager() override { return m_Music; }
    game::CDialogueManager& GetDialogueManager() override { return m_Dialogues; }
    game::CTutorial& GetTutorial() override { return m_Tutorial; }
    game::CSceneEffectManager& GetSceneEffectManager() override { return m_Effects; }
    game::CHud& GetHud() override { return m_Hud; }

private:
    game::CGameEvent m_Event;
    game::CActiveAreaHighlight m_Highlight;
    game::CBackgroundSounds m_Sounds;
    game::CProgressSystem m_Brewing;
    game::CMinigamesManager m_Minigames;
    game::CSceneMusicManager m_Music;
    game::CDialogueManager m_Dialogues;
    game::CTutorial m_Tutorial;
    game::CSceneEffectManager m_Effects;
    game::CHud m_Hud;
};

void FrameWithMiniscene(benchmark::State& state)
{
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::bench::CHiddenDevice device("views", 1920, 1080);
    mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
    if (!device.ready || !surfaces.Load())
    {
        state.SkipWithError("no device or no demo data");
        return;
    }
    mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    mw::misc::anim::CParticleLibrary::GetInstance().Load();
    mw::misc::anim::CClipLibrary::GetInstance().Load();
    qe::CQuestDatabase database;
    database.Load();
    std::unique_ptr<qe::CQuest> level = database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    if (!level || !level->GetPlaceholderScene())
    {
        state.SkipWithError("the demo's Level1 did not load");
        return;
    }
    mw::graphics::CRenderer& renderer = device.renderer;
    {
        CQuietHost host;
        game::CSceneViewManager views;
        views.SetGameWindow(&host);
        views.SetQuest(level.get());
        views.Layout(1920, 1080, 1.0f);
        views.OpenScene(*level->GetPlaceholderScene(), false);
        views.OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
        // A first frame loads the textures.
        renderer.BeginFrame();
        views.Render(renderer);
        renderer.EndFrame();
        const auto draws = [] {
            return mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
        };
        const uint64_t drawsBefore = draws();
        int frames = 0;
        for (auto _ : state)
        {
            ++frames;
            views.Update(16);
            renderer.BeginFrame();
            views.Render(renderer);
            renderer.EndFrame();
        }
        state.counters["draws"] = frames ? double(draws() - drawsBefore) / frames : 0.0;
        views.CloseAllMiniscenes();
    }
}
BENCHMARK(FrameWithMiniscene)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
