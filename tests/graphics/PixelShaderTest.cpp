// Pixel shaders loaded from data files, on the renderer's shader stack: the
// demo blur, failures that leave the shader harmless, and the release of
// every device shader before the device goes.

#include "graphics/PixelShader.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "graphics/D3DDevice.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::graphics::CPixelShader;
using mw::graphics::CRenderer;
using mw::test::CRendererWindow;

// Drawing with this colour leaves the texture's own colour unchanged: without a shader, 0xFF204080
// reads back as 0x204080 in the tests below.
constexpr mw::graphics::CColor kWhite{255, 255, 255, 255};

// Inverts the colour, keeps the alpha.
constexpr const char* kInvert = "sampler2D Image : register(s0);\n"
                                "float4 PixelShader(float2 uv : TEXCOORD0) : COLOR\n"
                                "{\n"
                                "    float4 c = tex2D(Image, uv);\n"
                                "    return float4(1 - c.rgb, c.a);\n"
                                "}\n";

// Runs a test in a folder of its own (the resource file system reads below
// the current folder) with the log in it.
class CDataFolder
{
public:
    // The old folder is saved before the change. The log gets a full path in a folder made for
    // this test, so lines from other tests cannot be in it.
    CDataFolder()
    {
        m_Saved = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        mw::core::CLog::GetInstance().Open(mw::core::Utf8ToWide((m_Dir.Path() / "log.mwlog").string()));
    }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time m_Dir goes.
    ~CDataFolder() { std::filesystem::current_path(m_Saved); }
    // A copy's destructor would switch the current folder back while the test was still using it.
    CDataFolder(const CDataFolder&) = delete;
    CDataFolder& operator=(const CDataFolder&) = delete;

    void Write(const std::string& relative, const std::string& bytes) const { m_Dir.Write(relative, bytes); }
    std::string Log() const
    {
        // Lines still buffered in the log would be missing from the file read next.
        mw::core::CLog::GetInstance().Flush();
        return mw::test::ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }
    // The log's lines after "log created".
    std::string LoggedLines() const
    {
        const std::string text = Log();
        // Cuts after the first newline: "a\nb\n" gives "b\n". A log without a newline gives an
        // empty string.
        const size_t end = text.find('\n');
        return end == std::string::npos ? std::string() : text.substr(end + 1);
    }

private:
    mw::test::CTempDir m_Dir;
    std::filesystem::path m_Saved;
};

using mw::test::WireShaders;

// Draws a 2x2 texture of one colour over a 16x16 square with the shader on
// the stack and reads the middle as 0xRRGGBB.
uint32_t DrawThrough(CRendererWindow& fixture, CPixelShader* shader, uint32_t argb)
{
    CRenderer& renderer = fixture.Renderer();
    // With every texel alike, filtering and the exact sampling position cannot affect the colour
    // read back.
    IDirect3DTexture9* texture = CRendererWindow::MakeTexture(2, 2, [argb](unsigned, unsigned) { return argb; });
    EXPECT_NE(texture, nullptr);
    EXPECT_TRUE(renderer.BeginFrame());
    // The push and pop confine the shader to this one draw, so calls that follow each other do not
    // inherit it.
    renderer.PushState();
    renderer.SetPixelShader(shader);
    renderer.DrawTexture(texture, {0, 0, 16, 16}, {}, kWhite);
    renderer.PopState();
    const auto pixels = fixture.ReadPixels();
    renderer.EndFrame();
    texture->Release();
    // (8, 8) is the middle of the 16x16 square, away from its edges. 0xDEAD stands for a failed
    // read and matches none of the colours the tests expect.
    return pixels.empty() ? 0xDEADu : fixture.At(pixels, 8, 8);
}

