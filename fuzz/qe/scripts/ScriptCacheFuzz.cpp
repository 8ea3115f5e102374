// The script cache reader: the bytes as "properties/quest_script.bindump".
// The database must take exactly the bytes that the checks accept; an image
// it takes is walked record by record, every tree built and run to its end,
// and every quest record found by its id.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/anim/AnimFuzzSupport.h"
#include "fuzz/qe/scripts/ScriptFuzzSupport.h"
#include "qe/scripts/ScriptDatabase.h"
#include "qe/scripts/ScriptValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qe::scripts::CScriptDatabase& database = qe::scripts::CScriptDatabase::GetInstance();
    // The database takes the file exactly when the checks accept its bytes, and then takes them unchanged.
    std::vector<uint32_t> aligned((size + 3) / 4 + 1);
    std::memcpy(aligned.data(), data, size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(aligned.data());
    const bool valid = qe::scripts::ValidateScriptImage(bytes, size, nullptr);
    {
        mw::fuzz::CDataFolder folder("properties/quest_script.bindump", data, size);
        if (database.Load() != valid || (database.GetImage() != nullptr) != valid)
            std::abort();
    }
    if (valid && (database.GetSize() != size || std::memcmp(database.GetImage(), data, size) != 0))
        std::abort();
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
