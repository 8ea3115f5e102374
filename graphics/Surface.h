#pragma once

#include <cstdint>

#include "graphics/SurfaceInfo.h"

namespace mw::graphics
{

class CTexture;

// What the rest of the program draws: a texture plus the description of the
// part of it that makes up an image (possibly the frames of an animation).
// A surface holds one reference on its texture. Its information record is
// copied when the surface is copied, unless it is shared (flag 2) or borrowed
// from the declaration image; a surface frees only the copies it owns.
class CSurface
{
public:
    CSurface() = default;
    // A whole-texture surface: one frame (0, 0, 1, 1) of the texture's size.
    explicit CSurface(CTexture* texture);
    CSurface(const CSurface& other);
    CSurface& operator=(const CSurface& other);
    ~CSurface();

    // Moves the reference from the old texture to the new one (null: none).
    void SetTexture(CTexture* texture);
    // Points at a record the surface does not own (the declaration image's),
    // or takes ownership of one made by SurfaceInfo::Allocate.
    void SetInfo(const SurfaceInfo* info, bool owned);

    CTexture* GetTexture() const { return m_Texture; }
    const SurfaceInfo* GetInfo() const { return m_Info; }
    uint16_t GetWidth() const { return m_Info ? m_Info->Width : 0; }
    uint16_t GetHeight() const { return m_Info ? m_Info->Height : 0; }
    bool IsAnimated() const { return m_Info && m_Info->IsAnimated(); }
    unsigned GetFrameCount() const { return m_Info ? m_Info->RectCount : 0; }

    // The frame to show at t milliseconds, or -1.
    int GetFrameAtTime(int32_t t) const { return m_Info ? m_Info->GetFrameAtTime(t) : -1; }
    // The frame's rectangle; an index out of range gives the first, and a
    // surface without rectangles the zero rectangle.
    FrameRect GetFrameRect(int frame) const;
    FrameRect GetFirstFrameRect() const { return GetFrameRect(0); }

    void CreatePixelBuffer();
    void ReadPixels();
    // The pixel (x, y) of the frame (-1: the first) in the texture's pixel
    // copy, or null without a copy or outside the frame and the texture.
    const uint32_t* GetPixel(int x, int y, int frame) const;

private:
    void DropInfo();

    CTexture* m_Texture = nullptr;
    const SurfaceInfo* m_Info = nullptr;
    // True when m_Info is a copy this surface frees.
    bool m_OwnsInfo = false;
};

} // namespace mw::graphics
