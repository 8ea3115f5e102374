// The script cache reader: the bytes as "properties/quest_script.bindump".
// An image the database accepts is walked record by record, every tree built
// and run to its end, and every quest record found by its id.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/anim/AnimFuzzSupport.h"
#include "fuzz/qe/scripts/ScriptFuzzSupport.h"
#include "qe/scripts/ScriptDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qe::scripts::CScriptDatabase& database = qe::scripts::CScriptDatabase::GetInstance();
    {
        mw::fuzz::CDataFolder folder("properties/quest_script.bindump", data, size);
        if (database.Load() != (database.GetImage() != nullptr))
            std::abort();
    }
    if (database.GetImage())
    {
        mw::fuzz::WalkImage(database.GetImage(), database.GetSize());
        const uint8_t* end = database.GetImage() + database.GetSize();
        for (const uint8_t* at = database.GetImage() + 4; at < end;)
        {
            const qe::scripts::CQuestRecord quest(at);
            // Equal ids find the first record of the id, never a later one.
            const uint8_t* found = database.FindQuestRecord(quest.GetId());
            if (!found || found > at)
                std::abort();
            at = quest.GetNext().GetData();
        }
    }
    database.Clear();
    return 0;
}
