// The quest cache: the bytes as "properties/quest.bindump". An image the
// checks accept must be safe to build every quest from and to run.

#include <cstddef>
#include <cstdint>

#include "fuzz/qe/QuestFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qe::CQuestDatabase database;
    if (database.LoadImage(data, size))
        mw::fuzz::ExerciseEveryQuest(database, data, size);
    return 0;
}
