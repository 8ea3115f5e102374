// The notepad's section of a saved game (the input), read into a notepad
// that holds a note, a memorial and a task of a small tasks.xml.
//
// Whatever the bytes, a refused section leaves the notepad as it was; an
// accepted one holds lists within the section's budget, its strike clips
// within their pool, and saving it again reads back to the same bytes.
// Completing its tasks ends even when their saved parents lead round.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/FixedString.h"
#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/Notepad.h"
#include "qe/StateBuffer.h"

namespace
{

const char kTasks[] = R"(<?xml version="1.0"?>
<settings wait_motivation_time="1000"/>
<task id="a" string_id="1" motiv_string1="2" motiv_sound1="v" priority="3"/>
<task id="b" string_id="3" parent="a"/>
)";

mw::core::CFixedString88 Name(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    static const std::filesystem::path root = [] {
        const std::filesystem::path folder = mw::fuzz::FreshFuzzFolder();
        mw::fuzz::WriteFuzzFile(folder / "properties/tasks.xml", reinterpret_cast<const uint8_t*>(kTasks),
                                sizeof(kTasks) - 1);
        return folder;
    }();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    {
        game::CNotepad notepad;
        notepad.AddNote(Name("note"), Name("voice"));
        notepad.AddMemorial(Name("memorial"));
        notepad.AddTask(Name("b"), false, -1);
        const std::vector<uint8_t> before = game::fuzz::SavedSection(notepad);

        qe::CStateReader reader(data, size);
        if (!notepad.LoadState(reader))
            game::fuzz::Check(game::fuzz::SavedSection(notepad) == before);
        else
        {
            game::fuzz::Check(notepad.GetOwnSaveLength() <= game::CNotepad::kOwnSaveLimit);
            game::fuzz::Check(notepad.GetUsedStrikeClips() <= game::CNotepad::kStrikeClipCount);
            const std::vector<uint8_t> saved = game::fuzz::SavedSection(notepad);
            game::CNotepad again;
            qe::CStateReader back(saved.data(), saved.size());
            game::fuzz::Check(again.LoadState(back));
            game::fuzz::Check(game::fuzz::SavedSection(again) == saved);
            for (const char* id : {"a", "b"})
                notepad.CompleteTask(Name(id), false);
            notepad.UpdateMotivation(2000);
        }
    }
    std::filesystem::current_path(previous);
    return 0;
}