TEST(PixelShader, DemoBlurTurnsASharpEdgeIntoARampWhenDrawnAtHalfSize)
{
    CRendererWindow fixture(960, 540, 960, 540);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    WireShaders(renderer);
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    // Declared after the fixture, so it is destroyed first, while the renderer still exists.
    CPixelShader blur;
    const bool loaded = blur.LoadShader("properties/shaders/blur.txt", "PixelShader", "ps_2_0");
    // The folder is restored before the result is asserted; a failing ASSERT returns at once and
    // would leave later tests running in the data folder.
    std::filesystem::current_path(saved);
    ASSERT_TRUE(loaded);
    ASSERT_NE(blur.GetDeviceShader(), nullptr);

    // The captured picture: the left half black, the right half white.
    IDirect3DTexture9* picture = CRendererWindow::MakeTexture(
        1920, 1080, [](unsigned x, unsigned) { return x < 960 ? 0xFF000000u : 0xFFFFFFFFu; });
    IDirect3DTexture9* half = CRendererWindow::MakeTexture(960, 540, nullptr, D3DUSAGE_RENDERTARGET);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(half, nullptr);
    auto downsample = [&](CPixelShader* shader) {
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.SetRenderTarget(half);
        renderer.PushState();
        renderer.SetPixelShader(shader);
        renderer.SetBlendMode(1);
        renderer.DrawTexture(picture, {0, 0, 960, 540}, {}, kWhite);
        renderer.PopState();
        // The pixels are read while the half-size texture is still the target; switching back to
        // the default target comes afterwards.
        const auto pixels = fixture.ReadPixels();
        renderer.SetRenderTarget(nullptr);
        renderer.EndFrame();
        std::vector<int> row;
        // Takes row 270, the middle of 540. Blue alone is enough for a black and white picture. A
        // failed read leaves the row empty, which the callers' size check catches.
        for (unsigned x = 0; x < 960 && !pixels.empty(); ++x)
            row.push_back(static_cast<int>(fixture.At(pixels, x, 270) & 0xFF));
        return row;
    };
    auto between = [](const std::vector<int>& row) {
        int count = 0;
        // Each comparison adds 0 or 1. Values 3 to 252 count as grey, so small rounding errors at
        // either end still pass as black or white.
        for (int v : row)
            count += v > 2 && v < 253;
        return count;
    };

    // The unshaded pass is the control: it shows that the ramp measured next comes from the shader
    // and not from the scaling.
    const std::vector<int> sharp = downsample(nullptr);
    ASSERT_EQ(sharp.size(), 960u);
    EXPECT_EQ(between(sharp), 0) << "halving alone keeps the edge sharp";

    const std::vector<int> soft = downsample(&blur);
    ASSERT_EQ(soft.size(), 960u);
    EXPECT_GE(between(soft), 3) << "the edge becomes a ramp";
    EXPECT_LE(between(soft), 8) << "only near the edge";
    // Columns 400 and 560 lie 80 pixels either side of the edge at 480, where the blur must have
    // left black and white as they were.
    EXPECT_LE(soft[400], 1);
    EXPECT_GE(soft[560], 254);
    // A drop of one level is allowed for rounding: 120 after 121 passes, 119 after 121 fails.
    for (size_t x = 1; x < soft.size(); ++x)
        ASSERT_GE(soft[x] + 1, soft[x - 1]) << "rising across the edge at " << x;
    picture->Release();
    half->Release();
}

TEST(PixelShader, SyntaxErrorIsLoggedAndLeavesTheShaderDrawingNothingSpecial)
{
    CDataFolder folder;
    folder.Write("properties/shaders/broken.txt", "float4 PixelShader() : COLOR\n{\n    return 1\n}\n");
    CRendererWindow fixture(32, 32, 32, 32);
    ASSERT_TRUE(fixture.Ready());
    WireShaders(fixture.Renderer());
    CPixelShader shader;
    EXPECT_FALSE(shader.LoadShader("properties/shaders/broken.txt", "PixelShader", "ps_2_0"));
    EXPECT_NE(folder.Log().find("[graphics][3]: LoadShader failed: memory(4,1): error: syntax error"),
              std::string::npos)
        << folder.Log();
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
    EXPECT_EQ(shader.GetConstantTable(), nullptr);
    // The shader object is passed even though it holds no device shader, and the draw must treat
    // it like a null pointer.
    EXPECT_EQ(DrawThrough(fixture, &shader, 0xFF204080), 0x204080u) << "drawn as without a shader";
}

