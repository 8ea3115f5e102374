// mwquestcache <quest.xml> <out quest.bindump>
//
// Compiles a quest description with the compiler the program uses when
// "properties/quest.bindump" is missing, and writes the "QST" image that the
// program then loads as that cache file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "qe/QuestCompiler.h"
#include "qe/QuestImage.h"

namespace
{

bool WriteImage(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The world cache: quests, scenes and objects.
int WriteQuestCache(const std::filesystem::path& xml, const std::filesystem::path& out)
{
    mw::core::CSettings document;
    const std::u16string path = xml.u16string();
    if (!document.LoadXmlFromFile(path.c_str()))
    {
        std::fprintf(stderr, "mwquestcache: cannot read %s\n", xml.string().c_str());
        return 1;
    }
    const std::vector<uint8_t> image = qe::CompileQuestXml(document);
    if (image.size() <= qe::kImageHeaderBytes)
    {
        std::fprintf(stderr, "mwquestcache: %s holds no quests\n", xml.string().c_str());
        return 1;
    }
    if (!WriteImage(out, image))
    {
        std::fprintf(stderr, "mwquestcache: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", out.string().c_str(), image.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mwquestcache <quest.xml> <out quest.bindump>\n");
        return 2;
    }
    return WriteQuestCache(argv[1], argv[2]);
}
