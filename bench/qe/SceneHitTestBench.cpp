// A point tested against a scene of 500 pictures with alpha masks, front to
// back, as a click or a hover does: the walk through every object under and
// over the point, each mapped into its surface and looked up in its mask.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/TexturesAlpha.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;

constexpr int kObjects = 500;
constexpr int kSurfaces = 20;

// 500 pictures of 128x128 pixels over a 1920x1080 scene, turned by various
// angles, from 20 surfaces whose masks are rings (visible between radius 20 and 60).
class CHitScene
{
public:
    CHitScene()
    {
        m_Dir = std::filesystem::temp_directory_path() / ("mw-hitbench-" + std::to_string(getpid()));
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::create_directories(m_Dir);
        std::filesystem::current_path(m_Dir);
        std::vector<SurfaceDesc> surfaces;
        std::vector<mw::gui::CTexturesAlpha::PixelSource> masks;
        for (int i = 0; i < kSurfaces; ++i)
        {
            const std::string name = "surface_" + std::to_string(i);
            surfaces.push_back({name, 128, 128, 0xFFFFFFFF});
            mw::gui::CTexturesAlpha::PixelSource mask{name, 128, 128, std::vector<uint32_t>(128 * 128)};
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                {
                    const int dx = x - 64, dy = y - 64, r2 = dx * dx + dy * dy;
                    mask.pixels[size_t(y * 128 + x)] = (r2 >= 400 && r2 <= 3600) ? 0xFF000000u : 0;
                }
            masks.push_back(mask);
        }
        DeclareSurfaces(m_Dir, surfaces);
        const std::vector<uint8_t> image = mw::gui::CTexturesAlpha::BuildImage(masks);
        mw::gui::CTexturesAlpha::GetInstance().LoadImage(image.data(), image.size());
        QuestSceneDesc scene = SceneOf("scene", {});
        for (int o = 0; o < kObjects; ++o)
        {
            QuestObjectDesc picture = ImageDesc("picture_" + std::to_string(o), "P" + std::to_string(o),
                                                "surface_" + std::to_string(o % kSurfaces), float(o * 37 % 1800 + 60),
                                                float(o * 53 % 960 + 60), 128, 128);
            picture.Angle = float(o % 4) * 0.3f;
            scene.Objects.push_back(picture);
        }
        m_Quest = BuildQuest(m_Database, {scene});
        std::filesystem::current_path(previous);
    }
    ~CHitScene() { std::filesystem::remove_all(m_Dir); }

    qe::CScene& Scene() { return *m_Quest->GetScene(0); }

private:
    std::filesystem::path m_Dir;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
};

CHitScene& HitScene()
{
    static CHitScene scene;
    return scene;
}

// A click that no object takes: every object is tested.
void BM_ClickThroughEveryObject(benchmark::State& state)
{
    qe::CScene& scene = HitScene().Scene();
    int hits = 0, point = 0;
    for (auto _ : state)
    {
        const int x = point * 97 % 1920, y = point * 61 % 1080;
        ++point;
        scene.OfferClick(x, y, [&](qe::CSceneObject&) {
            ++hits;
            return false;
        });
    }
    state.counters["hits_per_point"] = benchmark::Counter(double(hits) / double(point));
}
BENCHMARK(BM_ClickThroughEveryObject)->Unit(benchmark::kMicrosecond);

// A hover: the front-most object under the point.
void BM_HoverFrontMost(benchmark::State& state)
{
    qe::CScene& scene = HitScene().Scene();
    int point = 0;
    for (auto _ : state)
    {
        const int x = point * 97 % 1920, y = point * 61 % 1080;
        ++point;
        qe::CSceneObject* front = nullptr;
        scene.OfferClick(x, y, [&](qe::CSceneObject& object) {
            front = &object;
            return true;
        });
        benchmark::DoNotOptimize(front);
    }
}
BENCHMARK(BM_HoverFrontMost)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
