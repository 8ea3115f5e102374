// HUD text buttons: the state frames taken from the strip, the layout that
// widens a button for its caption on every screen, the three states with
// their click and hover rules, and a button without a caption font that is
// never laid out.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/DeclarationRegistry.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "game/hud/Bezier.h"
#include "graphics/TextRender.h"
#include "game/hud/GUIButton.h"
#include "game/hud/GUIText.h"
#include "game/hud/IngameMenuButton.h"
#include "game/hud/MenuButton.h"
#include "graphics/FontManager.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;

// The default strip (400x60: four 100-wide frames, red, green, blue and
// white), its grey backdrop (90x50),
// the corner patches (20x10 and 30x16), the font "font24_window_button"
// (every character 10 wide, lines 20 high), two captions (string 1 of 2
// characters, string 2 of 20) and the sounds "button_over" and "button_press".
struct CButtonData
{
    CButtonData()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        ready = DeclareSurfaces(dir.Path(), {{"windows_button_menu", 400, 60},
                                             {"windows_button_menu_back", 90, 50},
                                             {"windows_button_menu_patch_02", 20, 10},
                                             {"windows_button_menu_patch_01", 30, 16},
                                             {"face", 256, 256}});
        // The strip's quarters in their own colours; textures load when first drawn.
        std::string strip = PvrFile(400, 60, 0);
        const uint32_t quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (size_t texel = 0; texel < 400 * 60; ++texel)
            for (int b = 0; b < 4; ++b)
                strip[52 + texel * 4 + size_t(b)] = char(quarters[texel % 400 / 100] >> (8 * b));
        WriteFileBelow(dir.Path(), "textures/windows_button_menu.pvr", strip);
        WriteFileBelow(dir.Path(), "textures/windows_button_menu_back.pvr", PvrFile(90, 50, 0xFF808080));
        dir.Write("fonts/button.xml", WriteFontXml(MeasuringFont()));
        const std::string fonts = "<?xml version=\"1.0\"?>\n<fonts><font id=\"font24_window_button\" image=\"face\" "
                                  "file=\"fonts/button.xml\"/></fonts>\n";
        registry.LoadXml(fonts.data(), fonts.size(), nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(registry, nullptr);
        const std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings><s id='1'>OK</s>"
                                    "<s id='2'>ABCDEFGHIJKLMNOPQRST</s></strings>\n";
        // The two button sounds, made of the demo's click.
        std::filesystem::create_directories(dir.Path() / "sounds");
        std::filesystem::copy_file(std::filesystem::path(MW_SOURCE_DIR) / "data/sounds/click.ogg",
                                   dir.Path() / "sounds/click.ogg");
        std::string sounds = "<?xml version=\"1.0\"?>\n<sounds>";
        for (const char* type : {"button_over", "button_press"})
            sounds += std::string("<sound id=\"") + type +
                      "\" file=\"sounds/click.ogg\" group_template=\"sound\" volume=\"100\" repeat=\"1\" "
                      "max_concurrent_sound_play=\"-1\" concurrent_sound_play_delay=\"-1\"/>";
        dir.Write("properties/sounds.xml", sounds + "</sounds>\n");
        mw::sound::CSoundRegistry soundTypes;
        ready = ready && soundTypes.Load();
        mw::sound::CAudioManager::GetInstance().LoadSoundTypes(soundTypes);
        ready = ready && mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size()) &&
                mw::core::CFontManager::GetInstance().FindFont("font24_window_button") != nullptr;
    }

    CTempDir dir;
    CWorkingDir here{dir.Path()};
    mw::core::CDeclarationRegistry registry;
    bool ready = false;
};

CButtonData& Data()
{
    static CButtonData s_Data;
    return s_Data;
}

class HudTextControls : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Data().ready); }
};

