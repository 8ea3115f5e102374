// The minigames' section of a saved game, read back as the game reads it
// after the quest was restored: a fixed level makes three minigames of two
// kinds (one keeps a short list of numbers, one keeps nothing) through the
// game's routing, and the input is the section's bytes.
//
// Whatever the bytes, the load never reads past them and a refused section
// is no crash; an accepted one holds only states the minigames accept, and
// saving again stays within the budget and reads back to the same states.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/support/CustomBlockHost.h"
#include "fuzz/support/DataFolder.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptDatabase.h"

namespace
{

const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q"><scene id="s_a" guid="SA" flags="1" size="1000 1000"/></quest></Structure>
<scene_content guid="SA"><objects/><scripts>
  <minigame_block guid="M1" minigame="fuzz_list"/>
  <minigame_block guid="M2" minigame="fuzz_plain"/>
  <minigame_block guid="M3" minigame="fuzz_list"/>
</scripts></scene_content></quest_data>)";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Keeps up to eight numbers of 0 to 99 behind their count.
class CListGame : public game::CMinigame
{
public:
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView&) override {}
    void Detach() override {}
    void Update(int32_t) override {}
    void Render(mw::graphics::CRenderer&) override {}
    bool OnMouseClick(mw::core::CPointF) override { return false; }
    bool OnMouseMove(mw::core::CPointF) override { return false; }
    void Resize(int32_t, int32_t, float) override {}
    void SaveState(qe::CStateWriter& writer) override
    {
        writer.WriteInt(int32_t(Values.size()));
        for (int32_t value : Values)
            writer.WriteInt(value);
    }
    bool LoadState(qe::CStateReader& reader) override
    {
        const int32_t count = reader.ReadInt();
        if (reader.Failed() || count < 0 || count > 8)
            return false;
        Values.clear();
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t value = reader.ReadInt();
            if (reader.Failed() || value < 0 || value > 99)
                return false;
            Values.push_back(value);
        }
        return true;
    }

    std::vector<int32_t> Values{1, 2, 3};

protected:
    void LoadSettings() override {}
};

class CPlainGame : public CListGame
{
public:
    void SaveState(qe::CStateWriter&) override {}
    bool LoadState(qe::CStateReader&) override { return true; }
};

using CHost = mw::fuzz::CCustomBlockHost;

struct CWorld
{
    CWorld()
    {
        game::RegisterCustomBlocks();
        auto& factory = qe::CMinigameFactory::GetInstance();
        factory.Register("fuzz_list", [](const mw::core::CFixedString&) { return std::make_unique<CListGame>(); });
        factory.Register("fuzz_plain", [](const mw::core::CFixedString&) { return std::make_unique<CPlainGame>(); });
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
    }
    qe::CQuestDatabase Database;
};

// A host with the level's three minigames.
struct CLevel
{
    explicit CLevel(CWorld& world) : host(std::make_unique<CHost>())
    {
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&game::OnCustomBlockCreated,
                                                               static_cast<game::CCustomBlockHost*>(host.get()));
        quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        Check(quest != nullptr);
        quest->StartScripts();
        Check(host->Minigames.GetMinigameCount() == 3);
    }
    ~CLevel()
    {
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        host.reset();
        quest.reset();
    }
    const std::vector<int32_t>& Values(size_t index) const
    {
        return static_cast<CListGame&>(host->Minigames.GetMinigame(index)).Values;
    }

    std::unique_ptr<CHost> host;
    std::unique_ptr<qe::CQuest> quest;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    CLevel level(world);
    game::CMinigamesManager& minigames = level.host->Minigames;
    qe::CStateReader reader(data, size);
    const bool loaded = minigames.LoadState(reader);
    Check(reader.GetPosition() <= size);
    if (!loaded)
        return 0;
    for (size_t i = 0; i < 3; ++i)
        for (int32_t value : level.Values(i))
            Check(value >= 0 && value <= 99);

    qe::CStateWriter writer;
    writer.Allocate(size_t(minigames.GetMaxSaveSize()));
    minigames.SaveState(writer);
    Check(!writer.Failed());
    CLevel again(world);
    qe::CStateReader back(writer.GetData(), writer.GetLength());
    Check(again.host->Minigames.LoadState(back));
    Check(back.GetRemaining() == 0);
    for (size_t i = 0; i < 3; ++i)
        if (i != 1)
            Check(again.Values(i) == level.Values(i));
    return 0;
}
