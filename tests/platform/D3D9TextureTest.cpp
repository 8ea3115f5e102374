// Textures and render targets: every format read as its memory layout says,
// locking, mip levels, addressing and filtering, render-target orientation.

#include <array>

#include "tests/platform/D3D9Fixture.h"

namespace mw::test
{
namespace
{

// Creates Direct3D 9 textures from hand-built bytes or through locks, draws them with the
// fixture's device, and compares the pixels read back with values worked out from the format
// rules. Rows, DxtBlock and Dxt5Alpha lay out the source memory, and the drawing helper puts a
// texture into a render target one texel to one pixel, so a wrong byte shows up at a known place.
// Other tests skip the drawing and check return codes, pitches and level sizes. Alpha is compared
// through A8R8G8B8 targets, and textures are released by the test that made them.
class D3D9Texture : public D3D9Fixture
{
protected:
    // Draws the texture 1:1 into a w x h render target without blending
    // and returns the target's pixels (alpha included).
    std::vector<uint32_t> DrawIntoArgbTarget(IDirect3DTexture9* texture, UINT width, UINT height,
                                             D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        SetFrameworkStates();
        // Blending goes off after the framework states are set. A texel such as 0x0000FF00, with
        // alpha 0, must reach the target unmixed for its colour and alpha to be compared.
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return DrawIntoTarget(texture, width, height, format, 0xFFFFFFFF);
    }
};

// Repeats each value width times and copies its bytes as they lie in memory, so on a little-endian
// machine 0xFF112233 becomes 33 22 11 FF. Rows follow each other without padding: two uint16_t
// values at width 6 give 24 bytes.
template <typename T>
std::vector<uint8_t> Rows(std::initializer_list<T> rowValues, int width)
{
    std::vector<uint8_t> bytes;
    for (T value : rowValues)
        for (int x = 0; x < width; ++x)
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&value),
                         reinterpret_cast<const uint8_t*>(&value) + sizeof value);
    return bytes;
}

// One 4x4 block: an optional 8-byte alpha part, then colours c0, c1 and
// 2-bit indices, a byte per row with texel 0 in the low bits.
std::vector<uint8_t> DxtBlock(std::vector<uint8_t> alpha, uint16_t c0, uint16_t c1, std::array<uint8_t, 4> rows)
{
    // With an empty alpha part the block is the 8 bytes of DXT1; with 8 alpha bytes in front it is
    // the 16 bytes of DXT3 or DXT5.
    std::vector<uint8_t> block = std::move(alpha);
    // The end points go in low byte first, so 0xF800 is stored as 00 F8. Their order matters in
    // DXT1: c0 greater than c1 gives four opaque colours, otherwise index 3 means transparent
    // black.
    block.insert(block.end(), {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
                               static_cast<uint8_t>(c1 >> 8), rows[0], rows[1], rows[2], rows[3]});
    return block;
}

// The DXT5 alpha part: two end points and 3-bit indices, texel 0 lowest.
std::vector<uint8_t> Dxt5Alpha(uint8_t a0, uint8_t a1, std::array<int, 4> rowIndices)
{
    // Sixteen 3-bit indices fill 48 bits and the last one is shifted by 45, so the value has to be
    // widened to 64 bits before the shift.
    uint64_t bits = 0;
    // The four texels of a row share one index. For {0, 1, 1, 0}, texels 4 to 11 get index 1,
    // which sets bits 12, 15, 18 and so on up to 33.
    for (int texel = 0; texel < 16; ++texel)
        bits |= static_cast<uint64_t>(rowIndices[texel / 4]) << (3 * texel);
    std::vector<uint8_t> part = {a0, a1};
    // The low 48 bits are written lowest byte first. The example {0, 1, 1, 0} comes out as 00 90
    // 24 49 02 00, which with the two end points makes the 8-byte alpha part.
    for (int i = 0; i < 6; ++i)
        part.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return part;
}

