// A made-up saved game loaded against the demo's quests. The input is the
// checksum file's text up to the first line feed, then the saved file (an
// input without a line feed in its first 16 bytes is a save without a
// checksum file). Whatever the bytes, the checks and the load never read
// outside the file and release it; a file that loads is one whose header
// adds up, whose quests save again at their sizes, and whose image made
// again from what it restored loads again.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "fuzz/game/shell/ShellFuzzSupport.h"
#include "tests/game/shell/SaveFixtures.h"

namespace
{

using namespace game;
using namespace game::test;

CSaveGameFixture& Game()
{
    static CSaveGameFixture game;
    if (!game.ready)
        std::abort();
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = game::fuzz::MakeFolder("fuzz-save-file");
    static const std::filesystem::path save = folder / "abcd1234.save";
    CSaveGameFixture& game = Game();

    size_t split = 0;
    while (split < size && split < 16 && data[split] != '\n')
        ++split;
    std::filesystem::remove(folder / "abcd1234.save.crc");
    std::filesystem::remove(folder / "abcd1234.save.crc.new");
    if (split < size && data[split] == '\n')
    {
        game::fuzz::WriteInput(folder / "abcd1234.save.crc", data, split);
        data += split + 1;
        size -= split + 1;
    }
    if (!game::fuzz::WriteInput(save, data, size))
        return 0;
    const std::u16string path = mw::core::Utf8ToWide(save.string());
    IsSavePairWhole(path);

    SRunningGame running;
    const bool loaded = game.LoadFile(path, running);
    if (mw::core::CountMappedFiles() != 0)
        __builtin_trap(); // the file is released on every path
    if (!loaded)
    {
        if (running.level || running.progress || running.scene)
            __builtin_trap(); // nothing of a refused file is handed over
        return 0;
    }
    CSaveFileReader header;
    if (!header.OpenMemory(data, size, game.Owners()) || GetFullSaveSize(header.GetHeader().budgets) != int64_t(size))
        __builtin_trap();
    if (QuestState(*running.level).size() != running.level->GetStateSize() ||
        QuestState(*running.progress).size() != running.progress->GetStateSize())
        __builtin_trap();

    // The restored game saved again loads again, to the same quest states.
    CQuestSaveSection level(running.level.get());
    CQuestSaveSection progress(running.progress.get());
    SaveSections sections = game.Sections();
    sections[SaveSectionLevelQuest] = &level;
    sections[SaveSectionProgressQuest] = &progress;
    for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
        game.owners[i].m_Bytes = game.owners[i].m_Loaded;
    CSaveImage image;
    if (!image.Allocate(sections) ||
        !image.Serialize(running.guide, running.level->GetId(), running.scene->GetId(), sections))
        __builtin_trap();
    const std::vector<uint8_t> again(image.GetData(), image.GetData() + image.GetSize());
    SRunningGame reloaded;
    if (!game.LoadMemory(again, reloaded) || QuestState(*reloaded.level) != QuestState(*running.level) ||
        QuestState(*reloaded.progress) != QuestState(*running.progress))
        __builtin_trap();
    return 0;
}
