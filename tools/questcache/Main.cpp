// mwquestcache <quest.xml> <out folder>
//
// Compiles a quest description with the compilers the program uses when its
// caches are missing, and writes the two cache files the program then loads
// in their place: "<out folder>/quest.bindump" (the "QST" world image:
// quests, scenes, objects) and "<out folder>/quest_script.bindump" (the
// "QSC" script image). For the demo: mwquestcache data/properties/quest.xml
// data/properties. Each file is replaced whole or left as it was.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "qe/QuestCompiler.h"
#include "qe/QuestImage.h"
#include "qe/scripts/ScriptCompiler.h"

namespace
{

int Fail(const char* what, const std::filesystem::path& path)
{
    std::fprintf(stderr, "mwquestcache: %s %s\n", what, path.string().c_str());
    return 1;
}

int WriteCaches(const std::filesystem::path& xml, const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder))
        return Fail("no such folder:", folder);
    mw::core::CSettings document;
    if (!document.LoadXmlFromFile(xml.u16string().c_str()))
        return Fail("cannot read", xml);

    const std::vector<uint8_t> world = qe::CompileQuestXml(document);
    if (world.size() <= qe::kImageHeaderBytes)
        return Fail("holds no quests:", xml);
    const std::filesystem::path worldPath = folder / "quest.bindump";
    const std::string_view worldBytes(reinterpret_cast<const char*>(world.data()), world.size());
    if (!mw::core::ReplaceDiskFile(worldPath.u16string(), worldBytes))
        return Fail("cannot write", worldPath);
    std::printf("%s: %zu bytes\n", worldPath.string().c_str(), world.size());

    const std::filesystem::path scriptPath = folder / "quest_script.bindump";
    if (!qe::scripts::WriteScriptCache(document, scriptPath.string().c_str()))
        return Fail("cannot write", scriptPath);
    std::error_code error;
    std::printf("%s: %ju bytes\n", scriptPath.string().c_str(), uintmax_t(std::filesystem::file_size(scriptPath, error)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mwquestcache <quest.xml> <out folder>\n");
        return 2;
    }
    return WriteCaches(argv[1], argv[2]);
}
