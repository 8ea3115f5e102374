// Whole-level replacement of a texture without a lock: what is drawn, what a
// later lock reads (the CPU copy brought back from GL), partial locks after
// it, a lost device's reset, and what is refused.

#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

using mw::platform::d3d9::ReplaceTextureLevel;
using mw::platform::d3d9::SimulateDeviceLost;

// Checks a replaced level from two sides: by drawing it and by locking it.
class D3D9TextureReplace : public D3D9Fixture
{
protected:
    std::vector<uint32_t> DrawIntoArgbTarget(IDirect3DTexture9* texture, UINT width, UINT height)
    {
        SetFrameworkStates();
        // Must follow SetFrameworkStates, which turns blending on. Without blending and with white
        // diffuse, each texel reaches the target with its own alpha, so 0x80FF0000 reads back as
        // 0x80FF0000.
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return DrawIntoTarget(texture, width, height, D3DFMT_A8R8G8B8, 0xFFFFFFFF);
    }

    // The bytes of a whole level as a read-only lock hands them out.
    static std::vector<uint8_t> LockedBytes(IDirect3DTexture9* texture, UINT level, size_t size)
    {
        // Copies the bytes in one run, so it suits levels whose pitch equals their row size. A
        // refused lock gives an empty vector, which matches no expected contents.
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return {};
        const auto* bits = static_cast<const uint8_t*>(locked.pBits);
        std::vector<uint8_t> bytes(bits, bits + size);
        texture->UnlockRect(level);
        return bytes;
    }
};

// Gives the values in the machine's byte order, so on a little-endian one 0x80FF0000 becomes 00 00
// FF 80. A braced list needs T spelled out, since it can't be deduced from one.
template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values)
{
    const auto* first = reinterpret_cast<const uint8_t*>(values.data());
    return std::vector<uint8_t>(first, first + values.size() * sizeof(T));
}

TEST_F(D3D9TextureReplace, ReplacedLevelIsDrawnAndLockedBackByteForByte)
{
    // 6 x 2 pixels: 16-bit rows of 12 bytes, no padding. The old contents
    // (zeros) must be gone everywhere; X8's stored byte comes back as given.
    struct Case
    {
        const char* Name;
        D3DFORMAT Format;
        std::vector<uint8_t> Bytes;
        uint32_t Expected[2]; // drawn colour of the first and the last pixel
    };
    // X8 draws as opaque, so 0x12FF0000 shows as 0xFFFF0000. In A1R5G5B5, 0xFC00 is alpha 1 and
    // red 31, and 0x03E0 is alpha 0 and green 31. In A4R4G4B4 each digit is doubled: 0x1234 gives
    // 0x11223344.
    const Case cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8,
         Bytes<uint32_t>({0x80FF0000, 0xFF112233, 0x01020304, 0x00000000, 0xFFFFFFFF, 0x4000FF00, 0x12345678,
                          0x9ABCDEF0, 0x11111111, 0x22222222, 0x33333333, 0xFF0000FF}),
         {0x80FF0000, 0xFF0000FF}},
        {"X8R8G8B8", D3DFMT_X8R8G8B8,
         Bytes<uint32_t>({0x12FF0000, 0x00112233, 0x01020304, 0x00000000, 0xFFFFFFFF, 0x4000FF00, 0x12345678,
                          0x9ABCDEF0, 0x11111111, 0x22222222, 0x33333333, 0x7F0000FF}),
         {0xFFFF0000, 0xFF0000FF}},
        {"R5G6B5", D3DFMT_R5G6B5,
         Bytes<uint16_t>({0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0xFFFF, 0x0001, 0x0020, 0x0800, 0xABCD, 0x5555,
                          0x001F}),
         {0xFFFF0000, 0xFF0000FF}},
        {"A1R5G5B5", D3DFMT_A1R5G5B5,
         Bytes<uint16_t>({0xFC00, 0x03E0, 0x801F, 0x7FFF, 0x1234, 0x8421, 0x0001, 0xFFFF, 0x4210, 0xABCD, 0x5555,
                          0x03E0}),
         {0xFFFF0000, 0x0000FF00}},
        {"A4R4G4B4", D3DFMT_A4R4G4B4,
         Bytes<uint16_t>({0xF800, 0x80F0, 0x0F0F, 0x1234, 0xFEDC, 0x0001, 0x1111, 0x7777, 0x8888, 0xABCD, 0x5A5A,
                          0x1234}),
         {0xFF880000, 0x11223344}},
    };
    for (const Case& c : cases)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(6, 2, 1, 0, c.Format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK) << c.Name;
        // A lock first, so the CPU copy exists with other contents.
        EXPECT_EQ(LockedBytes(texture, 0, c.Bytes.size()), std::vector<uint8_t>(c.Bytes.size(), 0)) << c.Name;
        // The level must be unlocked by now, as a replacement during a lock is refused.
        ASSERT_EQ(ReplaceTextureLevel(texture, 0, c.Bytes.data(), c.Bytes.size()), D3D_OK) << c.Name;

        // Drawn before the next lock, so the picture shows what the replacement itself did and not
        // what a lock may have brought up to date.
        const std::vector<uint32_t> pixels = DrawIntoArgbTarget(texture, 6, 2);
        // Stops here if the read failed, before At would throw.
        ASSERT_EQ(pixels.size(), 12u) << c.Name;
        EXPECT_EQ(Hex(At(pixels, 0, 0, 6)), Hex(c.Expected[0])) << c.Name;
        EXPECT_EQ(Hex(At(pixels, 5, 1, 6)), Hex(c.Expected[1])) << c.Name;
        EXPECT_EQ(LockedBytes(texture, 0, c.Bytes.size()), c.Bytes) << c.Name;
        texture->Release();
    }
}

