// The whole game world made ready: from the quest cache against compiled
// from the same quest.xml, for a generated world of 300 scenes and 21,000
// objects (areas of 6 corners, pictures with hints, groups of a picture and
// an area, and a clip and a video in every scene). Ready means the database loaded
// and every quest built with its scenes and objects.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "tests/anim/SurfaceFixtures.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;

// Six quests of fifty scenes make the 300 scenes of the world. At 70 objects a scene, a change to
// either number moves the quoted 21,000 with it.
constexpr int kQuests = 6;
constexpr int kScenesPerQuest = 50;

// Every kind, position and text comes from the loop counters alone, so each call returns the same
// world and one run can be compared with the next.
std::vector<QuestDesc> ManyScenes()
{
    std::vector<QuestDesc> quests;
    for (int q = 0; q < kQuests; ++q)
    {
        QuestDesc quest{"quest_" + std::to_string(q), {}};
        for (int s = 0; s < kScenesPerQuest; ++s)
        {
            const std::string scene = std::to_string(q) + "_" + std::to_string(s);
            // Scene 0 of a quest gets 1 in the third field, scenes 5, 10 and on to 45 get 2, and
            // the other forty get 0. The last field is true for the seven scenes 3, 10, 17 and on
            // to 45.
            QuestSceneDesc desc{"scene_" + scene, "S" + scene, s == 0 ? 1u : (s % 5 == 0 ? 2u : 0u), 1920, 1080,
                                {240, 0, 1440, 1080}, {}, s % 7 == 3};
            // 62 top-level records of 70 objects each scene: 21,000 in all.
            for (int o = 0; o < 60; ++o)
            {
                // Quest, scene and record number are all in the id: record 7 of scene 3 in quest 0
                // is o0_3_7. The letter put before it keeps the guids of a group, its picture and
                // its zone apart, though the ids pic and zone repeat in every group.
                const std::string id = "o" + scene + "_" + std::to_string(o);
                const float x = float(o * 29 % 1900), y = float(o * 17 % 1060);
                // The test for three comes first, so records 21 and 51 become areas and only 1,
                // 11, 31 and 41 become groups. That gives 20 areas, 4 groups and 36 pictures; the
                // groups' 8 members bring the 60 records to 68 objects, and the clip and the video
                // to 70.
                if (o % 3 == 0)
                    desc.Objects.push_back(AreaDesc(id, "A" + id, {{x, y}, {x + 40, y}, {x + 60, y + 20}, {x + 40, y + 40}, {x, y + 40}, {x - 20, y + 20}}));
                else if (o % 10 == 1)
                    desc.Objects.push_back(GroupDesc(id, "G" + id, {ImageDesc("pic", "P" + id, "surface_" + std::to_string(o), x, y, 64, 64),
                                                                    AreaDesc("zone", "Z" + id, {{x, y}, {x + 8, y}, {x, y + 8}})}));
                else
                {
                    QuestObjectDesc image = ImageDesc(id, "I" + id, "surface_" + std::to_string(o), x, y, 64, 64);
                    image.Hint = "$" + std::to_string(100 + o);
                    desc.Objects.push_back(image);
                }
            }
            QuestObjectDesc clip;
            clip.Kind = "clip";
            clip.Id = "clip" + scene;
            clip.Guid = "C" + scene;
            clip.Resource = "clip_missing";
            QuestObjectDesc video;
            video.Kind = "video";
            video.Id = "video" + scene;
            video.Guid = "V" + scene;
            video.Resource = "videos/missing.ogv";
            desc.Objects.push_back(clip);
            desc.Objects.push_back(video);
            quest.Scenes.push_back(desc);
        }
        quests.push_back(quest);
    }
    return quests;
}

// Both folders are written from one description, so the two ways of loading are measured on the
// same quests.
class CWorldFolders
{
public:
    CWorldFolders()
    {
        // The process id keeps two runs at the same time out of each other's folders.
        const std::filesystem::path root = std::filesystem::temp_directory_path() / ("mw-questbench-" + std::to_string(getpid()));
        m_Cache = root / "cache";
        m_Xml = root / "xml";
        const std::vector<QuestDesc> world = ManyScenes();
        const std::vector<uint8_t> image = ImageOfQuests(world);
        WriteFileBelow(m_Cache, qe::CQuestDatabase::kCachePath, std::string(image.begin(), image.end()));
        WriteFileBelow(m_Xml, qe::CQuestDatabase::kXmlPath, XmlOfQuests(world));
        for (const QuestDesc& q : world)
            m_Ids.emplace_back(q.Id.c_str());
    }
    // The parent of the cache folder is the root from the constructor, so one call removes both
    // folders.
    ~CWorldFolders() { std::filesystem::remove_all(m_Cache.parent_path()); }

    const std::filesystem::path& Cache() const { return m_Cache; }
    const std::filesystem::path& Xml() const { return m_Xml; }
    const std::vector<mw::core::CFixedString88>& Ids() const { return m_Ids; }

private:
    std::filesystem::path m_Cache, m_Xml;
    std::vector<mw::core::CFixedString88> m_Ids;
};

const CWorldFolders& Folders()
{
    // Built on the first call, which comes while the arguments of ReadyWorld or LoadDatabase are
    // evaluated, so writing the files stays outside the timed loop.
    static const CWorldFolders folders;
    return folders;
}

void ReadyWorld(benchmark::State& state, const std::filesystem::path& folder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // Load takes no path, so the working directory selects which folder is read. It belongs to the
    // whole process and is put back after the loop for the next benchmark.
    std::filesystem::current_path(folder);
    size_t objects = 0;
    for (auto _ : state)
    {
        qe::CQuestDatabase database;
        database.Load();
        // Reset in every pass, so the counter reports one world and not the sum over all
        // iterations.
        objects = 0;
        for (const auto& id : Folders().Ids())
        {
            // The quest is used unchecked, so every id in Folders must be found in the loaded
            // database. It is destroyed at the end of its turn, before the database, and that cost
            // is timed too.
            auto quest = database.CreateQuest(id, nullptr, nullptr);
            for (size_t s = 0; s < quest->GetSceneCount(); ++s)
                objects += quest->GetScene(s)->GetObjectCount();
            benchmark::DoNotOptimize(quest.get());
        }
    }
    state.counters["top_level_objects"] = double(objects);
    std::filesystem::current_path(previous);
}

void BM_WorldFromCache(benchmark::State& state)
{
    ReadyWorld(state, Folders().Cache());
}
BENCHMARK(BM_WorldFromCache)->Unit(benchmark::kMillisecond);

void BM_WorldFromXml(benchmark::State& state)
{
    ReadyWorld(state, Folders().Xml());
}
BENCHMARK(BM_WorldFromXml)->Unit(benchmark::kMillisecond);

// The database alone, without building the quests.
void LoadDatabase(benchmark::State& state, const std::filesystem::path& folder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (auto _ : state)
    {
        // A new database in each pass makes every Load start from nothing; its destruction is part
        // of the time.
        qe::CQuestDatabase database;
        database.Load();
        benchmark::DoNotOptimize(database.GetImage());
    }
    std::filesystem::current_path(previous);
}

void BM_DatabaseFromCache(benchmark::State& state)
{
    LoadDatabase(state, Folders().Cache());
}
BENCHMARK(BM_DatabaseFromCache)->Unit(benchmark::kMillisecond);

void BM_DatabaseFromXml(benchmark::State& state)
{
    LoadDatabase(state, Folders().Xml());
}
BENCHMARK(BM_DatabaseFromXml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