TEST_F(HudTextControls, TakesThreeQuarterFramesOfTheStripAndTheGoldColours)
{
    game::CGUIButton button;
    const struct
    {
        game::CGUIButton::EState state;
        int16_t left;
        mw::graphics::CColor color;
    } frames[] = {
        {game::CGUIButton::Normal, 0, {255, 250, 190, 255}},
        {game::CGUIButton::Over, 100, {255, 250, 255, 255}},
        {game::CGUIButton::Pressed, 200, {200, 145, 50, 255}},
    };
    for (const auto& f : frames)
    {
        const int16_t* frame = button.GetStateFrame(f.state);
        EXPECT_EQ(frame[0], f.left) << f.state;
        EXPECT_EQ(frame[1], 0) << f.state;
        EXPECT_EQ(frame[2], 100) << f.state;
        EXPECT_EQ(frame[3], 60) << f.state;
        EXPECT_EQ(button.GetTextColor(f.state).ToArgb(), f.color.ToArgb()) << f.state;
    }
    // An unknown strip keeps the frames.
    button.SetBackground("no_such_strip");
    EXPECT_EQ(button.GetStateFrame(game::CGUIButton::Over)[0], 100);
}

TEST_F(HudTextControls, WithoutACaptionFontItIsNeverLaidOutNorHit)
{
    game::CGUIButton button;
    button.Resize(1920, 1080, 1.0f);
    button.SetText("no_such_font", 1, 25, 25, 0, 0);
    button.SetPosition({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(button.GetButtonRect().GetDrawn().rectWidth, 0.0f);
    EXPECT_FALSE(button.HitTest(960, 540));
    EXPECT_FALSE(button.OnClick(960, 540));
    EXPECT_FALSE(button.OnMouseMove(960, 540));
    EXPECT_EQ(button.GetState(), game::CGUIButton::Normal);
}

TEST_F(HudTextControls, IsAsWideAsTheFrameOrItsCaptionWithMarginsOnEveryScreen)
{
    struct Case
    {
        int32_t stringId;
        int w, h;
        // Design units.
        float width, captionWidth;
    };
    const Case cases[] = {
        // 20 + 25 + 25 is narrower than the 100-wide frame.
        {1, 1920, 1080, 100.0f, 50.0f},
        {1, 2560, 1440, 100.0f, 50.0f},
        // 200 + 50.
        {2, 1920, 1080, 250.0f, 200.0f},
        {2, 3440, 1440, 250.0f, 200.0f},
        {2, 1280, 1024, 250.0f, 200.0f},
    };
    for (const Case& c : cases)
    {
        const float s = float(c.h) / 1080.0f;
        const std::string what = std::to_string(c.stringId) + " on " + std::to_string(c.w) + "x" + std::to_string(c.h);
        game::CGUIButton button;
        button.Resize(c.w, c.h, s);
        button.SetText("font24_window_button", c.stringId, 25, 25, 0, 0);
        // 100 design units right of the design centre.
        button.SetPosition({100.0f, 0.0f});
        const game::CScreenPlacement& drawn = button.GetButtonRect().GetDrawn();
        EXPECT_NEAR(drawn.rectWidth, c.width * s, 0.01f) << what;
        EXPECT_NEAR(drawn.rectHeight, 60.0f * s, 0.01f) << what;
        EXPECT_NEAR(drawn.centre.x, float(c.w) / 2 + 100.0f * s, 0.01f) << what;
        EXPECT_NEAR(drawn.centre.y, float(c.h) / 2, 0.01f) << what;
        // The caption sits inside the margins, centred on the button.
        const game::CScreenPlacement& caption = button.GetCaptionRect().GetLogical();
        EXPECT_NEAR(caption.rectWidth, c.captionWidth, 0.01f) << what;
        EXPECT_NEAR(caption.centre.x, 1060.0f, 0.01f) << what;
        EXPECT_NEAR(caption.rectHeight, 60.0f, 0.01f) << what;
        // Hit in screen pixels: the left edge in, the right edge out.
        const int left = int(std::ceil(drawn.left));
        EXPECT_TRUE(button.HitTest(left, int(drawn.centre.y))) << what;
        EXPECT_FALSE(button.HitTest(int(drawn.left + drawn.rectWidth) + 1, int(drawn.centre.y))) << what;
    }
}

TEST_F(HudTextControls, IsOverWhilePointedAtAndPressedUntilTheNextMove)
{
    game::CGUIButton button;
    button.Resize(1920, 1080, 1.0f);
    button.SetText("font24_window_button", 1, 25, 25, 0, 0);
    button.SetPosition({0.0f, 0.0f});
    int clicks = 0;
    button.SetCallback([&] { ++clicks; });
    mw::gui::CCursorManager::GetInstance().SetCursor(100);

    const struct
    {
        const char* what;
        bool click;
        int x, y;
        bool taken;
        game::CGUIButton::EState state;
        int clicks;
        // Sounds the step starts ("button_over" on a move, "button_press" on a click).
        size_t sounds;
    } steps[] = {
        {"a move onto it", false, 960, 540, true, game::CGUIButton::Over, 0, 1},
        {"a move within it", false, 1000, 560, true, game::CGUIButton::Over, 0, 0},
        {"a click on it", true, 1000, 560, true, game::CGUIButton::Pressed, 1, 1},
        {"the next move", false, 1001, 560, true, game::CGUIButton::Over, 1, 1},
        {"a click beside it", true, 1010, 540, false, game::CGUIButton::Over, 1, 0},
        {"a move away", false, 1010, 540, false, game::CGUIButton::Normal, 1, 0},
        {"the right edge is outside", false, 1010, 540, false, game::CGUIButton::Normal, 1, 0},
        {"back onto it", false, 1009, 540, true, game::CGUIButton::Over, 1, 1},
        {"the left edge is inside", true, 910, 510, true, game::CGUIButton::Pressed, 2, 1},
        {"leaving from pressed", false, 0, 0, false, game::CGUIButton::Normal, 2, 0},
    };
    mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
    for (const auto& step : steps)
    {
        const size_t soundsBefore = audio.GetSoundCount();
        const bool taken = step.click ? button.OnClick(step.x, step.y) : button.OnMouseMove(step.x, step.y);
        EXPECT_EQ(taken, step.taken) << step.what;
        EXPECT_EQ(button.GetState(), step.state) << step.what;
        EXPECT_EQ(clicks, step.clicks) << step.what;
        EXPECT_EQ(audio.GetSoundCount() - soundsBefore, step.sounds) << step.what;
    }
    // Over the button the hand shows; a hit test changes nothing.
    EXPECT_EQ(mw::gui::CCursorManager::GetInstance().GetCursor(), 101);
    EXPECT_TRUE(button.HitTest(960, 540));
    EXPECT_EQ(button.GetState(), game::CGUIButton::Normal);
}

TEST_F(HudTextControls, DrawsTheStatesFrameOverTheBackdropWhereItIsPlaced)
{
    // The design screen drawn into a window a tenth of its size.
    CRendererWindow window(192, 108, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    game::CGUIButton button;
    button.Resize(1920, 1080, 1.0f);
    button.SetText("font24_window_button", 1, 25, 25, 0, 0);
    button.SetPosition({0.0f, 0.0f});
    mw::graphics::CRenderer& renderer = window.Renderer();
    auto frame = [&]
    {
        EXPECT_TRUE(renderer.BeginFrame());
        button.Render(renderer);
        std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    // The 100x60 button spans design (910, 510) to (1010, 570); (930, 520)
    // is clear of the caption.
    const struct
    {
        const char* what;
        bool click;
        uint32_t colour;
    } states[] = {{"normal", false, 0xFF0000}, {"over", false, 0x00FF00}, {"pressed", true, 0x0000FF}};
    for (const auto& s : states)
    {
        if (s.click)
            button.OnClick(960, 540);
        else if (s.colour == 0x00FF00)
            button.OnMouseMove(960, 540);
        const std::vector<uint32_t> pixels = frame();
        EXPECT_TRUE(RgbNear(window.At(pixels, 93, 52), s.colour, 12))
            << s.what << std::hex << " " << window.At(pixels, 93, 52);
        EXPECT_EQ(window.At(pixels, 88, 52), 0u) << s.what;
        EXPECT_EQ(window.At(pixels, 93, 58), 0u) << s.what;
    }
}

TEST_F(HudTextControls, TextAlongTheCurveDropsEachCharacterByTheSampleAtItsPlace)
{
    // The design screen at half size.
    CRendererWindow window(960, 540, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    const mw::graphics::CFont* font = mw::core::CFontManager::GetInstance().FindFont("font24_window_button");
    // Samples every 10 units across and down: the first character (at the
    // box's left edge) drops 10, the second (10 further) drops 20.
    game::ClearBezierPoints();
    game::AddBezierPoint(0, 0);
    game::AddBezierPoint(250, 250);
    mw::graphics::CRenderer& renderer = window.Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    const mw::graphics::CColor white = mw::graphics::kColorWhite;
    game::DrawTextAlongBezier(renderer, font, u"OK", {100, 100, 200, 40}, 0, &white, nullptr, true);
    const std::vector<uint32_t> pixels = window.ReadPixels();
    renderer.EndFrame();
    game::ClearBezierPoints();
    // Glyphs are 8x12, 4 below the top of their line: the first at design
    // (100, 114), the second at (110, 124).
    const struct
    {
        unsigned x, y;
        bool lit;
    } points[] = {{52, 59, true}, {57, 59, false}, {57, 65, true}, {52, 65, false}};
    for (const auto& p : points)
        EXPECT_EQ(window.At(pixels, p.x, p.y) != 0, p.lit) << p.x << "," << p.y;
}

TEST_F(HudTextControls, MenuPatchesHugTheButtonsCorners)
{
    game::CMenuButton button;
    button.Resize(2560, 1440, 1440.0f / 1080.0f);
    button.SetText("font24_window_button", 2, 25, 25, 0, 0);
    button.SetPosition({0.0f, 0.0f});
    ASSERT_NE(button.GetTopLeftPatch().GetSurface(), nullptr);
    // The 250x60 button spans design (835, 510) to (1085, 570).
    const mw::core::CPointF topLeft = button.GetTopLeftPatch().GetRect()->GetLogical().centre;
    EXPECT_FLOAT_EQ(topLeft.x, 835.0f - 4.0f + 10.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 510.0f + 1.0f + 5.0f);
    const mw::core::CPointF bottomRight = button.GetBottomRightPatch().GetRect()->GetLogical().centre;
    EXPECT_FLOAT_EQ(bottomRight.x, 1085.0f + 19.0f - 15.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 570.0f + 7.0f - 8.0f);
    // The patches are drawn in pixels of the same screen.
    EXPECT_NEAR(button.GetTopLeftPatch().GetRect()->GetDrawn().rectWidth, 20.0f * 1440.0f / 1080.0f, 0.01f);
}

TEST_F(HudTextControls, TheMenuButtonDocksAtTheFrameAndOtherwiseHugsTheTopLeftCorner)
{
    struct Case
    {
        int w, h;
        int32_t stringId;
        bool docked;
        // Design units from the design origin.
        float left, top, width;
    };
    const Case cases[] = {
        {1920, 1080, 1, false, -4.0f, -2.0f, 100.0f},
        // Wider: the corner lies 330 design units left of the design area.
        {3440, 1440, 1, false, -334.0f, -2.0f, 100.0f},
        // Narrower than 16:9: the corner lies inside the design area.
        {1280, 1024, 1, false, 960.0f - 640.0f / (1024.0f / 1080.0f) - 4.0f, -2.0f, 100.0f},
        // A caption wider than the frame widens the button to text + 50.
        {1920, 1080, 2, false, -4.0f, -2.0f, 250.0f},
        {1920, 1080, 1, true, 232.0f, -2.0f, 100.0f},
        {3440, 1440, 2, true, 232.0f, -2.0f, 250.0f},
    };
    for (const Case& c : cases)
    {
        const float s = float(c.h) / 1080.0f;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.docked ? " docked" : "");
        game::CIngameMenuButton button;
        button.SetTextId(c.stringId);
        if (c.docked)
            button.Dock();
        button.Resize(c.w, c.h, s);
        const game::CScreenPlacement& logical = button.GetButtonRect().GetLogical();
        EXPECT_NEAR(logical.rectWidth, c.width, 0.01f) << what;
        EXPECT_NEAR(logical.top, c.top, 0.01f) << what;
        EXPECT_NEAR(logical.left, c.left, 0.01f) << what;
        // Undocked, the left edge is 4 design units past the screen's, in pixels too.
        if (!c.docked)
        {
            EXPECT_NEAR(button.GetButtonRect().GetDrawn().left, -4.0f * s, 0.01f) << what;
        }
    }

    // Docking twice changes nothing; undocking returns to the corner.
    game::CIngameMenuButton button;
    button.SetTextId(1);
    button.Resize(1920, 1080, 1.0f);
    button.Dock();
    button.Dock();
    EXPECT_TRUE(button.IsDocked());
    EXPECT_NEAR(button.GetButtonRect().GetLogical().left, 232.0f, 0.01f);
    button.Undock();
    EXPECT_FALSE(button.IsDocked());
    EXPECT_NEAR(button.GetButtonRect().GetLogical().left, -4.0f, 0.01f);
    int opened = 0;
    button.SetCallback([&] { ++opened; });
    EXPECT_TRUE(button.OnClick(10, 10));
    EXPECT_EQ(opened, 1);
}

TEST_F(HudTextControls, ATextLabelIsSizedToItsTextAndKeptAboutTheScreenMiddle)
{
    game::CGUIText label;
    EXPECT_EQ(label.GetColor().ToArgb(), (mw::graphics::CColor{220, 155, 70, 255}.ToArgb()));
    label.Resize(3440, 1440, 1440.0f / 1080.0f);
    label.SetText("font24_window_button", 2);
    EXPECT_EQ(label.GetText(), u"ABCDEFGHIJKLMNOPQRST");
    label.SetPosition({-300.0f, 60.0f});
    const game::CScreenPlacement& drawn = label.GetRect().GetDrawn();
    EXPECT_NEAR(drawn.rectWidth, 200.0f * 1440.0f / 1080.0f, 0.01f);
    EXPECT_NEAR(drawn.rectHeight, 20.0f * 1440.0f / 1080.0f, 0.01f);
    EXPECT_NEAR(drawn.centre.x, 1720.0f - 400.0f, 0.01f);
    EXPECT_NEAR(drawn.centre.y, 720.0f + 80.0f, 0.01f);
    // A new screen keeps the label where it was relative to the middle.
    label.Resize(1920, 1080, 1.0f);
    EXPECT_NEAR(label.GetRect().GetDrawn().centre.x, 660.0f, 0.01f);
    EXPECT_NEAR(label.GetRect().GetDrawn().rectWidth, 200.0f, 0.01f);
    // Without the font the text is taken but nothing is measured.
    game::CGUIText bare;
    bare.Resize(1920, 1080, 1.0f);
    bare.SetText("no_such_font", 1);
    bare.SetPosition({0.0f, 0.0f});
    EXPECT_EQ(bare.GetText(), u"OK");
    EXPECT_FLOAT_EQ(bare.GetRect().GetDrawn().rectWidth, 0.0f);
}

} // namespace
