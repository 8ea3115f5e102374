// The script compiler: the bytes as a "properties/quest.xml" document. What
// it compiles, from any document, must be an image the cache checks accept;
// that image is then walked record by record and its trees are run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Settings.h"
#include "fuzz/qe/scripts/ScriptFuzzSupport.h"
#include "qe/scripts/ScriptCompiler.h"
#include "qe/scripts/ScriptValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::CSettings document;
    document.LoadXmlFromMemory(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> image = qe::scripts::CompileScriptImage(document);
    const char* reason = nullptr;
    if (!qe::scripts::ValidateScriptImage(image.data(), image.size(), &reason))
        std::abort();
    mw::fuzz::WalkImage(image.data(), image.size());
    return 0;
}