// The texture is drawn at its own size, so the four pixels of row y must all equal
// ExpectedRows[y]. A swapped channel, a wrong row stride or a wrong block decode changes at least
// one row.
TEST_F(D3D9Texture, EveryFormatSamplesAsItsMemoryLayoutSays)
{
    struct Case
    {
        const char* Name;
        D3DFORMAT Format;
        std::vector<uint8_t> Bytes;
        // The 4x4 texture has one colour per row.
        uint32_t ExpectedRows[4];
    };
    // Narrow channels are stretched to 8 bits. In R5G6B5, 0x8410 holds red 16, green 32 and blue
    // 16: 16 x 255 / 31 rounds to 0x84 and 32 x 255 / 63 to 0x82. Four-bit channels repeat their
    // digit, so 0x1234 reads 0x11223344. In the DXT index rows, 0x55 is index 1 four times and
    // 0xFF is index 3 four times.
    const Case cases[] = {
        {"A8R8G8B8 (bytes B, G, R, A)", D3DFMT_A8R8G8B8,
         Rows<uint32_t>({0xFF112233, 0x80FF0000, 0x0000FF00, 0x400000FF}, 4),
         {0xFF112233, 0x80FF0000, 0x0000FF00, 0x400000FF}},
        {"X8R8G8B8 reads alpha 255", D3DFMT_X8R8G8B8,
         Rows<uint32_t>({0x00112233, 0x80FF0000, 0x1200FF00, 0x000000FF}, 4),
         {0xFF112233, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {"R5G6B5", D3DFMT_R5G6B5, Rows<uint16_t>({0xF800, 0x07E0, 0x001F, 0x8410}, 4),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, Rows<uint16_t>({0xFC00, 0x03E0, 0x801F, 0x7FFF}, 4),
         {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x00FFFFFF}},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, Rows<uint16_t>({0xF800, 0x80F0, 0x0F0F, 0x1234}, 4),
         {0xFF880000, 0x8800FF00, 0x00FF00FF, 0x11223344}},
        {"DXT1 with four colours", D3DFMT_DXT1, DxtBlock({}, 0xF800, 0x001F, {0x00, 0x55, 0x00, 0x55}),
         {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF}},
        {"DXT1 with transparent black", D3DFMT_DXT1, DxtBlock({}, 0x001F, 0xF800, {0x00, 0x55, 0xFF, 0x00}),
         {0xFF0000FF, 0xFFFF0000, 0x00000000, 0xFF0000FF}},
        {"DXT3 with explicit alpha", D3DFMT_DXT3,
         DxtBlock({0xFF, 0xFF, 0x88, 0x88, 0x00, 0x00, 0x44, 0x44}, 0xF800, 0x0000, {0, 0, 0, 0}),
         {0xFFFF0000, 0x88FF0000, 0x00FF0000, 0x44FF0000}},
        {"DXT5 with interpolated alpha", D3DFMT_DXT5, DxtBlock(Dxt5Alpha(255, 0, {0, 1, 1, 0}), 0x07E0, 0, {0, 0, 0, 0}),
         {0xFF00FF00, 0x0000FF00, 0x0000FF00, 0xFF00FF00}},
    };
    for (const Case& c : cases)
    {
        IDirect3DTexture9* texture = MakeTexture(4, 4, c.Format, c.Bytes.data(), c.Bytes.size());
        ASSERT_NE(texture, nullptr) << c.Name;
        const std::vector<uint32_t> pixels = DrawIntoArgbTarget(texture, 4, 4);
        // The loop below reads 16 pixels, so a shorter result has to end the test here.
        ASSERT_EQ(pixels.size(), 16u) << c.Name;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Hex(At(pixels, x, y, 4)), Hex(c.ExpectedRows[y])) << c.Name << " at (" << x << ", " << y << ")";
        texture->Release();
    }
}

