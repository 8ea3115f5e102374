// The event listeners' section of a saved game, read back as the game reads
// it after the quests were restored: a fixed level makes four listeners
// (three with a unique id) through the game's routing, and the input is the
// section's bytes.
//
// Whatever the bytes, a refused section leaves every listener untriggered;
// an accepted one triggers only listeners with a unique id, and saving the
// list again stays within the section's budget and reads back to the same
// listener states.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/support/CustomBlockHost.h"
#include "fuzz/support/DataFolder.h"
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
  <minigame_block guid="L1" minigame="event_listener"><arguments>
    <argument key="event" value="NotebookClose"/><argument key="unique_id" value="door"/></arguments></minigame_block>
  <minigame_block guid="L2" minigame="event_listener"><arguments>
    <argument key="event" value="NotebookClose"/></arguments></minigame_block>
  <minigame_block guid="L3" minigame="event_listener"><arguments>
    <argument key="event" value="TakeHintMana"/><argument key="unique_id" value="chest"/></arguments></minigame_block>
  <minigame_block guid="L4" minigame="event_listener"><arguments>
    <argument key="unique_id" value=""/></arguments></minigame_block>
</scripts></scene_content></quest_data>)";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

using CHost = mw::fuzz::CCustomBlockHost;

struct CWorld
{
    CWorld()
    {
        game::RegisterCustomBlocks();
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
    }
    qe::CQuestDatabase Database;
};

std::vector<uint8_t> Save(const game::CEventListenerList& list)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(list.GetSaveSize()));
    list.Save(writer);
    Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    auto host = std::make_unique<CHost>();
    auto& factory = qe::CMinigameFactory::GetInstance();
    factory.SetCreatedCallback(&game::OnCustomBlockCreated, static_cast<game::CCustomBlockHost*>(host.get()));
    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
    Check(quest != nullptr);
    quest->StartScripts();
    game::CEventListenerList& list = host->Listeners;
    Check(list.GetCount() == 4);

    qe::CStateReader reader(data, size);
    const bool loaded = list.Load(reader);
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        const game::CEventListener& listener = list.GetListener(i);
        Check(!listener.IsTriggered() || (loaded && listener.HasUniqueId()));
    }
    if (loaded)
    {
        const std::vector<uint8_t> saved = Save(list);
        Check(saved.size() <= size_t(list.GetSaveSize()));
        auto again = std::make_unique<CHost>();
        factory.SetCreatedCallback(&game::OnCustomBlockCreated, static_cast<game::CCustomBlockHost*>(again.get()));
        std::unique_ptr<qe::CQuest> second = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        second->StartScripts();
        qe::CStateReader back(saved.data(), saved.size());
        Check(again->Listeners.Load(back));
        for (size_t i = 0; i < list.GetCount(); ++i)
            Check(again->Listeners.GetListener(i).IsTriggered() == list.GetListener(i).IsTriggered());
        again.reset();
        second.reset();
    }
    factory.SetCreatedCallback(nullptr, nullptr);
    host.reset();
    return 0;
}
