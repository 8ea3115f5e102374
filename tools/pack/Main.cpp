// mwpack <folder> <out.pack>: packs every file below the folder, named by its
// path relative to the folder with "/" separators.

#include <cstdio>
#include <filesystem>

#include "tools/pack/PackWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mwpack <folder> <out.pack>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1], out = argv[2];
    mw::tools::CPackWriter writer;
    if (!writer.AddFolder(folder, out) || !writer.Write(out))
    {
        std::fprintf(stderr, "mwpack: %s\n", writer.GetError().c_str());
        return 1;
    }
    std::printf("mwpack: %zu files -> %s (%ju bytes)\n", writer.GetCount(), out.string().c_str(),
                std::uintmax_t(std::filesystem::file_size(out)));
    return 0;
}
