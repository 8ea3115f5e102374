#pragma once

// A running game as far as saving goes: the demo's quests "Level1" and
// "Progress" as real sections, and stand-ins for the seven other owners at
// their real budgets. A stand-in writes a count and that many bytes and reads
// them back the same way, as the real owners' variable sections do.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/SaveFile.h"
#include "game/shell/SaveImage.h"
#include "game/shell/SaveSection.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace game::test
{

// The HUD's and brewing's budgets as their owners add them up (notepad with
// its map and tutorial pages, pot button, inventory, hint mana, hint button;
// brewing's manager, ingredient bar, recipes, flag and id).
constexpr int32_t kHudSaveSize = 33964 + 4 + 6152 + 17152 + 16;
constexpr int32_t kBrewingSaveSize = 980 + 640 + 2180 + 100;

class CFakeSection final : public CSaveSection
{
public:
    explicit CFakeSection(int32_t budget = 0) : m_Budget(budget) {}

    int32_t GetSaveSize() const override { return m_Budget; }
    void SaveState(qe::CStateWriter& writer) override
    {
        writer.WriteUInt(uint32_t(m_Bytes.size()));
        for (uint8_t b : m_Bytes)
            writer.WriteByte(b);
    }
    bool LoadState(qe::CStateReader& reader) override
    {
        ++m_Loads;
        const uint32_t count = reader.ReadUInt();
        std::vector<uint8_t> read;
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
            read.push_back(reader.ReadByte());
        if (reader.Failed() || m_Refuse)
            return false;
        m_Loaded = std::move(read);
        return true;
    }

    int32_t m_Budget;
    // Written by SaveState.
    std::vector<uint8_t> m_Bytes;
    // Read by the last LoadState that succeeded.
    std::vector<uint8_t> m_Loaded;
    int m_Loads = 0;
    bool m_Refuse = false;
};

// The demo's quest data, compiled from "data/properties/quest.xml".
inline bool LoadDemoQuests(qe::CQuestDatabase& database)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    database.Load();
    std::filesystem::current_path(previous);
    return database.GetQuestCount() > 0;
}

// What a finished load hands to the game: nothing of it before the whole file loaded.
struct SRunningGame
{
    SGuideState guide;
    std::unique_ptr<qe::CQuest> level;
    std::unique_ptr<qe::CQuest> progress;
    qe::CScene* scene = nullptr;
};

struct CSaveGameFixture
{
    CSaveGameFixture()
    {
        ready = LoadDemoQuests(database);
        level = database.CreateQuest(mw::core::CFixedString88("Level1"), nullptr, nullptr);
        progress = database.CreateQuest(mw::core::CFixedString88("Progress"), nullptr, nullptr);
        ready = ready && level && progress;
        levelSection.SetQuest(level.get());
        progressSection.SetQuest(progress.get());
        const int32_t budgets[] = {kHudSaveSize,          kMinigamesSaveSize,        kBrewingSaveSize,
                                   kSceneEffectsSaveSize, kEventListenersSaveSize,   kTutorialSaveSize,
                                   kBackgroundSoundsSaveSize};
        for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
            owners[i].m_Budget = budgets[i];
        ready = ready && image.Allocate(Sections());
    }

    SaveSections Sections()
    {
        SaveSections sections{&levelSection, &progressSection};
        for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
            sections[SaveSectionHud + i] = &owners[i];
        return sections;
    }
    CSaveFileReader::OwnerSections Owners()
    {
        CSaveFileReader::OwnerSections list{};
        for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
            list[i] = &owners[i];
        return list;
    }
    // Fills every stand-in with bytes of its own (n bytes, seeded by salt).
    void FillOwners(uint32_t salt, size_t n = 40)
    {
        for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
        {
            owners[i].m_Bytes.resize(n);
            for (size_t b = 0; b < n; ++b)
                owners[i].m_Bytes[b] = uint8_t(salt * 31 + i * 7 + b);
        }
    }
    const mw::core::CFixedString88& StartScene() const { return level->GetScene(0)->GetId(); }
    bool Serialize(const SGuideState& guide = {})
    {
        return image.Serialize(guide, level->GetId(), StartScene(), Sections());
    }
    std::vector<uint8_t> Image() const { return std::vector<uint8_t>(image.GetData(), image.GetData() + image.GetSize()); }

    // The whole load as the game runs it: layout, quests, the other owners,
    // and only then the hand-over.
    bool Load(CSaveFileReader& reader, SRunningGame& game)
    {
        if (!reader.LoadQuests(database, nullptr, nullptr) || !reader.LoadSections(Owners()))
            return false;
        game.guide = reader.GetHeader().guide;
        game.scene = reader.GetMainScene();
        game.level = reader.TakeLevelQuest();
        game.progress = reader.TakeProgressQuest();
        return true;
    }
    bool LoadFile(const std::u16string& path, SRunningGame& game)
    {
        CSaveFileReader reader;
        return reader.Open(path, Owners()) && Load(reader, game);
    }
    bool LoadMemory(const std::vector<uint8_t>& bytes, SRunningGame& game)
    {
        CSaveFileReader reader;
        return reader.OpenMemory(bytes.data(), bytes.size(), Owners()) && Load(reader, game);
    }

    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> level;
    std::unique_ptr<qe::CQuest> progress;
    CQuestSaveSection levelSection;
    CQuestSaveSection progressSection;
    std::array<CFakeSection, CSaveFileReader::kOwnerSections> owners;
    CSaveImage image;
    bool ready = false;
};

// A quest's state as it would be saved.
inline std::vector<uint8_t> QuestState(qe::CQuest& quest)
{
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    writer.Reset();
    quest.SaveState(writer);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace game::test
