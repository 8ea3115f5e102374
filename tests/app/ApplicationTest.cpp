// The application's construction from "game.xml", its screen-mode rules and
// changes, and the letterbox bars read back from the device.

#include <cstring>
#include <vector>

#include "app/ScreenModeRules.h"
#include "core/TextHelpers.h"
#include "graphics/D3DDevice.h"
#include "graphics/TextureManager.h"
#include "tests/app/AppFixture.h"

namespace mw::test
{
namespace
{

using Application = CAppFixture;

std::string Utf8(const std::u16string& text)
{
    // Lets the application's UTF-16 strings be compared with plain literals and paths.
    return core::WideToUtf8(text);
}

TEST_F(Application, TitleIsGivenOrBuiltFromProductAndVersion)
{
    // Supplies the texts that $7 and $8 in the attributes below refer to; it has to exist before
    // an application is made.
    m_Dir.Write("properties/strings.xml",
                "<?xml version='1.0'?><strings><s id='7'>Quest</s><s id='8'>Night</s></strings>");
    struct Case
    {
        const char* attributes;
        const char* title;
    };
    // A given window title wins over the product and version, and full_version replaces the
    // computed number. Otherwise the version splits into hundreds and remainder without padding:
    // 105 gives 1 and 5, so "1.5", while 150 gives "1.50". As an unsigned number -5 is 4294967291,
    // which splits into 42949672 and 91. With no attributes the product is empty, but the space
    // before "0.0" stays.
    const Case cases[] = {
        {R"(product="Moon" version="105")", "Moon 1.5"},
        {R"(product="Moon" version="150")", "Moon 1.50"},
        {R"(product="Moon" version="105" full_version="2.0.7")", "Moon 2.0.7"},
        {R"(product="Moon" version="105" window_title="Given title")", "Given title"},
        {R"(product="Moon" window_title="$7 of $8")", "Quest of Night"},
        {R"(product="$8" version="3")", "Night 0.3"},
        // The version is divided as an unsigned number.
        {R"(product="Moon" version="-5")", "Moon 42949672.91"},
        {R"(product="Moon" version="")", "Moon 0.0"},
        {"", " 0.0"},
    };
    for (const Case& c : cases)
    {
        // The settings are read while the application is constructed, so the file must be written
        // before MakeApp; Init is not needed for the title.
        WriteGameXml(std::string("<?xml version=\"1.0\"?><settings ") + c.attributes + "/>");
        CTestApplication& app = MakeApp();
        EXPECT_EQ(Utf8(app.GetWindowTitle()), c.title) << c.attributes;
    }
}

TEST_F(Application, DataFolderAndLogFollowCompanyAndProduct)
{
    WriteGameXml(R"(<?xml version="1.0"?><settings company="Brivo" product="Wyn" debug="2" version="7"/>)");
    CTestApplication& app = MakeApp();
    // The fixture points XDG_DATA_HOME at "appdata"; company and product become the two folder
    // levels below it.
    const std::filesystem::path folder = m_Dir.Path() / "appdata" / "Brivo" / "Wyn";
    EXPECT_EQ(Utf8(app.m_DataFolder), folder.string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(app.m_DebugLevel, 2);
    EXPECT_EQ(app.GetVersion(), 7);
    // The log is opened by Init, after the single-instance check.
    ASSERT_TRUE(app.Init());
    core::CLog::GetInstance().Flush();
    EXPECT_NE(ReadFileBytes(folder / "log.mwlog").find("[app][1]: app created"), std::string::npos);

    // Without "game.xml" every value keeps its default.
    std::filesystem::remove(m_Dir.Path() / "game.xml");
    // MakeApp destroys the previous application, so the reference app above is dangling from here
    // on. With neither company nor product the data folder is "appdata" itself, and a missing
    // settings file is not a startup error.
    CTestApplication& bare = MakeApp();
    EXPECT_EQ(Utf8(bare.m_DataFolder), (m_Dir.Path() / "appdata").string());
    EXPECT_TRUE(bare.GetProductName().empty());
    EXPECT_EQ(bare.GetVersion(), 0);
    EXPECT_EQ(bare.m_DebugLevel, 0);
    EXPECT_TRUE(bare.GetStartupError().empty());
    ASSERT_TRUE(bare.Init());
    core::CLog::GetInstance().Flush();
    EXPECT_NE(ReadFileBytes(m_Dir.Path() / "appdata" / "log.mwlog").find("app created"), std::string::npos);
}

TEST_F(Application, NumbersThatAreNotDecimalKeepTheDefaultAndAreLogged)
{
    WriteGameXml(R"(<?xml version="1.0"?>
<settings company="MwTests" product="AppFixture" debug="two" version="12x"/>)");
    CTestApplication& app = MakeApp();
    // "12x" is refused as a whole rather than read as 12. The defaults are already in place before
    // Init, but the messages can be looked for only after it, since Init opens the log.
    EXPECT_EQ(app.m_DebugLevel, 0);
    EXPECT_EQ(app.GetVersion(), 0);
    ASSERT_TRUE(app.Init());
    const std::string log = Log();
    EXPECT_NE(log.find("[app][3]: game.xml: debug is not a decimal integer: \"two\""), std::string::npos) << log;
    EXPECT_NE(log.find("[app][3]: game.xml: version is not a decimal integer: \"12x\""), std::string::npos);
}

TEST_F(Application, TexturesLoadOnDemandUnlessTheSettingIsAnythingButTrue)
{
    struct Case
    {
        const char* attribute;
        bool onDemand;
    };
    // A missing attribute means on demand, and so does exactly "true". The comparison is
    // case-sensitive, and a present but empty attribute counts as false.
    const Case cases[] = {{"", true}, {R"(all_on_demand="true")", true}, {R"(all_on_demand="false")", false},
                          {R"(all_on_demand="TRUE")", false}, {R"(all_on_demand="")", false}};
    for (const Case& c : cases)
    {
        WriteGameXml(std::string(R"(<?xml version="1.0"?><settings product="AppFixture" )") + c.attribute + "/>");
        CTestApplication& app = MakeApp();
        // The texture manager is shared by the whole process, so it is first set to the opposite
        // value; the check then passes only if Init really applied the setting.
        graphics::CTextureManager::GetInstance().SetLoadOnDemand(!c.onDemand);
        ASSERT_TRUE(app.Init()) << c.attribute;
        EXPECT_EQ(graphics::CTextureManager::GetInstance().GetLoadOnDemand(), c.onDemand) << c.attribute;
    }
}

TEST(FullScreenModeChoice, MatchesEitherOrientationThenOtherColourThenLastMode)
{
    // The order matters: the last entry is the fallback for sizes that are not listed. 1024 x 768
    // exists in both colour depths, 800 x 600 in 32-bit alone.
    const std::vector<graphics::DisplayMode> modes = {
        {800, 600, 1}, {1024, 768, 0}, {1024, 768, 1}, {1280, 720, 1}};
    struct Case
    {
        core::CScreenMode wanted;
        core::CScreenMode chosen;
    };
    // 768 x 1024 matches the 1024 x 768 entry with its sides swapped, yet the result stays 768 x
    // 1024. For 123 x 45 no entry matches either way round, so size and colour both come from the
    // last mode.
    const Case cases[] = {
        {{1024, 768, true}, {1024, 768, true}},
        {{1024, 768, false}, {1024, 768, false}},
        // Portrait requests match landscape modes and keep their own size.
        {{768, 1024, true}, {768, 1024, true}},
        // Only the other colour depth exists at that size.
        {{800, 600, false}, {800, 600, true}},
        {{123, 45, false}, {1280, 720, true}},
    };
    for (const Case& c : cases)
    {
        const core::CScreenMode chosen = core::ChooseFullScreenMode(modes, c.wanted);
        EXPECT_EQ(chosen.width, c.chosen.width) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(chosen.height, c.chosen.height) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(chosen.is32BitColor, c.chosen.is32BitColor) << c.wanted.width << "x" << c.wanted.height;
    }

    // No display modes at all: the request stands.
    const core::CScreenMode kept = core::ChooseFullScreenMode({}, core::CScreenMode{1600, 900, false});
    EXPECT_EQ(kept.width, 1600);
    EXPECT_EQ(kept.height, 900);
    EXPECT_FALSE(kept.is32BitColor);
}

TEST(WindowFit, ScalesToTheScreenAndShrinksIntoTheWorkAreaKeepingTheAspect)
{
    struct Case
    {
        const char* what;
        // The rows give the client size, the outer size with the frame, the scale per axis, the
        // work area and the virtual screen.
        core::CWindowFit fit;
        int width;
        int height;
    };
    // A 1920x1080 virtual screen; frames of 16 x 39 pixels.
    const Case cases[] = {
        {"fits", {800, 600, 816, 639, 1.0, 1.0, 1920, 1040, 1920, 1080}, 800, 600},
        {"logical 120 dpi", {800, 600, 816, 639, 1.25, 1.25, 1920, 1040, 1920, 1080}, 1000, 750},
        // 1889 x 986 after the margin, then the width follows the height.
        {"too large", {1920, 1080, 1936, 1119, 1.0, 1.0, 1920, 1040, 1920, 1080}, 1752, 986},
        // 993 x 1346 after the margin, then the height follows the width.
        {"too wide for a portrait work area", {1280, 720, 1296, 759, 1.0, 1.0, 1024, 1400, 1920, 1080}, 993, 558},
        // Scaled to 1920 x 1080 (outer 1944 x 1138), margins of 22.5 pixels.
        {"too large once scaled", {1280, 720, 1296, 759, 1.5, 1.5, 1920, 1040, 1920, 1080}, 1704, 959},
        {"no room at all", {100, 100, 116, 139, 1.0, 1.0, 10, 10, 1920, 1080}, 1, 1},
    };
    // The margin is 15 pixels times the scale: 1920 - 16 - 15 = 1889 and 1040 - 39 - 15 = 986,
    // then 986 * 16 / 9 is cut to 1752. In the scaled case the height is cut to 959 before the
    // width is derived from it, giving 1704 and not 1705. A window that fits keeps its own shape,
    // so 800 x 600 is not forced to 16:9, and a negative remainder ends at 1 x 1.
    for (const Case& c : cases)
    {
        int width = 0;
        int height = 0;
        core::FitClientSize(c.fit, width, height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST_F(Application, ZeroSizeGoesFullScreenAtTheDesktopResolution)
{
    CTestApplication& app = Start();
    int desktopWidth = 0;
    int desktopHeight = 0;
    ASSERT_TRUE(app.m_SystemIntegration->GetDesktopResolution(desktopWidth, desktopHeight));
    // An unlisted desktop size would be replaced by the last display mode, and the expectations
    // below would not hold.
    bool listed = false;
    for (const graphics::DisplayMode& mode : app.m_Renderer.GetDisplayModes())
        listed = listed || (int(mode.Width) == desktopWidth && int(mode.Height) == desktopHeight);
    ASSERT_TRUE(listed) << "the desktop's mode is one of the display modes";

    EXPECT_TRUE(app.ChangeScreenMode(false, false, 0, 0));
    // The hook before the change sees the request as it was made; the platform and the hook after
    // it see the resolved mode, full screen and 32-bit although neither was asked for.
    EXPECT_EQ(app.changing.back(), (SetModeCall{false, false, 0, 0}));
    EXPECT_EQ(m_Platform->modes.back(), (SetModeCall{true, true, desktopWidth, desktopHeight}));
    EXPECT_EQ(app.changed.back(), (SetModeCall{true, true, desktopWidth, desktopHeight}));
    EXPECT_TRUE(app.m_Renderer.IsFullscreen());
    EXPECT_EQ(int(app.m_Renderer.GetWidth()), desktopWidth);
    EXPECT_EQ(app.m_Renderer.GetIs32BitDisplay(), 1);
    // Started at -1 so that a 0 shows the value was really written.
    int width = -1;
    int height = -1;
    app.GetWindowSize(width, height);
    EXPECT_EQ(width, 0) << "the size asked for is kept";
    EXPECT_FALSE(ClocksPaused());
}

TEST_F(Application, UnknownFullScreenSizeTakesTheLastListedMode)
{
    CTestApplication& app = Start();
    const std::vector<graphics::DisplayMode>& modes = app.m_Renderer.GetDisplayModes();
    ASSERT_FALSE(modes.empty());
    app.ChangeScreenMode(true, true, 123, 45);
    // The colour depth is taken from the listed mode too, not from the request.
    EXPECT_EQ(m_Platform->modes.back(),
              (SetModeCall{true, modes.back().Is32BitDisplay != 0, int(modes.back().Width), int(modes.back().Height)}));
}

TEST_F(Application, WindowLargerThanTheWorkAreaShrinksWithMarginAndAspect)
{
    CTestApplication& app = Start();
    // The recording platform reports this area in place of the real one because its width is above
    // zero.
    m_Platform->workArea = core::CRectI{0, 0, 800, 600};
    // 800 - 15 = 785 and 600 - 15 = 585, so no frame is subtracted here. 785 * 9 / 16 = 441.56 is
    // below 585, so the width is the limit and the height is cut to 441.
    EXPECT_TRUE(app.ChangeScreenMode(false, true, 1920, 1080));
    // 785 x 585 inside the margins; the 16:9 virtual screen then sets the height.
    EXPECT_EQ(m_Platform->modes.back(), (SetModeCall{false, true, 785, 441}));
    EXPECT_EQ(app.m_Renderer.GetWidth(), 785u);
    EXPECT_EQ(app.m_Renderer.GetHeight(), 441u);
    core::CRectI client;
    // The real window is measured as well, since the renderer and the window could each hold a
    // different size.
    app.m_SystemIntegration->GetClientRect(client);
    EXPECT_EQ(client.width, 785);
    EXPECT_EQ(client.height, 441);
}

TEST_F(Application, ScreenModeChangeReportsFailureAndNoChange)
{
    CTestApplication& app = Start(320, 180);
    // Counted after Start, which has already made one mode change of its own.
    const size_t changedBefore = app.changed.size();
    // False means both "nothing changed" and "failed"; the log is what tells the two apart.
    EXPECT_FALSE(app.ChangeScreenMode(false, true, 320, 180)) << "nothing changed";
    EXPECT_EQ(Log().find("change screen mode failed"), std::string::npos);

    // The platform still records the call but returns false without touching the real window.
    m_Platform->failSetMode = true;
    EXPECT_FALSE(app.ChangeScreenMode(false, true, 400, 300));
    EXPECT_NE(Log().find("[app][3]: change screen mode failed: windowed 400x300"), std::string::npos);
    EXPECT_EQ(app.changed.size(), changedBefore);
    EXPECT_EQ(app.m_Renderer.GetWidth(), 320u) << "the renderer keeps its mode";
    // A failed change must not leave the clocks paused or end the application.
    EXPECT_FALSE(ClocksPaused());
    EXPECT_TRUE(app.IsRunning());
}

// The colour (0xRRGGBB) of each point of the back buffer.
std::vector<uint32_t> ReadBackBuffer(const std::vector<core::CPointI>& points)
{
    std::vector<uint32_t> colours;
    IDirect3DDevice9* device = graphics::CD3DDevice::GetInstance().GetDevice();
    IDirect3DSurface9* target = nullptr;
    // On failure the result is empty, which differs in size from the expected colours, so the
    // caller's comparison fails instead of passing unnoticed.
    if (!device || FAILED(device->GetRenderTarget(0, &target)))
        return colours;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    D3DLOCKED_RECT locked{};
    // The render target is copied into system memory, where the processor can lock it;
    // GetRenderTargetData needs a copy of the same size and format.
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(target, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        for (const core::CPointI& p : points)
        {
            uint32_t pixel = 0;
            // Rows are Pitch bytes apart, which can be more than width * 4. Reading four bytes per
            // point assumes a 32-bit target format.
            std::memcpy(&pixel, static_cast<const uint8_t*>(locked.pBits) + p.y * locked.Pitch + p.x * 4, 4);
            // Drops the top byte, so alpha does not affect the comparison.
            colours.push_back(pixel & 0xFFFFFFu);
        }
        copy->UnlockRect();
    }
    // Outside the block above because the surface may have been created even when the copy or the
    // lock failed.
    if (copy)
        copy->Release();
    // GetRenderTarget added a reference that has to be given back; one left over would keep the
    // surface alive and can block a later device reset.
    target->Release();
    return colours;
}

TEST_F(Application, LetterboxBarsCoverEverythingOutsideTheVirtualScreen)
{
    CTestApplication& app = Start();
    // White far beyond the virtual screen on every side.
    app.draw = [](graphics::CRenderer& renderer) {
        // In virtual-screen units of 1920 x 1080, so without the bars every sampled pixel would be
        // white.
        const core::CPointF everywhere[4] = {{-4000, -4000}, {6000, -4000}, {6000, 6000}, {-4000, 6000}};
        renderer.FillQuad(everywhere, graphics::kColorWhite);
    };
    struct Case
    {
        int width;
        int height;
        // Points in the bars and inside the virtual screen.
        std::vector<core::CPointI> bars;
        std::vector<core::CPointI> inside;
    };
    // For 320 x 240 the picture is 320 * 9 / 16 = 180 high, leaving (240 - 180) / 2 = 30 pixels on
    // each side: rows 30 to 209 are picture. For 480 x 180 it is 320 wide, columns 80 to 399.
    // Several points lie within a few pixels of these edges to catch a bar of the wrong size.
    const Case cases[] = {
        // 16:9 in 320 x 240: 30-pixel bars above and below.
        {320, 240, {{160, 2}, {160, 28}, {5, 212}, {300, 237}}, {{160, 32}, {1, 120}, {318, 207}}},
        // 16:9 in 480 x 180: 80-pixel bars left and right.
        {480, 180, {{2, 90}, {78, 10}, {402, 170}, {477, 90}}, {{82, 90}, {240, 1}, {397, 178}}},
    };
    for (const Case& c : cases)
    {
        app.ChangeScreenMode(false, true, c.width, c.height);
        ASSERT_EQ(app.m_Renderer.GetWidth(), unsigned(c.width));
        // The frame is driven by hand instead of through Run, so that the pixels can be read in
        // the middle of it.
        ASSERT_TRUE(app.m_Renderer.BeginFrame());
        app.Render(app.m_Renderer);
        // The bars come after the scene, as they have to paint over what spilled outside the
        // virtual screen.
        app.DrawLetterboxBars();
        // Drawing still queued in the render context would be missing from the surface, so it is
        // flushed before the read, and the read comes before EndFrame closes the frame.
        app.m_Renderer.GetRenderContext().Flush();
        const std::vector<uint32_t> bars = ReadBackBuffer(c.bars);
        const std::vector<uint32_t> inside = ReadBackBuffer(c.inside);
        app.m_Renderer.EndFrame();
        EXPECT_EQ(bars, std::vector<uint32_t>(c.bars.size(), 0x000000u)) << c.width << "x" << c.height;
        EXPECT_EQ(inside, std::vector<uint32_t>(c.inside.size(), 0xFFFFFFu)) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace mw::test
