// The notepad of a level with a made-up "properties/tasks.xml" (the input).
// Every task id the file names is added, then completed, the task page is
// shown and left, a reminder is asked for, and the lists are saved and read
// back.
//
// Whatever the file, nothing throws, crashes or recurses without end (parents
// that lead back round are reported), the strike clips never pass their pool,
// the saved notepad keeps within its budget and reads back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/Notepad.h"
#include "qe/StateBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/tasks.xml", data, size);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    {
        std::vector<mw::core::CFixedString88> ids;
        mw::core::CSettings tasks;
        if (tasks.LoadXml("properties/tasks.xml"))
            for (const auto& child : tasks.GetChildren())
            {
                mw::core::CFixedString88 key("id");
                key.UpdateHash();
                const std::string& id = child->GetValue(key);
                if (ids.size() < 200 && id.size() < 88)
                {
                    ids.emplace_back(id.c_str());
                    ids.back().UpdateHash();
                }
            }
        mw::core::CFixedString88 note("note"), none;
        note.UpdateHash();

        game::CNotepad notepad;
        notepad.Resize(1920, 1080, 1.0f);
        notepad.AddNote(note, none);
        for (const auto& id : ids)
            notepad.AddTask(id, false, -1);
        game::fuzz::Check(notepad.GetUsedStrikeClips() <= game::CNotepad::kStrikeClipCount);
        game::fuzz::Check(notepad.GetOwnSaveLength() <= game::CNotepad::kOwnSaveLimit);
        for (const auto& id : ids)
            notepad.CompleteTask(id, false);
        notepad.UpdateMotivation(1 << 30);
        notepad.Open(game::CNotepad::PageTasks);
        notepad.Update(20);
        notepad.Close();

        const std::vector<uint8_t> saved = game::fuzz::SavedSection(notepad);
        game::CNotepad loaded;
        qe::CStateReader reader(saved.data(), saved.size());
        game::fuzz::Check(loaded.LoadState(reader));
        game::fuzz::Check(game::fuzz::SavedSection(loaded) == saved);
    }
    std::filesystem::current_path(previous);
    return 0;
}
