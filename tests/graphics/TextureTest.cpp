// Device textures: uploads of every device format, pixel copies read back by
// format, the least-recently-used chain, and PVR data checked against the
// texture before it is copied.

#include "graphics/Texture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "core/TimeManager.h"
#include "graphics/PvrReader.h"
#include "graphics/TextureManager.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"

namespace
{

using namespace mw::graphics;
using mw::test::CRendererWindow;

// Level 0 of the device texture as tightly packed rows.
std::vector<uint8_t> ReadLevel(CTexture& texture)
{
    // Stays empty when there is no device texture or the lock fails, so a comparison with the
    // expected bytes fails instead of reading through a null pointer.
    std::vector<uint8_t> bytes;
    IDirect3DTexture9* device = texture.PeekD3DTexture();
    D3DLOCKED_RECT locked{};
    if (!device || FAILED(device->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return bytes;
    const size_t row = TextureRowBytes(texture.GetFormat(), texture.GetWidth());
    for (unsigned y = 0; y < TextureRowCount(texture.GetFormat(), texture.GetHeight()); ++y)
    {
        // Rows in the locked memory are Pitch bytes apart, which may be more than the row itself,
        // so the padding is stepped over. For the DXT formats a row is a row of 4x4 blocks: 16x8
        // in DXT1 gives two rows of 32 bytes.
        const auto* p = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch);
        bytes.insert(bytes.end(), p, p + row);
    }
    device->UnlockRect(0);
    return bytes;
}

// Since 13 is odd, the values repeat only after 256 bytes, so neighbouring rows differ and a row
// copied to the wrong place or with the wrong pitch shows up.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 13 + 1);
    return bytes;
}

// A time manager whose clock the test sets; each Step publishes a new frame stamp.
class CFrames
{
public:
    // The time manager reads m_Now through the captured this pointer. m_Now is therefore declared
    // first, and an object of this class must stay where it was made.
    CFrames() : m_Time([this] { return m_Now; }) { m_Time.Update(); }
    uint32_t Step(double ms = 100)
    {
        m_Now += ms;
        m_Time.Update();
        return mw::core::GetFrameTimeStamp();
    }

private:
    double m_Now = 0;
    mw::core::CTimeManager m_Time;
};

TEST(Texture, UploadCopiesEveryDeviceFormatAndCountsItsMemory)
{
    CRendererWindow window(32, 32, 32, 32);
    ASSERT_TRUE(window.Ready());
    CTextureManager manager;
    uint32_t expectedMemory = 0;
    // The textures of earlier turns stay loaded, so the expected memory adds up over the formats:
    // 512, three times 256, 64 and twice 128, which is 1600 bytes at the end.
    for (uint8_t format :
         {FormatArgb8888, FormatArgb4444, FormatRgb565, FormatArgb1555, FormatDxt1, FormatDxt3, FormatDxt5})
    {
        SCOPED_TRACE(int(format));
        CTexture& texture = manager.AddTexture(16, 8, 0);
        texture.SetFormat(format);
        ASSERT_TRUE(texture.CreateD3DTexture());
        const size_t size = TextureRowBytes(format, 16) * TextureRowCount(format, 8);
        EXPECT_EQ(size, 16u * 8 * TextureFormatBits(format) / 8);
        const std::vector<uint8_t> data = Pattern(size);
        // Each refused call is wrong in one thing only: the height, the width, then one byte too
        // few. The correct call follows, and the read-back shows exactly its data.
        EXPECT_FALSE(texture.Upload(data.data(), size, 16, 4, format));
        EXPECT_FALSE(texture.Upload(data.data(), size, 8, 8, format));
        EXPECT_FALSE(texture.Upload(data.data(), size - 1, 16, 8, format));
        ASSERT_TRUE(texture.Upload(data.data(), size, 16, 8, format));
        EXPECT_EQ(ReadLevel(texture), data);
        EXPECT_EQ(texture.GetMemorySize(), int32_t(size));
        expectedMemory += uint32_t(size);
        EXPECT_EQ(manager.GetUsedMemory(), expectedMemory);
    }
    manager.ReleaseAllDeviceTextures();
    EXPECT_EQ(manager.GetUsedMemory(), 0u);
}

TEST(Texture, PixelCopyHoldsThirtyTwoBitPixelsWhateverTheFormat)
{
    CRendererWindow window(32, 32, 32, 32);
    ASSERT_TRUE(window.Ready());
    CTextureManager manager;

    CTexture& argb = manager.AddTexture(4, 2, 0);
    const uint32_t pixels[8] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00,
                                0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    ASSERT_TRUE(argb.UploadPixels(pixels));
    argb.ReadPixels();
    EXPECT_EQ(argb.GetPixelCopy(), nullptr); // no copy, nothing to fill
    argb.CreatePixelBuffer();
    argb.ReadPixels();
    ASSERT_NE(argb.GetPixelCopy(), nullptr);
    EXPECT_EQ(std::memcmp(argb.GetPixelCopy(), pixels, sizeof pixels), 0);

    // 16-bit texels become B, G, R, A words, not raw rows.
    CTexture& rgb565 = manager.AddTexture(3, 1, 0);
    rgb565.SetFormat(FormatRgb565);
    // Full red, full green and full blue in 5, 6 and 5 bits. Each widens to 0xFF in its own
    // channel, and alpha is filled with 0xFF because the format has none.
    const uint16_t texels[3] = {0xF800, 0x07E0, 0x001F};
    ASSERT_TRUE(rgb565.CreateD3DTexture());
    ASSERT_TRUE(rgb565.Upload(texels, sizeof texels, 3, 1, FormatRgb565));
    rgb565.CreatePixelBuffer();
    rgb565.ReadPixels();
    const auto* copy = reinterpret_cast<const uint32_t*>(rgb565.GetPixelCopy());
    EXPECT_EQ(copy[0], 0xFFFF0000u);
    EXPECT_EQ(copy[1], 0xFF00FF00u);
    EXPECT_EQ(copy[2], 0xFF0000FFu);

    // The copy goes with the device texture.
    argb.ReleaseDeviceTexture();
    EXPECT_EQ(argb.GetPixelCopy(), nullptr);
    EXPECT_FALSE(argb.UploadPixelCopy());
}

TEST(Texture, ChainOrdersTexturesByTheirLastDrawOncePerFrame)
{
    CRendererWindow window(32, 32, 32, 32);
    ASSERT_TRUE(window.Ready());
    CFrames frames;
    CTextureManager manager;
    CTexture& a = manager.AddTexture(4, 4, 0);
    CTexture& b = manager.AddTexture(4, 4, 0);
    CTexture& c = manager.AddTexture(4, 4, 0);

    // Before the first frame the stamp is 0, the same as a new texture's last
    // use; loading still puts it into the chain.
    ASSERT_EQ(mw::core::GetFrameTimeStamp(), 0u);
    // GetD3DTexture stands for a draw here: it creates the device texture if needed and marks the
    // texture as used in the current frame.
    ASSERT_NE(a.GetD3DTexture(), nullptr);
    EXPECT_TRUE(a.IsInChain());
    EXPECT_EQ(manager.GetOldest(), &a);

    const uint32_t first = frames.Step();
    b.GetD3DTexture();
    c.GetD3DTexture();
    // The texture a was the only one in the chain; used under the new stamp it moves behind b and
    // c, so the order from the oldest is b c a.
    a.GetD3DTexture();
    EXPECT_EQ(manager.GetOldest(), &b);
    EXPECT_EQ(manager.GetNewest(), &a);
    EXPECT_EQ(a.GetLastUse(), first);
    // Drawn again in the same frame: nothing moves.
    b.GetD3DTexture();
    EXPECT_EQ(manager.GetOldest(), &b);

    // Next frame: drawing the oldest of three makes the second the oldest.
    frames.Step();
    // The stamp is new, so b moves to the end and the order becomes c a b. The links between
    // neighbours are checked as well as the two ends.
    b.GetD3DTexture();
    EXPECT_EQ(manager.GetOldest(), &c);
    EXPECT_EQ(c.GetNewer(), &a);
    EXPECT_EQ(a.GetNewer(), &b);
    EXPECT_EQ(manager.GetNewest(), &b);

    // Releasing the middle one joins its neighbours; the ends follow the rest.
    a.ReleaseDeviceTexture();
    EXPECT_FALSE(a.IsInChain());
    EXPECT_EQ(c.GetNewer(), &b);
    EXPECT_EQ(b.GetOlder(), &c);
    // Unload takes the texture out of the chain and also sets kUnloaded. Only b is left, so it is
    // both the oldest and the newest.
    c.Unload();
    EXPECT_TRUE(c.GetFlags() & CTexture::kUnloaded);
    EXPECT_EQ(manager.GetOldest(), &b);
    EXPECT_EQ(manager.GetNewest(), &b);
    b.Unlink();
    EXPECT_EQ(manager.GetOldest(), nullptr);
    EXPECT_EQ(manager.GetNewest(), nullptr);
}

TEST(Texture, FormatsWithoutDeviceTextureAreLoggedAndStayUnloaded)
{
    CRendererWindow window(32, 32, 32, 32);
    ASSERT_TRUE(window.Ready());
    mw::test::CLogCapture log;
    CTextureManager manager;
    PvrHeader header;
    // Pixel type 25 is a 4-bit format, so 8x8 pixels need 32 bytes. The header parses correctly;
    // it is the device texture that cannot be made, and the number in the logged line is the value
    // of FormatPvrtc4.
    const std::vector<uint8_t> pvrtc = mw::tools::MakePvr(8, 8, 25, std::vector<uint8_t>(32));
    ASSERT_TRUE(ParsePvrHeader(pvrtc.data(), pvrtc.size(), header));
    EXPECT_EQ(header.Format, FormatPvrtc4);
    CTexture& texture = manager.AddTexture(8, 8, 0);
    texture.SetFormat(header.Format);
    EXPECT_EQ(texture.GetD3DTexture(), nullptr);
    EXPECT_TRUE(log.Contains("[texman][3]: unknown format for windows texture: 8"));
    EXPECT_TRUE(log.Contains("[texman][3]: Can't create surface"));
    EXPECT_EQ(manager.GetUsedMemory(), 0u);
    EXPECT_FALSE(texture.UploadPixelCopy());
}

// Each case gets a fresh 8x4 texture and a file that fits it or differs in one respect.
TEST(Texture, PvrDataMustFitTheTextureBeforeItIsCopied)
{
    CRendererWindow window(32, 32, 32, 32);
    ASSERT_TRUE(window.Ready());
    CTextureManager manager;
    const mw::tools::Picture picture = mw::tools::GradientPicture(8, 4);
    struct Case
    {
        const char* name;
        uint8_t pixelType;
        unsigned width, height;
        long trim; // bytes taken off the end of the pixel data
        bool packed;
        bool loads;
    };
    // The last case has the same 32 pixels and 128 bytes as the texture, but as 4x8. Comparing
    // byte counts would let it through, so the width and height must be compared too.
    const Case cases[] = {
        {"565", 2, 8, 4, 0, false, true},
        {"8888 packed", 5, 8, 4, 0, true, true},
        {"data one byte short", 5, 8, 4, 1, false, false},
        {"data one byte short, packed", 2, 8, 4, 1, true, false},
        {"other size", 5, 4, 8, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mw::tools::Picture source = picture;
        // Only the shape is relabelled; 8x4 and 4x8 both have 32 pixels, so the pixel data still
        // fits the picture.
        source.Width = c.width;
        source.Height = c.height;
        std::vector<uint8_t> data = mw::tools::PvrPixelData(source, c.pixelType);
        // Trimmed before packing, so the packed file unpacks without error and is found short only
        // when its data is measured against the texture.
        data.resize(data.size() - size_t(c.trim));
        std::vector<uint8_t> file = mw::tools::MakePvr(c.width, c.height, c.pixelType, data);
        if (c.packed)
            file = mw::tools::PackLzo(file);
        CTexture& texture = manager.AddTexture(8, 4, 0);
        texture.SetFormat(PvrPixelTypeToFormat(c.pixelType));
        ASSERT_TRUE(texture.CreateD3DTexture());
        EXPECT_EQ(LoadPvrDataFromMemory(file.data(), uint32_t(file.size()), c.packed, texture), c.loads);
        if (c.loads)
        {
            EXPECT_EQ(ReadLevel(texture), data);
        }
    }
}

} // namespace