TEST(PixelShader, ReleasedShaderDrawsUnshadedUntilTheDeviceIsMadeAnew)
{
    CDataFolder folder;
    folder.Write("invert.txt", kInvert);
    CRendererWindow fixture(32, 32, 32, 32);
    ASSERT_TRUE(fixture.Ready());
    CRenderer& renderer = fixture.Renderer();
    WireShaders(renderer);
    CPixelShader shader;
    ASSERT_TRUE(shader.LoadShader("invert.txt", "PixelShader", "ps_2_0"));
    // Each channel is subtracted from 0xFF: 0x20, 0x40 and 0x80 become 0xDF, 0xBF and 0x7F.
    EXPECT_EQ(DrawThrough(fixture, &shader, 0xFF204080), 0xDFBF7Fu);

    IDirect3DPixelShader9* device = shader.GetDeviceShader();
    // Our own reference keeps the pointer valid after the release below, so that the count
    // returned by the last Release can be checked.
    device->AddRef();
    mw::graphics::ReleaseAllPixelShaders();
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
    EXPECT_EQ(DrawThrough(fixture, &shader, 0xFF204080), 0x204080u) << "the same device draws it unshaded";
    // The draw unbound it from the device, which held the last reference but ours.
    EXPECT_EQ(device->Release(), 0u) << "the table's reference went";

    // A device made anew gets the shader back from its compiled code.
    renderer.ReleaseDeviceResources(false);
    // LoadShader is not called again, so the shader checked next must have been rebuilt while the
    // graphics were set up.
    ASSERT_TRUE(renderer.InitGraphics());
    EXPECT_NE(shader.GetDeviceShader(), nullptr);
    EXPECT_EQ(DrawThrough(fixture, &shader, 0xFF204080), 0xDFBF7Fu);
    EXPECT_EQ(folder.LoggedLines().find("graphics"), std::string::npos) << folder.Log();
}

TEST(PixelShader, LoadingAgainReleasesTheFirstDeviceShader)
{
    CDataFolder folder;
    folder.Write("invert.txt", kInvert);
    CRendererWindow fixture(32, 32, 32, 32);
    ASSERT_TRUE(fixture.Ready());
    WireShaders(fixture.Renderer());
    CPixelShader shader;
    ASSERT_TRUE(shader.LoadShader("invert.txt", "PixelShader", "ps_2_0"));
    IDirect3DPixelShader9* first = shader.GetDeviceShader();
    first->AddRef();
    ASSERT_TRUE(shader.LoadShader("invert.txt", "PixelShader", "ps_2_0"));
    // Nothing was drawn with the first shader, so the device has no binding to it. A count of 0
    // therefore shows that the second load gave up the object's reference.
    EXPECT_EQ(first->Release(), 0u) << "released before the second was made";
    ASSERT_NE(shader.GetDeviceShader(), nullptr);
    EXPECT_NE(shader.GetConstantTable(), nullptr);
    EXPECT_EQ(DrawThrough(fixture, &shader, 0xFF000000), 0xFFFFFFu);

    IDirect3DPixelShader9* second = shader.GetDeviceShader();
    second->AddRef();
    shader.Release();
    // The draw above left the second shader bound to the device, which keeps a reference. Drawing
    // without a shader drops that binding; otherwise the count below would not reach 0.
    DrawThrough(fixture, nullptr, 0xFF000000);
    EXPECT_EQ(second->Release(), 0u) << "with the device's binding gone, ours was the last";
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
}

TEST(PixelShader, WithoutDeviceOrFileLoadingFailsQuietly)
{
    CDataFolder folder;
    folder.Write("invert.txt", kInvert);
    // A precondition: fixtures of earlier tests must have taken their device with them, or the
    // first load would not meet the case it is meant for.
    ASSERT_EQ(mw::graphics::CD3DDevice::GetInstance().GetDevice(), nullptr);
    CPixelShader shader;
    EXPECT_FALSE(shader.LoadShader("invert.txt", "PixelShader", "ps_2_0")) << "no device";
    {
        // The inner scope ends the fixture before the log is examined, so anything logged while it
        // shuts down is included.
        CRendererWindow fixture(32, 32, 32, 32);
        ASSERT_TRUE(fixture.Ready());
        EXPECT_FALSE(shader.LoadShader("missing.txt", "PixelShader", "ps_2_0"));
        EXPECT_FALSE(shader.LoadShader("invert.txt", "PixelShader", "vs_2_0")) << "a refused profile";
    }
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
    const std::string lines = folder.LoggedLines();
    // Equal first and last positions mean the text occurs at most once; the next check proves that
    // it is there.
    EXPECT_EQ(lines.find("LoadShader failed"), lines.rfind("LoadShader failed")) << "only the profile is logged";
    EXPECT_NE(lines.find("LoadShader failed: memory: error: unsupported profile 'vs_2_0'"), std::string::npos) << lines;
    // Both searches must land on the same offset, so the first line from the graphics channel is
    // the profile's. An earlier message for the missing device or file would move the second
    // offset forward.
    EXPECT_EQ(lines.find("graphics][3]: LoadShader failed"), lines.find("graphics]"))
        << "nothing for the missing device or file: " << lines;
}

} // namespace
