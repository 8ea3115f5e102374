// A made-up saved game and checksum file loaded by a game window with the
// demo's quests, as a start of the game restores the profile's save. The
// input is the checksum file's text up to the first line feed, then the
// saved file (an input without a line feed in its first 16 bytes is a save
// without a checksum file). Whatever the bytes, the load never reads outside
// the file and releases it; a refused file leaves the window without a level
// and with its own guide fields; a file that loads shows its main scene and
// takes its guide fields, and the game saves again at the level's full size.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "fuzz/game/shell/ShellFuzzSupport.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveImage.h"
#include "game/shell/ScriptCommands.h"
#include "gui/CountedRef.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptDatabase.h"
#include "sound/AudioManager.h"

namespace
{

// The demo's data and a profile whose save file the inputs become.
struct SWorld
{
    SWorld()
    {
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        // The game's own keywords, as its start-up registers them.
        game::RegisterScriptCommands();
        folder = game::fuzz::MakeFolder("fuzz-game-save-load");
        game::CProfileManager::CreateInstance(mw::core::Utf8ToWide(folder.string()));
        game::CProfileManager& profiles = *game::CProfileManager::GetInstance();
        game::CProfile* profile = profiles.GetProfileCount() > 0 ? profiles.GetProfile(0) : nullptr;
        if (!profile)
            profile = profiles.CreateProfile(mw::core::CFixedStringW<16>(u"Fuzz"));
        profiles.SetCurrentProfile(profile);
        char16_t buffer[game::CProfileManager::kCheckPathCapacity];
        if (!profile || database.GetQuestCount() == 0 ||
            !profiles.GetSaveFilePath(profile, buffer, game::CProfileManager::kCheckPathCapacity, false))
            std::abort();
        save = std::filesystem::path(mw::core::WideToUtf8(buffer));
    }

    qe::CQuestDatabase database;
    std::filesystem::path folder;
    std::filesystem::path save;
};

SWorld& World()
{
    static SWorld* world = new SWorld();
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SWorld& world = World();
    const std::filesystem::path crc = world.save.string() + ".crc";
    size_t split = 0;
    while (split < size && split < 16 && data[split] != '\n')
        ++split;
    std::filesystem::remove(crc);
    std::filesystem::remove(world.save.string() + ".crc.new");
    if (split < size && data[split] == '\n')
    {
        game::fuzz::WriteInput(crc, data, split);
        data += split + 1;
        size -= split + 1;
    }
    if (!game::fuzz::WriteInput(world.save, data, size))
        return 0;

    mw::misc::CCountedRef<game::CGameWindow> window(new game::CGameWindow(
        false, mw::core::CTimeManager::GetInstance(), mw::sound::CAudioManager::GetInstance(), world.database));
    const bool loaded = window->LoadSaveFile();
    if (mw::core::CountMappedFiles() != 0)
        __builtin_trap(); // the file is released on every path
    if (!loaded)
    {
        if (window->GetLevelQuest() || window->GetProgressQuest() || window->GetCurrentQuest() ||
            window->GetGuideChapters() != 1 || window->GetGuidePage() != game::SSaveHeader::kNoGuidePage)
            __builtin_trap(); // nothing of a refused file reaches the game
        return 0;
    }
    game::SSaveHeader header;
    if (!game::ReadSaveHeader(data, size, header))
        __builtin_trap();
    qe::CScene* main = window->GetSceneViewManager().GetMainView().GetScene();
    if (!window->GetLevelQuest() || !window->GetProgressQuest() || !main || !main->GetId().Equals(header.sceneId) ||
        !window->GetLevelQuest()->GetId().Equals(header.levelId) ||
        window->GetGuideChapters() != header.guide.unlockedChapters || window->GetGuidePage() != header.guide.page)
        __builtin_trap();
    // The restored game makes an image of the level's full size again.
    if (window->GetSaveSize() != int32_t(size))
        __builtin_trap();
    window->Serialize();
    if (window->IsImageReady() && window->GetSaveImage().GetSize() != size)
        __builtin_trap();
    return 0;
}
