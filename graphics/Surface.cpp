/*
 * Ties a counted texture reference to an information record and looks up frames and pixels through
 * both. Constructors, assignment and destructor all go through SetTexture and DropInfo or SetInfo,
 * so the reference count and the ownership flag stay in step with the pointers. GetPixel finds a
 * frame's corner from the record's rectangle and then reads the texture's pixel copy, so it gives
 * null until such a copy exists.
 */
#include "graphics/Surface.h"

#include "graphics/Texture.h"

namespace mw::graphics
{

namespace
{

// trunc(size x coordinate), or -1 for coordinates that name no pixel.
long PixelOf(unsigned size, float coordinate)
{
    const float value = static_cast<float>(size) * coordinate;
    // The negated form also sends NaN to -1, and testing first keeps the cast within range. Size
    // 256 with 0.5 gives 128.
    if (!(value >= 0.0f && value < 65536.0f))
        return -1;
    return static_cast<long>(value);
}

} // namespace

CSurface::CSurface(CTexture* texture)
{
    SetTexture(texture);
    if (texture)
        SetInfo(SurfaceInfo::MakeWhole(texture->GetWidth(), texture->GetHeight()), true);
}

CSurface::CSurface(const CSurface& other)
{
    *this = other;
}

CSurface& CSurface::operator=(const CSurface& other)
{
    // Assigning to itself would free an owned record in DropInfo just before cloning it.
    if (this == &other)
        return *this;
    SetTexture(other.m_Texture);
    DropInfo();
    if (!other.m_Info || (other.m_Info->Flags & SurfaceInfo::kFlagShared))
        m_Info = other.m_Info;
    else
    {
        m_Info = SurfaceInfo::Clone(*other.m_Info);
        m_OwnsInfo = true;
    }
    return *this;
}

CSurface::~CSurface()
{
    SetTexture(nullptr);
    DropInfo();
}

void CSurface::SetTexture(CTexture* texture)
{
    // The new reference is taken first: setting the same texture again could otherwise release its
    // last reference.
    if (texture)
        texture->AddRef();
    if (m_Texture)
        m_Texture->ReleaseRef();
    m_Texture = texture;
}

void CSurface::SetInfo(const SurfaceInfo* info, bool owned)
{
    // Dropping here would free the very record about to be kept, so just the ownership changes.
    if (info == m_Info)
    {
        m_OwnsInfo = owned;
        return;
    }
    DropInfo();
    m_Info = info;
    m_OwnsInfo = owned && info;
}

void CSurface::DropInfo()
{
    if (m_OwnsInfo)
        SurfaceInfo::Free(m_Info);
    m_Info = nullptr;
    m_OwnsInfo = false;
}

FrameRect CSurface::GetFrameRect(int frame) const
{
    if (!m_Info || m_Info->RectCount == 0)
        return FrameRect{};
    if (frame < 0 || frame >= m_Info->RectCount)
        frame = 0;
    return m_Info->Rects()[frame];
}

void CSurface::CreatePixelBuffer()
{
    if (m_Texture && !m_Texture->GetPixelCopy())
        m_Texture->CreatePixelBuffer();
}

void CSurface::ReadPixels()
{
    if (m_Texture)
        m_Texture->ReadPixels();
}

const uint32_t* CSurface::GetPixel(int x, int y, int frame) const
{
    if (!m_Texture || !m_Texture->GetPixelCopy() || !m_Info)
        return nullptr;
    const FrameRect rect = GetFrameRect(frame == -1 ? 0 : frame);
    // As unsigned, a negative coordinate becomes huge and fails the same test.
    if (static_cast<unsigned>(x) >= m_Info->Width || static_cast<unsigned>(y) >= m_Info->Height)
        return nullptr;
    const unsigned textureWidth = m_Texture->GetWidth();
    const unsigned textureHeight = m_Texture->GetHeight();
    // The frame may lie partly outside the texture; such pixels do not exist.
    const long left = PixelOf(textureWidth, rect.Left);
    const long top = PixelOf(textureHeight, rect.Top);
    // With a texture 256 wide, Left 0.5 and x 3, the column is 128 + 3 = 131.
    const long column = left + x;
    const long row = top + y;
    if (left < 0 || top < 0 || column >= static_cast<long>(textureWidth) || row >= static_cast<long>(textureHeight))
        return nullptr;
    return reinterpret_cast<const uint32_t*>(m_Texture->GetPixelCopy()) + (size_t(row) * textureWidth + size_t(column));
}

} // namespace mw::graphics
