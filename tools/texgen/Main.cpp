// mwtexgen: draws the demo's test pictures and writes them in every texture
// kind the program reads. Usage: mwtexgen OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/textures/*.png, *.jpg, *.pvr and *.pvrlzo.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/texgen/TextureWriters.h"

using namespace mw::tools;

namespace
{

bool Write(const std::filesystem::path& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    const std::string path = (folder / name).string();
    if (bytes.empty() || !WriteFile(path, bytes))
    {
        std::fprintf(stderr, "mwtexgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: mwtexgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    bool ok = true;
    // A PNG with alpha: a checkerboard whose light squares are half transparent.
    ok &= Write(folder, "checker.png", EncodePng(CheckerPicture(128, 128, 16, 0xFF303A60, 0x80E0E0F0)));
    // A JPEG photograph stand-in: a smooth opaque gradient.
    ok &= Write(folder, "sky.jpg", EncodeJpeg(GradientPicture(256, 128), 92));
    // A plain PVR in RGB 565: a coarse checkerboard of two greens.
    ok &= Write(folder, "tiles.pvr",
                MakePvr(64, 64, 2, PvrPixelData(CheckerPicture(64, 64, 8, 0xFF208040, 0xFF80E060), 2)));
    // A packed PVR in ARGB 4444: an orange glow that fades out to its edge.
    const Picture glow = GlowPicture(128, 0xFFA030);
    ok &= Write(folder, "glow.pvrlzo", PackLzo(MakePvr(128, 128, 0, PvrPixelData(glow, 0))));
    // A packed PVR in ARGB 8888 with several surfaces cut from it as parts.
    const Picture panel = CheckerPicture(128, 64, 32, 0xFF6040A0, 0xFFC0A0E0);
    ok &= Write(folder, "panel.pvrlzo", PackLzo(MakePvr(128, 64, 5, PvrPixelData(panel, 5))));
    // An animation sheet: eight frames of 64x64 in four columns and two rows.
    ok &= Write(folder, "flame_anim.png", EncodePng(FrameSheetPicture(256, 128, 4, 2)));
    return ok ? 0 : 1;
}