TEST_F(D3D9TextureReplace, PartialLockAfterReplacingKeepsTheRestOfTheLevel)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    const std::vector<uint32_t> blue(16, 0xFF0000FF);
    ASSERT_EQ(ReplaceTextureLevel(texture, 0, blue.data(), blue.size() * 4), D3D_OK);
    // Right and bottom are exclusive, so this is the 2 x 2 block of x and y 2 to 3.
    const RECT corner = {2, 2, 4, 4};
    D3DLOCKED_RECT part{};
    ASSERT_EQ(texture->LockRect(0, &part, &corner, 0), D3D_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(part.pBits), 0xFF0000FFu) << "the lock sees the replaced pixels";
    // The pointer starts at the rectangle's corner, but its rows are still the whole level's pitch
    // apart. Only 8 bytes of each row are written.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(part.pBits) + y * part.Pitch)[x] = 0xFFFF0000;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    // Twelve pixels must still be blue. They would not be if the lock had worked on a CPU copy
    // from before the replacement.
    std::vector<uint32_t> pixels = DrawIntoArgbTarget(texture, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Hex(At(pixels, x, y, 4)), Hex(x >= 2 && y >= 2 ? 0xFFFF0000 : 0xFF0000FF)) << x << ", " << y;

    // Replacing again after the lock, then locking again: the newest wins.
    std::vector<uint32_t> green(16, 0xFF00FF00);
    // The first pixel differs in colour and alpha, so a shifted or flipped level would show.
    green[0] = 0x80FFFFFF;
    ASSERT_EQ(ReplaceTextureLevel(texture, 0, green.data(), green.size() * 4), D3D_OK);
    // The partial lock left a CPU copy with a red corner, and this lock must not hand that out.
    // Here the lock comes before the draw, so both orders are covered.
    EXPECT_EQ(LockedBytes(texture, 0, 64), Bytes(green));
    pixels = DrawIntoArgbTarget(texture, 4, 4);
    EXPECT_EQ(Hex(At(pixels, 0, 0, 4)), Hex(0x80FFFFFF));
    EXPECT_EQ(Hex(At(pixels, 3, 3, 4)), Hex(0xFF00FF00));
    texture->Release();
}

TEST_F(D3D9TextureReplace, OtherLevelsPoolsAndBlockFormatsReplaceAsALockWould)
{
    // Level 1 of a 4x4 texture is 2x2; level 0 stays as it was.
    IDirect3DTexture9* mipped = nullptr;
    // Level 0 takes 4 x 4 x 4 = 64 bytes and level 1 takes 2 x 2 x 4 = 16. The zeros read from
    // level 0 show that the write went to level 1 alone.
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mipped, nullptr), D3D_OK);
    const std::vector<uint32_t> level1 = {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C};
    ASSERT_EQ(ReplaceTextureLevel(mipped, 1, level1.data(), 16), D3D_OK);
    EXPECT_EQ(LockedBytes(mipped, 1, 16), Bytes(level1));
    EXPECT_EQ(LockedBytes(mipped, 0, 64), std::vector<uint8_t>(64, 0));
    mipped->Release();

    // A system-memory texture has no GL side: the bytes live in its CPU copy.
    IDirect3DTexture9* system = nullptr;
    // Checked by locking only, since Direct3D 9 does not draw from this pool.
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
    ASSERT_EQ(ReplaceTextureLevel(system, 0, level1.data(), 16), D3D_OK);
    EXPECT_EQ(LockedBytes(system, 0, 16), Bytes(level1));
    system->Release();

    // A dynamic texture and an 8x8 DXT1 texture (four red blocks).
    IDirect3DTexture9* dynamic = nullptr;
    // In the default pool a plain texture must be dynamic to be locked, and replacement follows
    // the same rule.
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    ASSERT_EQ(ReplaceTextureLevel(dynamic, 0, level1.data(), 16), D3D_OK);
    std::vector<uint32_t> pixels = DrawIntoArgbTarget(dynamic, 2, 2);
    EXPECT_EQ(Hex(At(pixels, 1, 1, 2)), Hex(0xFF0A0B0C));
    EXPECT_EQ(LockedBytes(dynamic, 0, 16), Bytes(level1));
    dynamic->Release();

    IDirect3DTexture9* dxt = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
    // Four red blocks: colour 0 = 0xF800, both colours equal, every index 0.
    std::vector<uint8_t> blocks(32, 0);
    // Colours are stored low byte first, so 0xF8 in byte 1 of each 8-byte block makes colour 0
    // equal 0xF800. The other bytes stay zero, so every index picks colour 0.
    for (size_t block = 0; block < 4; ++block)
        blocks[block * 8 + 1] = 0xF8;
    ASSERT_EQ(ReplaceTextureLevel(dxt, 0, blocks.data(), blocks.size()), D3D_OK);
    // (1, 1) lies in the first block and (6, 6) in the last, so both ends of the data are drawn.
    pixels = DrawIntoArgbTarget(dxt, 8, 8);
    EXPECT_EQ(Hex(At(pixels, 1, 1, 8)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(At(pixels, 6, 6, 8)), Hex(0xFFFF0000));
    EXPECT_EQ(LockedBytes(dxt, 0, blocks.size()), blocks);
    dxt->Release();
}

