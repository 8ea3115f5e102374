// A level's map page and the notepad's hints built from made-up property
// files: the input is "properties/map_settings.xml", a NUL byte,
// "properties/tutorial_messages.xml", a NUL byte, then saved bytes that the
// map page and the hints load in turn. The map binds the quest's scenes,
// marks visits, refreshes, takes moves and clicks, and saves.
//
// Whatever the files and bytes, nothing throws or crashes, the map keeps at
// most 64 places of at most 32 scenes each, its progress stays within its
// maximum, and both saved states keep their sizes and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/Map.h"
#include "game/hud/NotepadTutorialPages.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace
{

// A main scene, a second one and a miniscene, as the seeds' places name them.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q">
  <scene id="hall" guid="SH" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="yard" guid="SY" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="box" guid="SB" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest></Structure>
<scene_content guid="SH"><objects/></scene_content>
<scene_content guid="SY"><objects/></scene_content>
<scene_content guid="SB"><objects/></scene_content></quest_data>)";

struct CWorld
{
    CWorld()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
    }
    qe::CQuestDatabase Database;
};

// The next part of the input up to a NUL byte (or its end).
std::vector<uint8_t> TakePart(const uint8_t*& data, size_t& size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t length = split ? size_t(split - data) : size;
    std::vector<uint8_t> part(data, data + length);
    const size_t used = split ? length + 1 : length;
    data += used;
    size -= used;
    return part;
}

template <class Member>
std::vector<uint8_t> Saved(const Member& member, size_t capacity)
{
    qe::CStateWriter writer;
    writer.Allocate(capacity);
    member.SaveState(writer);
    game::fuzz::Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    const std::vector<uint8_t> settings = TakePart(data, size);
    const std::vector<uint8_t> messages = TakePart(data, size);
    const std::vector<uint8_t> state(data, data + size);
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/map_settings.xml", settings.data(), settings.size());
    mw::fuzz::WriteFuzzFile(root / "properties/tutorial_messages.xml", messages.data(), messages.size());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
    game::fuzz::Check(quest != nullptr);
    for (const bool bonus : {false, true})
    {
        game::CMap map(bonus);
        game::fuzz::Check(map.GetLocationCount() <= size_t(game::CMap::kMaxLocations));
        for (size_t i = 0; i < map.GetLocationCount(); ++i)
            game::fuzz::Check(map.GetLocation(i).memberIds.size() <= size_t(game::CMap::kMaxMembers));
        map.Resize(1920, 1080, 1.0f);
        map.SetLevel(*quest, nullptr, nullptr);
        for (const char* id : {"hall", "box"})
            if (qe::CScene* scene = quest->FindScene(mw::core::CFixedString88(id)))
                map.MarkSceneVisited(*scene);
        map.SetProgressMax(int32_t(settings.size() % 7), true);
        map.AddProgress(int32_t(settings.size()));
        game::fuzz::Check(map.GetProgress() <= map.GetProgressMax());
        map.RevealAllScenes();
        map.Refresh();
        map.Open();
        for (size_t i = 0; i < map.GetLocationCount() && i < 4; ++i)
        {
            const mw::core::CPointF at{float(map.GetLocation(i).posX), float(map.GetLocation(i).posY)};
            map.OnMouseMove(at);
            map.OnClick(at);
            map.Update(250);
        }
        const std::vector<uint8_t> saved = Saved(map, size_t(map.GetSaveSize()));
        game::fuzz::Check(saved.size() == size_t(game::CMap::kSaveSize));
        qe::CStateReader outside(state.data(), state.size());
        if (map.LoadState(outside))
        {
            game::fuzz::Check(map.GetProgress() >= 0 && map.GetProgress() <= map.GetProgressMax());
            const std::vector<uint8_t> again = Saved(map, size_t(map.GetSaveSize()));
            game::CMap copy(bonus);
            qe::CStateReader back(again.data(), again.size());
            game::fuzz::Check(copy.LoadState(back));
            game::fuzz::Check(Saved(copy, size_t(copy.GetSaveSize())) == again);
        }
    }

    game::CNotepadTutorialPages pages;
    pages.Resize(1920, 1080, 1.0f);
    for (int32_t kind = 0; kind < game::CNotepadTutorialPages::kPageCount; ++kind)
        pages.ShowPage(kind, kind != 1);
    for (int i = 0; i < 60; ++i)
    {
        pages.Update(250);
        pages.OnMouseMove({float(i * 31 % 1920), float(i * 17 % 1080)});
    }
    pages.Complete(0);
    const size_t written = size_t(game::CNotepadTutorialPages::kWrittenSize);
    const std::vector<uint8_t> saved = Saved(pages, written);
    game::fuzz::Check(saved.size() == written);
    const size_t skip = state.size() > size_t(game::CMap::kSaveSize) ? size_t(game::CMap::kSaveSize) : 0;
    qe::CStateReader outside(state.data() + skip, state.size() - skip);
    if (pages.LoadState(outside))
    {
        game::fuzz::Check(pages.GetCurrentPage() >= 0 &&
                          pages.GetCurrentPage() <= game::CNotepadTutorialPages::kNoPage);
        game::fuzz::Check(Saved(pages, written).size() == written);
    }
    quest.reset();
    std::filesystem::current_path(previous);
    return 0;
}
