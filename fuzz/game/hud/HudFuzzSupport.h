#pragma once

// What the HUD's fuzzers share: a check that ends the run, and the bytes of
// a member's saved section written at its own budget.

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "fuzz/support/DataFolder.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"

namespace game::fuzz
{

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The quest database of a fuzz target, loaded once from its quest.xml, with
// message boxes suppressed.
struct CQuestWorld
{
    CQuestWorld(const char* questXml, size_t size)
    {
        mw::core::SetMessageBoxesSuppressed(true);
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(questXml), size);
        Database.Load();
    }
    qe::CQuestDatabase Database;
};

// The member's section as SaveState writes it into a writer of its budget;
// a write past the budget ends the run.
template <class Member>
std::vector<uint8_t> SavedSection(const Member& member)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(member.GetSaveSize()));
    member.SaveState(writer);
    Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace game::fuzz
