// The compilation of "properties/quest.xml": whatever the document, the
// compiler's image passes the cache's checks, and its quests build and run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Settings.h"
#include "fuzz/qe/QuestFuzzSupport.h"
#include "qe/QuestCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::CSettings document;
    document.LoadXmlFromMemory(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> image = qe::CompileQuestXml(document);
    qe::CQuestDatabase database;
    if (!database.LoadImage(image.data(), image.size()))
        std::abort();
    mw::fuzz::ExerciseEveryQuest(database, data, size);
    return 0;
}
