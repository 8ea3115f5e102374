// mwtexgen: draws the demo's test pictures and writes them in every texture
// kind the program reads.
// Usage: mwtexgen OUTPUT_FOLDER       OUTPUT_FOLDER/textures/*.png, *.jpg, *.pvr, *.pvrlzo,
//                                     and the level's scenes and items below
//                                     textures/level1/ and textures/progress/
//        mwtexgen --pvr-seeds FOLDER  small PVR files for the PVR reader's fuzz target

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "tools/texgen/DemoScenes.h"
#include "tools/texgen/Level2ToggleLocksPictures.h"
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

// The looks of the demo's GUI: panels drawn as nine-patches (corner thirds
// kept), strips of button looks, marks and cursors.
bool WriteGuiSkins(const std::filesystem::path& folder)
{
    constexpr uint32_t kGold = 0xFFD8B868;
    bool ok = true;
    ok &= Write(folder, "gui_window.png", EncodePng(PanelPicture(96, 96, 4, 0xF0283250, kGold)));
    ok &= Write(folder, "gui_tooltip.png", EncodePng(PanelPicture(24, 24, 2, 0xFFF4ECD0, 0xFF604820)));
    // Normal, over, pressed, disabled.
    ok &= Write(folder, "gui_button.png",
                EncodePng(StripPicture({PanelPicture(96, 48, 3, 0xFF3C5C90, kGold),
                                        PanelPicture(96, 48, 3, 0xFF5A84C8, 0xFFFFE8A0),
                                        PanelPicture(96, 48, 3, 0xFF223858, kGold),
                                        PanelPicture(96, 48, 3, 0xFF5C5C5C, 0xFF9A9A9A)})));
    ok &= Write(folder, "gui_checkbox_box.png", EncodePng(PanelPicture(36, 36, 3, 0xFF1C2438, kGold)));
    ok &= Write(folder, "gui_checkbox_box_gray.png", EncodePng(PanelPicture(36, 36, 3, 0xFF383838, 0xFF8A8A8A)));
    const std::vector<Stroke> tick = {{8, 18, 15, 26}, {15, 26, 28, 9}};
    ok &= Write(folder, "gui_checkbox_check.png", EncodePng(StrokePicture(36, 36, tick, 5, 0xFF70E070)));
    ok &= Write(folder, "gui_checkbox_check_gray.png", EncodePng(StrokePicture(36, 36, tick, 5, 0xFFA0A0A0)));
    // Pointer, hand, text beam and hourglass, 32 x 32 each, centred on the hot spot.
    ok &= Write(folder, "gui_cursors.png",
                EncodePng(StripPicture({StrokePicture(32, 32, {{16, 16, 16, 30}, {16, 16, 27, 25}, {16, 30, 27, 25}},
                                                      3, 0xFFFFFFFF),
                                        StrokePicture(32, 32, {{12, 28, 12, 8}, {12, 8, 16, 8}, {16, 8, 16, 20},
                                                               {16, 20, 24, 20}, {24, 20, 24, 28}, {12, 28, 24, 28}},
                                                      3, 0xFFFFE0A0),
                                        StrokePicture(32, 32, {{16, 6, 16, 26}, {11, 6, 21, 6}, {11, 26, 21, 26}},
                                                      3, 0xFFFFFFFF),
                                        StrokePicture(32, 32, {{8, 4, 24, 4}, {8, 28, 24, 28}, {9, 5, 23, 27},
                                                               {23, 5, 9, 27}},
                                                      3, 0xFFE0C080)})));
    // Scroll bars: a track, a thumb and two arrows, each button a strip of
    // its four looks.
    auto looks = [&](unsigned w, unsigned h, const std::vector<Stroke>& glyph) {
        const uint32_t fills[4] = {0xFF3C5C90, 0xFF5A84C8, 0xFF223858, 0xFF5C5C5C};
        const uint32_t edges[4] = {kGold, 0xFFFFE8A0, kGold, 0xFF9A9A9A};
        std::vector<Picture> strip;
        for (int i = 0; i < 4; ++i)
            strip.push_back(OverlayPicture(PanelPicture(w, h, 2, fills[i], edges[i]),
                                           StrokePicture(w, h, glyph, 3, 0xFFFFFFFF)));
        return EncodePng(StripPicture(strip));
    };
    ok &= Write(folder, "gui_scroll_back.png", EncodePng(PanelPicture(24, 64, 2, 0xFF161C2C, 0xFF806C40)));
    ok &= Write(folder, "gui_scroll_thumb.png", looks(24, 40, {{8, 16, 16, 16}, {8, 20, 16, 20}, {8, 24, 16, 24}}));
    ok &= Write(folder, "gui_scroll_up.png", looks(24, 24, {{7, 15, 12, 9}, {12, 9, 17, 15}}));
    ok &= Write(folder, "gui_scroll_down.png", looks(24, 24, {{7, 9, 12, 15}, {12, 15, 17, 9}}));
    // The drop-down arrow of a choice field, as tall as the field.
    ok &= Write(folder, "gui_combo_button.png", looks(28, 36, {{8, 15, 14, 21}, {14, 21, 20, 15}}));
    ok &= Write(folder, "gui_slider_track.png", EncodePng(PanelPicture(240, 12, 2, 0xFF161C2C, kGold)));
    ok &= Write(folder, "gui_slider_thumb.png", EncodePng(PanelPicture(20, 32, 3, 0xFF5A84C8, 0xFFFFE8A0)));
    // Table grid pieces: 15 pieces of 2 x 2 pixels at a pitch of 4.
    ok &= Write(folder, "gui_table_lines.png", EncodePng(SolidPicture(60, 2, kGold)));
    ok &= Write(folder, "gui_cell.png", EncodePng(PanelPicture(24, 24, 1, 0xFF1C2438, 0xFF2C3858)));
    ok &= Write(folder, "gui_cell_selected.png", EncodePng(PanelPicture(24, 24, 1, 0xFF50709C, 0xFFFFE8A0)));
    // A rim over a see-through middle, for framing pictures.
    ok &= Write(folder, "gui_frame.png", EncodePng(PanelPicture(48, 48, 4, 0x00000000, kGold)));
    ok &= Write(folder, "gui_progress_frame.png", EncodePng(PanelPicture(48, 24, 3, 0xFF161C2C, kGold)));
    ok &= Write(folder, "gui_progress_fill.png", EncodePng(PanelPicture(48, 24, 3, 0xFF50B050, 0xFF90F090)));
    // A text field and its caret.
    ok &= Write(folder, "gui_edit_back.png", EncodePng(PanelPicture(48, 36, 2, 0xFF0E1220, kGold)));
    ok &= Write(folder, "gui_caret.png", EncodePng(SolidPicture(2, 26, 0xFFFFE8A0)));
    return ok;
}

} // namespace