TEST_F(D3D9Texture, LockRectHandsOutATightPitchAndUploadsTheLockedRegion)
{
    // A8R8G8B8: fill blue, then a red 2x2 in the middle through a rectangle lock.
    IDirect3DTexture9* argb = MakeArgbTexture(4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(argb->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // Four pixels of 4 bytes make 16 bytes a row.
    EXPECT_EQ(whole.Pitch, 16);
    EXPECT_EQ(*static_cast<uint32_t*>(whole.pBits), 0xFF0000FFu) << "a managed texture keeps its pixels";
    argb->UnlockRect(0);
    // Right and bottom are exclusive: this covers columns 1 and 2 of rows 1 and 2.
    const RECT middle = {1, 1, 3, 3};
    D3DLOCKED_RECT part{};
    ASSERT_EQ(argb->LockRect(0, &part, &middle, 0), D3D_OK);
    // One row down and one pixel right is 1 x 16 + 1 x 4 = 20 bytes. The first lock has ended, so
    // its pointer serves as an address to measure from and is not read through; the check relies
    // on both locks handing out the same storage.
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits), 20);
    // Rows of the locked part lie a full texture pitch apart, not the 8 bytes that two pixels
    // take, so the step between them is part.Pitch.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(part.pBits) + y * part.Pitch)[x] = 0xFFFF0000;
    ASSERT_EQ(argb->UnlockRect(0), D3D_OK);
    std::vector<uint32_t> pixels = DrawIntoArgbTarget(argb, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The pixels outside the rectangle must still be blue: uploading the part may not
            // disturb the rest of the level.
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(Hex(At(pixels, x, y, 4)), Hex(inside ? 0xFFFF0000 : 0xFF0000FF)) << x << ", " << y;
        }
    argb->Release();

    // DXT1 8x8: the pitch is one row of blocks; the top-right block is locked alone.
    IDirect3DTexture9* dxt = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
    ASSERT_EQ(dxt->LockRect(0, &whole, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // Two blocks of 8 bytes lie side by side in an 8-pixel row, which gives 16 for a row of blocks
    // rather than for a row of pixels.
    EXPECT_EQ(whole.Pitch, 16);
    const std::vector<uint8_t> blue = DxtBlock({}, 0x001F, 0x0000, {0, 0, 0, 0});
    // Blocks are numbered left to right, then down: block 3 is at 1 x 16 + 1 x 8 = 24 bytes.
    for (int block = 0; block < 4; ++block)
        std::memcpy(static_cast<uint8_t*>(whole.pBits) + (block / 2) * whole.Pitch + (block % 2) * 8, blue.data(), 8);
    dxt->UnlockRect(0);
    const RECT topRight = {4, 0, 8, 4};
    ASSERT_EQ(dxt->LockRect(0, &part, &topRight, 0), D3D_OK);
    // Pixel column 4 starts the second block, 8 bytes in; a count in pixels would give a different
    // offset.
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits), 8);
    const std::vector<uint8_t> red = DxtBlock({}, 0xF800, 0x0000, {0, 0, 0, 0});
    std::memcpy(part.pBits, red.data(), 8);
    dxt->UnlockRect(0);
    pixels = DrawIntoArgbTarget(dxt, 8, 8);
    // One pixel is taken from the block that was rewritten, one from its left neighbour and one
    // from the block below it, so an upload to the wrong block or a spill into a neighbour is
    // caught.
    EXPECT_EQ(Hex(At(pixels, 5, 1, 8)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(At(pixels, 1, 1, 8)), Hex(0xFF0000FF));
    EXPECT_EQ(Hex(At(pixels, 5, 5, 8)), Hex(0xFF0000FF));
    dxt->Release();

    // A 16-bit row of 6 pixels is 12 bytes: no padding to a multiple of 4.
    const std::vector<uint8_t> bytes = Rows<uint16_t>({0xF800, 0x001F}, 6);
    IDirect3DTexture9* narrow = MakeTexture(6, 2, D3DFMT_R5G6B5, bytes.data(), bytes.size());
    ASSERT_EQ(narrow->LockRect(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(whole.Pitch, 12);
    narrow->UnlockRect(0);
    pixels = DrawIntoArgbTarget(narrow, 6, 2);
    // The last pixel of row 0 and the first of row 1 touch in memory, at bytes 10 and 12. If the
    // upload assumed rows padded to 16 bytes or to a multiple of 4 larger than 12, the second row
    // would be read from the wrong place.
    EXPECT_EQ(Hex(At(pixels, 5, 0, 6)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(At(pixels, 0, 1, 6)), Hex(0xFF0000FF));
    narrow->Release();
}

TEST_F(D3D9Texture, MipLevelsHalveDownToOnePixel)
{
    struct Case
    {
        D3DFORMAT Format;
        // Zero levels asks for the full chain down to 1x1; another number stops the chain there.
        UINT Width, Height, Levels;
        std::vector<std::pair<UINT, UINT>> Sizes;
        // Pitch of the last level.
        INT LastPitch;
    };
    // A side that has reached 1 stays at 1 while the other goes on halving, so 8x4 gives 2x1 and
    // then 1x1. DXT1 levels smaller than a block still occupy a whole one, hence a last pitch of 8
    // bytes for a single pixel.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 8, 4, 0, {{8, 4}, {4, 2}, {2, 1}, {1, 1}}, 4},
        {D3DFMT_A8R8G8B8, 8, 4, 2, {{8, 4}, {4, 2}}, 16},
        {D3DFMT_DXT1, 8, 8, 0, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}, 8},
    };
    for (const Case& c : cases)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(c.Width, c.Height, c.Levels, 0, c.Format, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        // The level count has to match before the loop, which asks for a description of each
        // expected size.
        ASSERT_EQ(texture->GetLevelCount(), c.Sizes.size());
        for (UINT level = 0; level < c.Sizes.size(); ++level)
        {
            D3DSURFACE_DESC desc{};
            ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
            EXPECT_EQ(std::make_pair(desc.Width, desc.Height), c.Sizes[level]) << "level " << level;
            EXPECT_EQ(desc.Format, c.Format);
            EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        }
        const UINT last = static_cast<UINT>(c.Sizes.size() - 1);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(last, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, c.LastPitch);
        EXPECT_EQ(texture->UnlockRect(last), D3D_OK);
        D3DSURFACE_DESC desc{};
        // Levels count from zero, so last + 1 is the first one that does not exist. Neither call
        // may succeed, and the surface pointer must stay null.
        EXPECT_EQ(texture->GetLevelDesc(last + 1, &desc), D3DERR_INVALIDCALL);
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(texture->GetSurfaceLevel(last + 1, &surface), D3DERR_INVALIDCALL);
        EXPECT_EQ(surface, nullptr);
        texture->Release();
    }
}

TEST_F(D3D9Texture, CreateTextureRefusesWhatTheDeviceCannotMake)
{
    struct Case
    {
        const char* Name;
        UINT Width, Height;
        DWORD Usage;
        D3DFORMAT Format;
        D3DPOOL Pool;
        HRESULT Expected;
    };
    // Each row breaks one rule and is otherwise an ordinary request. An unknown format is told
    // apart from a bad argument by its own code, D3DERR_NOTAVAILABLE.
    const Case cases[] = {
        {"no width", 0, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"wider than the device allows", 1u << 20, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"a render target in the managed pool", 4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"a 16-bit render target", 4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {"DXT1 not made of whole blocks", 6, 8, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"a dynamic managed texture", 4, 4, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"a format the layer lacks", 4, 4, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : cases)
    {
        // The pointer starts out as a non-null value that is not a texture, so the check after the
        // call proves that a refused creation writes null. It is not dereferenced.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
        EXPECT_EQ(m_Device->CreateTexture(c.Width, c.Height, 1, c.Usage, c.Format, c.Pool, &texture, nullptr),
                  c.Expected)
            << c.Name;
        EXPECT_EQ(texture, nullptr) << c.Name;
    }
    EXPECT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

// Four textures cover the cases: a render target and a static default-pool texture that cannot be
// locked, a dynamic one that can, and a compressed one whose rectangles must follow the 4x4
// blocks.
TEST_F(D3D9Texture, LockRectRefusesWhatDirect3DRefuses)
{
    IDirect3DTexture9* target = nullptr;
    m_Device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    IDirect3DTexture9* fixed = nullptr;
    m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fixed, nullptr);
    IDirect3DTexture9* dynamic = nullptr;
    m_Device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic, nullptr);
    IDirect3DTexture9* dxt = nullptr;
    m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &dxt, nullptr);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "render target";
    EXPECT_EQ(fixed->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "static default-pool texture";
    EXPECT_EQ(dynamic->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "no such level";
    // This comes right after a refused lock, so it also shows that the failure left nothing
    // locked.
    EXPECT_EQ(dynamic->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    // The right edge 5 is past a width of 4, while the other edges fit.
    const RECT outside = {2, 2, 5, 4};
    EXPECT_EQ(dynamic->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL) << "past the edge";
    // Left equals right, so the rectangle has height but no width.
    const RECT empty = {2, 2, 2, 4};
    EXPECT_EQ(dynamic->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL) << "empty";
    ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // The refused second lock must not end the first one, which is why the unlock that follows
    // still succeeds.
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
    // The left edge 2 falls inside the first block. The aligned rectangle {4, 4, 8, 8} further
    // down is accepted, which pins the refusal on alignment and not on the format.
    const RECT offBlock = {2, 0, 8, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &offBlock, 0), D3DERR_INVALIDCALL) << "inside a block";
    const RECT block = {4, 4, 8, 8};
    EXPECT_EQ(dxt->LockRect(0, &locked, &block, 0), D3D_OK);
    dxt->UnlockRect(0);
    target->Release();
    fixed->Release();
    dynamic->Release();
    dxt->Release();
}

// With URight 2 the pixels sample u = 0.25, 0.75, 1.25 and 1.75. Past 1, clamp stays on the white
// texel, wrap starts again with black, and mirror runs back from white to black.
TEST_F(D3D9Texture, AddressingAndFilteringFollowTheSamplerStates)
{
    struct Case
    {
        const char* Name;
        DWORD Address;
        DWORD Filter;
        // u runs from 0 to this over four pixels.
        float URight;
        // Grey levels. For linear filtering, u = 0.375 lies a quarter of the way from the black
        // texel centre to the white one, so 255 / 4 gives 64. Under wrap, u = 0.125 also blends a
        // quarter of the white texel in from the far side, where clamp gives 0.
        int Expected[4];
        int Tolerance;
    };
    // A 2x1 texture, black then white; the pixels sample u = (i + 0.5) / 4 x URight.
    const Case cases[] = {
        {"clamp, point", D3DTADDRESS_CLAMP, D3DTEXF_POINT, 1.0f, {0, 0, 255, 255}, 0},
        {"clamp, linear", D3DTADDRESS_CLAMP, D3DTEXF_LINEAR, 1.0f, {0, 64, 191, 255}, 1},
        {"wrap, linear", D3DTADDRESS_WRAP, D3DTEXF_LINEAR, 1.0f, {64, 64, 191, 191}, 1},
        {"clamp past the edge", D3DTADDRESS_CLAMP, D3DTEXF_POINT, 2.0f, {0, 255, 255, 255}, 0},
        {"wrap past the edge", D3DTADDRESS_WRAP, D3DTEXF_POINT, 2.0f, {0, 255, 0, 255}, 0},
        {"mirror past the edge", D3DTADDRESS_MIRROR, D3DTEXF_POINT, 2.0f, {0, 255, 255, 0}, 0},
    };
    IDirect3DTexture9* texture = MakeArgbTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    SetFrameworkStates();
    m_Device->SetTexture(0, texture);
    for (const Case& c : cases)
    {
        m_Device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.Address);
        // Both filters are set alike, so the result does not depend on whether the device treats
        // the draw as enlarging or shrinking.
        m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, c.Filter);
        m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, c.Filter);
        m_Device->BeginScene();
        DrawQuad(0, 0, 4, 1, 0xFFFFFFFF, 0.0f, 0.0f, c.URight, 1.0f);
        m_Device->EndScene();
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        for (int x = 0; x < 4; ++x)
        {
            const auto expected = static_cast<uint32_t>(c.Expected[x]);
            EXPECT_TRUE(ArgbNear(At(pixels, x, 0), 0xFF000000u | expected << 16 | expected << 8 | expected,
                                 c.Tolerance))
                << c.Name << ", pixel " << x;
        }
    }
    texture->Release();
}

TEST_F(D3D9Texture, RenderTargetsKeepRowZeroAtTheTopWhenDrawnAndSampled)
{
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                      nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    SetFrameworkStates();
    ASSERT_EQ(m_Device->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 viewport{};
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 8u) << "the viewport becomes the whole target";
    IDirect3DSurface9* current = nullptr;
    m_Device->GetRenderTarget(0, &current);
    EXPECT_EQ(current, surface);
    // GetRenderTarget adds a reference to the surface it returns.
    current->Release();

    // Vertices are the target's pixels: the top half of an 8x8 target.
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 0.0f, 0);
    m_Device->BeginScene();
    // Half red and half blue makes the picture uneven from top to bottom, so a vertical flip on
    // drawing, reading or sampling swaps the colours that are checked.
    DrawQuad(0, 0, 8, 4, 0xFFFF0000);
    m_Device->EndScene();
    const std::vector<uint32_t> inTarget = ReadTarget(surface);
    // The corners (0, 0) and (7, 3) bound the red area, and (0, 4) is the first row that must keep
    // the clear colour.
    EXPECT_EQ(Hex(At(inTarget, 0, 0, 8)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(At(inTarget, 7, 3, 8)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(At(inTarget, 0, 4, 8)), Hex(0xFF0000FF));

    // The target has to leave the device's output before it is sampled; a texture cannot be read
    // and drawn to in the same draw.
    RestoreBackBuffer();
    m_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, static_cast<DWORD>(kWidth)) << "back to the back buffer's size";
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    m_Device->SetTexture(0, target);
    m_Device->BeginScene();
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    m_Device->EndScene();
    const std::vector<uint32_t> shown = ReadBackBuffer();
    EXPECT_EQ(Hex(At(shown, 0, 0)), Hex(0xFFFF0000)) << "the target's top is drawn at the top";
    EXPECT_EQ(Hex(At(shown, 3, 7)), Hex(0xFF0000FF));
    // The device holds a reference to a bound texture, so it is unbound before the test gives up
    // its own.
    m_Device->SetTexture(0, nullptr);
    surface->Release();
    target->Release();
}

TEST_F(D3D9Texture, X8TargetsKeepAlphaAtFullWhileA8TargetsStoreIt)
{
    IDirect3DTexture9* white = MakeArgbTexture(1, 1, {0x20FFFFFF});
    // The same texel goes into both formats: A8 keeps its alpha of 0x20, while X8 has nowhere to
    // store it and reads back 0xFF.
    EXPECT_EQ(Hex(DrawIntoArgbTarget(white, 2, 2, D3DFMT_A8R8G8B8).at(0)), Hex(0x20FFFFFF));
    EXPECT_EQ(Hex(DrawIntoArgbTarget(white, 2, 2, D3DFMT_X8R8G8B8).at(0)), Hex(0xFFFFFFFF));

    // Sampled as a texture, an X8 target that was cleared and drawn with
    // alpha below 255 reads 255 as well.
    IDirect3DTexture9* x8 = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &x8, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    x8->GetSurfaceLevel(0, &level);
    SetFrameworkStates();
    // Blending would mix the texel's colour with the cleared grey because of its low alpha;
    // without it the left column becomes plain white.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetRenderTarget(0, level);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00808080, 0.0f, 0);
    m_Device->SetTexture(0, white);
    m_Device->BeginScene();
    // The quad covers the left column alone, so pixel 0 shows what drawing left behind and pixel 1
    // what the clear left behind.
    DrawQuad(0, 0, 1, 2, 0xFFFFFFFF);
    m_Device->EndScene();
    RestoreBackBuffer();
    const std::vector<uint32_t> sampled = DrawIntoArgbTarget(x8, 2, 2);
    EXPECT_EQ(Hex(sampled.at(0)), Hex(0xFFFFFFFF)) << "drawn with alpha 0x20";
    EXPECT_EQ(Hex(sampled.at(1)), Hex(0xFF808080)) << "cleared with alpha 0";
    m_Device->SetTexture(0, nullptr);
    level->Release();
    x8->Release();
    white->Release();
}

// Each refused copy differs in one respect from the good one at the end: size, format, or a source
// that is no render target. The final success shows that the back buffer itself was a valid
// source.
TEST_F(D3D9Texture, GetRenderTargetDataRefusesMismatchedSurfaces)
{
    IDirect3DSurface9* backBuffer = nullptr;
    m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    IDirect3DSurface9* small = nullptr;
    m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr);
    IDirect3DSurface9* otherFormat = nullptr;
    m_Device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &otherFormat, nullptr);
    IDirect3DSurface9* right = nullptr;
    m_Device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &right, nullptr);
    EXPECT_EQ(m_Device->GetRenderTargetData(backBuffer, small), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->GetRenderTargetData(backBuffer, otherFormat), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->GetRenderTargetData(right, right), D3DERR_INVALIDCALL) << "not a render target";
    EXPECT_EQ(m_Device->GetRenderTargetData(backBuffer, right), D3D_OK);
    HDC dc = nullptr;
    EXPECT_EQ(right->GetDC(&dc), D3DERR_INVALIDCALL) << "no GDI here";
    small->Release();
    otherFormat->Release();
    right->Release();
    backBuffer->Release();
}

} // namespace
} // namespace mw::test