TEST_F(D3D9TextureReplace, ReplacedPixelsSurviveALostDeviceAndItsReset)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    std::vector<uint32_t> argb(16);
    // Each pixel gets its own colour: red i x 0x10, green i x 0x0F, blue i x 0x07. The largest,
    // for i = 15, is 0xFFF0E169, so no channel spills into the next and alpha stays 0xFF.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x100F07);
    ASSERT_EQ(ReplaceTextureLevel(texture, 0, argb.data(), argb.size() * 4), D3D_OK);

    // The device answers once that it is lost and then that it can be reset, so the order of the
    // checks below matters. The lock sits between them to run while the device is still lost.
    SimulateDeviceLost(m_Device, 1);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(LockedBytes(texture, 0, 64), Bytes(argb)) << "a managed texture is readable while lost";
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS params = WindowedParams();
    // The managed texture is kept across the reset. Default-pool resources would have to be
    // released first, and the test holds none here.
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    // A reset returns device states to their defaults. DrawIntoArgbTarget sets the render states
    // again but not the vertex format that DrawQuad needs.
    m_Device->SetFVF(kTLVertexFvf);

    // Replaced once more after the reset, and drawn.
    argb[5] = 0xFFABCDEF;
    ASSERT_EQ(ReplaceTextureLevel(texture, 0, argb.data(), argb.size() * 4), D3D_OK);
    const std::vector<uint32_t> pixels = DrawIntoArgbTarget(texture, 4, 4);
    ASSERT_EQ(pixels.size(), 16u);
    // The target has the texture's size and row order, so both share one index; the changed pixel
    // 5 is (1, 1).
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Hex(pixels[i]), Hex(argb[i])) << "pixel " << i;
    EXPECT_EQ(LockedBytes(texture, 0, 64), Bytes(argb));
    texture->Release();
}

TEST_F(D3D9TextureReplace, RefusesWhatALockRefusesAndShortData)
{
    // The first two are refused for what they are. The managed one can be replaced, so each of its
    // refusals comes from the one bad argument or from the lock.
    IDirect3DTexture9* target = nullptr;
    m_Device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    IDirect3DTexture9* fixed = nullptr;
    m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fixed, nullptr);
    IDirect3DTexture9* managed = nullptr;
    m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr);
    // Stands in for checking the three creation results one by one.
    ASSERT_TRUE(target && fixed && managed);
    // All bytes are 0xFF, so a single one written by a refused call would stand out from the zeros
    // expected at the end.
    const std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    EXPECT_EQ(ReplaceTextureLevel(target, 0, pixels.data(), 64), D3DERR_INVALIDCALL) << "render target";
    EXPECT_EQ(ReplaceTextureLevel(fixed, 0, pixels.data(), 64), D3DERR_INVALIDCALL) << "static default pool";
    EXPECT_EQ(ReplaceTextureLevel(managed, 1, pixels.data(), 64), D3DERR_INVALIDCALL) << "no such level";
    EXPECT_EQ(ReplaceTextureLevel(managed, 0, nullptr, 64), D3DERR_INVALIDCALL) << "no data";
    // The level needs 4 x 4 x 4 = 64 bytes. One byte less refuses the whole call; the rows that
    // would fit are not written.
    EXPECT_EQ(ReplaceTextureLevel(managed, 0, pixels.data(), 63), D3DERR_INVALIDCALL) << "short of the level";
    EXPECT_EQ(ReplaceTextureLevel(nullptr, 0, pixels.data(), 64), D3DERR_INVALIDCALL) << "no texture";
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(ReplaceTextureLevel(managed, 0, pixels.data(), 64), D3DERR_INVALIDCALL) << "while locked";
    // Must come before LockedBytes, whose own lock would be refused while this one is held.
    managed->UnlockRect(0);
    EXPECT_EQ(LockedBytes(managed, 0, 64), std::vector<uint8_t>(64, 0)) << "nothing refused was written";
    target->Release();
    fixed->Release();
    managed->Release();
}

} // namespace
} // namespace mw::test