// Small files, so that the fuzzer's changes land in the header and the
// pixels rather than in a long run of data: every pixel type the writers
// draw, plain and packed, and the block formats with patterned blocks.
// The HUD's description panel (a parchment strip hanging from the top edge)
// and the speech bubble's body and its arrow. The arrow's point is its
// top-right corner: the bubble flips it so that the point sits on the spot it
// shows and the wide end meets the body's lower edge, which a body 122 high
// reaches.
bool WriteHudTexts(const std::filesystem::path& folder)
{
    bool ok = true;
    ok &= Write(folder, "windows_window_replica.png", EncodePng(PanelPicture(900, 130, 5, 0xF0F0E2C0, 0xFF7A5A30)));
    ok &= Write(folder, "windows_bubblehelp.png", EncodePng(PanelPicture(420, 122, 3, 0xF8FFF8E8, 0xFF604820)));
    ok &= Write(folder, "windows_bubblehelp_arrow.png",
                EncodePng(StrokePicture(40, 48, {{36, 4, 6, 44}, {36, 4, 22, 44}, {6, 44, 22, 44}, {29, 24, 14, 44}}, 6,
                                        0xFFFFF8E8)));
    return ok;
}

bool WritePvrSeeds(const std::filesystem::path& folder)
{
    const Picture picture = CheckerPicture(4, 4, 2, 0x80FF4020, 0xFF2040FF);
    bool ok = true;
    for (uint8_t type : {0, 1, 2, 5})
    {
        const std::vector<uint8_t> pvr = MakePvr(4, 4, type, PvrPixelData(picture, type));
        const std::string name = "type" + std::to_string(type) + "_4x4";
        ok &= Write(folder, (name + ".pvr").c_str(), pvr);
        ok &= Write(folder, (name + ".pvrlzo").c_str(), PackLzo(pvr));
    }
    // DXT1 blocks are 8 bytes, DXT3 and DXT5 16; an 8x4 picture is two blocks.
    for (auto [type, blockBytes] : {std::pair<uint8_t, size_t>{32, 8}, {34, 16}, {36, 16}})
    {
        std::vector<uint8_t> blocks(2 * blockBytes);
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = uint8_t(i * 37 + type);
        const std::string name = "type" + std::to_string(type) + "_8x4.pvr";
        ok &= Write(folder, name.c_str(), MakePvr(8, 4, type, blocks));
    }
    return ok;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--pvr-seeds")
    {
        std::error_code error;
        std::filesystem::create_directories(argv[2], error);
        return WritePvrSeeds(argv[2]) ? 0 : 1;
    }
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: mwtexgen OUTPUT_FOLDER | mwtexgen --pvr-seeds FOLDER\n");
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
    ok &= WriteGuiSkins(folder);
    ok &= WriteHudTexts(folder);
    // The level's painted scenes and items: backdrops as JPEG, pictures with
    // alpha as PNG.
    std::vector<ScenePicture> pictures = DemoScenePictures();
    for (ScenePicture& picture : InventoryHudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : HintHudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : GameCursorPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : MapHudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : HudButtonPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : SceneHudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level1HudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : NotepadHudPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : ExtrasPictures())
        pictures.push_back(std::move(picture));
    // Level2's loft.
    for (ScenePicture& picture : Level2LoftPictures())
        pictures.push_back(std::move(picture));
    // Level2's toggle locks: the star chest, the plate box, the bell frame.
    for (ScenePicture& picture : Level2ToggleLocksPictures())
        pictures.push_back(std::move(picture));
    // Level2: the owls in the loft.
    for (ScenePicture& picture : Level2OwlPictures())
        pictures.push_back(std::move(picture));
    // Level2's jigsaw.
    for (ScenePicture& picture : Level2JigsawPictures())
        pictures.push_back(std::move(picture));
    // Level2: the mill model in the loft and the cellar below it.
    for (ScenePicture& picture : Level2MillPictures())
        pictures.push_back(std::move(picture));
    // Level2's counting frame and reef picture.
    for (ScenePicture& picture : Level2AbacusPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2PicturePictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : TutorialPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : GuidePictures())
        pictures.push_back(std::move(picture));
    // Level2's workroom.
    for (ScenePicture& picture : Level2WorkroomPictures())
        pictures.push_back(std::move(picture));
    // The puzzles of the workroom's left half.
    for (ScenePicture& picture : Level2WorkroomPuzzlesPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2KitchenPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2WitchChestPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2BedroomPictures())
        pictures.push_back(std::move(picture));
    // mg24a: Level2's mill pond.
    for (ScenePicture& picture : Level2PondPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2FountainPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2PixiePictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : MenuWidgetPictures())
        pictures.push_back(std::move(picture));
    // The brewing room.
    for (ScenePicture& picture : BrewingRoomPictures())
        pictures.push_back(std::move(picture));
    // The brewing room's panels, book, stand and hearth.
    for (ScenePicture& picture : BrewingPanelsPictures())
        pictures.push_back(std::move(picture));
    // Brewing: the cooking stations, their arrows and tools.
    for (ScenePicture& picture : BrewingCookPictures())
        pictures.push_back(std::move(picture));
    // The potions' ingredients in the levels.
    for (ScenePicture& picture : IngredientPictures())
        pictures.push_back(std::move(picture));
    // mg24b: Level2's gear room.
    for (ScenePicture& picture : Level2GearsPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2BarAutomatPictures())
        pictures.push_back(std::move(picture));
    for (ScenePicture& picture : Level2FactoryPictures())
        pictures.push_back(std::move(picture));
    // mg24f: the pond's right half, its altar crystals, stump rings and shells.
    for (auto make : {Level2AltarPictures, Level2ShellsPictures})
        for (ScenePicture& picture : make())
            pictures.push_back(std::move(picture));
    for (const ScenePicture& picture : pictures)
    {
        const std::filesystem::path path = folder / picture.File;
        std::filesystem::create_directories(path.parent_path(), error);
        const bool jpeg = path.extension() == ".jpg";
        ok &= Write(folder, picture.File.c_str(), jpeg ? EncodeJpeg(picture.Pixels, 84) : EncodePng(picture.Pixels));
    }
    // The splash's logos lie beside the textures, in "branch/".
    const std::filesystem::path branch = std::filesystem::path(argv[1]) / "branch";
    std::filesystem::create_directories(branch, error);
    for (const ScenePicture& picture : BranchLogoPictures())
        ok &= Write(branch, picture.File.c_str(), EncodeJpeg(picture.Pixels, 88));
    return ok ? 0 : 1;
}
