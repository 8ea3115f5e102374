// A level entered with a made-up "properties/background_sounds.xml": the
// input is the file, then optionally a NUL byte and a saved background-sound
// section, which is restored before the level loads. The sounds then follow
// scene changes, a miniscene, the brewing factor, the script switches and a
// cut scene over many frames, and are saved.
//
// Whatever the bytes, nothing throws or crashes, at most 255 entries are
// kept, the saved section fits its budget and reads back.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/shell/BackgroundSounds.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"

namespace
{

// A level of two main scenes and a miniscene, and the brewing level.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure>
<quest id="Level1">
  <scene id="s_yard" guid="SY" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="s_hall" guid="SH" flags="0" size="1920 1080" work_area="0 0 1920 1080"/>
  <scene id="ms_box" guid="SB" flags="2" size="1000 700" work_area="0 0 1000 700"/>
</quest>
<quest id="Progress">
  <scene id="s_brew" guid="SP" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
</quest></Structure>
<scene_content guid="SY"><objects/></scene_content>
<scene_content guid="SH"><objects/></scene_content>
<scene_content guid="SB"><objects/></scene_content>
<scene_content guid="SP"><objects/></scene_content></quest_data>)";

struct CWorld
{
    CWorld() : Audio(false)
    {
        mw::core::SetMessageBoxesSuppressed(true);
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
    }
    qe::CQuestDatabase Database;
    // No output and no sound types: every start answers no handle.
    mw::sound::CAudioManager Audio;
};

std::vector<uint8_t> Saved(game::CBackgroundSounds& sounds)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(sounds.GetSaveSize()));
    sounds.Save(writer);
    game::fuzz::Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t fileSize = split ? size_t(split - data) : size;
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/background_sounds.xml", data, fileSize);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    std::unique_ptr<qe::CQuest> level =
        world.Database.CreateQuest(mw::core::CFixedString88("Level1"), nullptr, nullptr);
    std::unique_ptr<qe::CQuest> progress =
        world.Database.CreateQuest(mw::core::CFixedString88("Progress"), nullptr, nullptr);
    game::fuzz::Check(level && progress);
    qe::CScene* yard = level->FindScene(mw::core::CFixedString88("s_yard"));
    qe::CScene* hall = level->FindScene(mw::core::CFixedString88("s_hall"));
    qe::CScene* box = level->FindScene(mw::core::CFixedString88("ms_box"));
    game::fuzz::Check(yard && hall && box);
    {
        game::CBackgroundSounds sounds(&world.Audio);
        if (split)
        {
            qe::CStateReader reader(split + 1, size - fileSize - 1);
            sounds.Load(reader);
        }
        sounds.LoadLevel("properties/background_sounds.xml", *level, progress.get(), *yard);
        game::fuzz::Check(sounds.GetEntries().size() <= game::CBackgroundSounds::kMaxEntries);
        for (int frame = 0; frame < 40; ++frame)
        {
            switch (frame % 8)
            {
            case 1: sounds.SetMiniscene(*box); break;
            case 2: sounds.SetVolumeFactor(0.3f); break;
            case 3: sounds.ClearMiniscene(); break;
            case 4: sounds.SetScene(*hall); break;
            case 5: sounds.Refresh(true); break;
            case 6: sounds.Refresh(false); break;
            case 7:
                sounds.SetScene(*yard);
                sounds.SetVolumeFactor(1.0f);
                break;
            default: break;
            }
            if (!sounds.GetEntries().empty())
            {
                const mw::core::CFixedString88 id = sounds.GetEntries()[size_t(frame) % sounds.GetEntries().size()].id;
                if (frame % 3 == 0)
                    sounds.Disable(id);
                else
                    sounds.Enable(id);
            }
            sounds.Update(frame % 5 == 0 ? 2500 : 20);
        }
        const std::vector<uint8_t> saved = Saved(sounds);
        qe::CStateReader back(saved.data(), saved.size());
        game::fuzz::Check(sounds.Load(back));
        sounds.LoadLevel("properties/background_sounds.xml", *level, progress.get(), *yard);
        // Two entries of one id share the first one's state, so only the size must agree.
        game::fuzz::Check(Saved(sounds).size() == saved.size());
    }
    std::filesystem::current_path(previous);
    return 0;
}
