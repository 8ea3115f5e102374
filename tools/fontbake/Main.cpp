// mwfontbake: bakes a bitmap font from a TrueType font into a glyph texture
// (PNG) and the font description XML the framework reads.
//
//   mwfontbake --font <file.ttf> --size <pixels> --png <out.png> --xml <out.xml>
//              [--texture-width <pixels>] [--chars <UTF-8 text>] [--gap <pixels>]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/TextHelpers.h"
#include "tools/fontbake/FontBaker.h"

namespace
{

// Returns the exit code for a wrong command line, 2, so that main can pass it straight on;
// failures while baking or writing give 1.
int Usage(const char* message)
{
    std::fprintf(stderr, "mwfontbake: %s\n", message);
    std::fprintf(stderr, "usage: mwfontbake --font <file.ttf> --size <pixels> --png <out.png> --xml <out.xml>\n"
                         "                  [--texture-width <pixels>] [--chars <UTF-8 text>] [--gap <pixels>]\n");
    return 2;
}

// A failed open or write leaves the stream in a failed state, so the one test at the end covers
// both. Flushing first brings out errors that buffering would hide until the destructor.
bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return bool(out.flush());
}

// Leaves `value` alone on failure. Trailing text is refused, as in "12px", and so is "-1", which
// strtoul wraps to a huge number.
bool ReadUnsigned(const char* text, unsigned& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (!end || *end != '\0' || parsed > 65536)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mw::tools::BakeOptions options;
    std::string pngPath, xmlPath;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // Every option takes a value, so a lone last word is reported here even when it is
        // unknown.
        if (i + 1 >= argc)
            return Usage(("a value must follow " + option).c_str());
        const char* value = argv[++i];
        bool ok = true;
        // The text of --chars gets a space added because BakeFont fails without one; a second
        // space does no harm, since BakeFont drops duplicates.
        if (option == "--font")
            options.FontPath = value;
        else if (option == "--size")
            ok = ReadUnsigned(value, options.PixelSize);
        else if (option == "--texture-width")
            ok = ReadUnsigned(value, options.TextureWidth);
        else if (option == "--gap")
            ok = ReadUnsigned(value, options.Gap);
        else if (option == "--chars")
            options.Characters = mw::core::Utf8ToWide(value) + u" ";
        else if (option == "--png")
            pngPath = value;
        else if (option == "--xml")
            xmlPath = value;
        else
            return Usage(("unknown option " + option).c_str());
        if (!ok)
            return Usage(("not a number: " + option + " " + value).c_str());
    }
    if (options.FontPath.empty() || pngPath.empty() || xmlPath.empty())
        return Usage("--font, --png and --xml are needed");

    mw::tools::BakedFont baked;
    std::string error;
    // Both files are written after a successful bake, so a refused font leaves existing output
    // untouched.
    if (!mw::tools::BakeFont(options, baked, error))
    {
        std::fprintf(stderr, "mwfontbake: %s\n", error.c_str());
        return 1;
    }
    // An empty result counts as a failed encoding and is reported like a failed write.
    const std::vector<uint8_t> png = mw::tools::EncodePng(baked.Texture);
    if (png.empty() || !WriteFile(pngPath, png.data(), png.size()))
    {
        std::fprintf(stderr, "mwfontbake: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    // The PNG is already in place here and stays there if this write fails.
    if (!WriteFile(xmlPath, baked.Xml.data(), baked.Xml.size()))
    {
        std::fprintf(stderr, "mwfontbake: cannot write %s\n", xmlPath.c_str());
        return 1;
    }
    std::printf("%s: %u glyphs, %u kerning pairs, %ux%u texture %s\n", xmlPath.c_str(), baked.GlyphCount,
                baked.PairCount, baked.Texture.Width, baked.Texture.Height, pngPath.c_str());
    return 0;
}
