/*
 * Holds the parts of image decoding that do not depend on the format: the pixel container, the
 * loading and freeing of files, and the choice of decoder by extension. LoadImage and GetImageSize
 * pick a decoder, whose path methods load the file and pass its bytes to the memory methods. Those
 * end in the virtual Run, where a null image asks for the size only.
 */
#include "graphics/ImageDecoder.h"

#include "core/ResourceFileSystem.h"

namespace mw::misc::imagelib
{

void CImage::Assign(uint32_t width, uint32_t height, std::unique_ptr<uint32_t[]> pixels)
{
    m_Width = width;
    m_Height = height;
    // The previous pixels are released here; the size is taken on trust and must match the array.
    m_Pixels = std::move(pixels);
}

void CImage::Clear()
{
    m_Width = 0;
    m_Height = 0;
    m_Pixels.reset();
}

void CImageDecoder::SetSource(const uint8_t* data, size_t size)
{
    m_Data = data;
    // Null data counts as zero bytes whatever size was passed.
    m_Size = data ? size : 0;
    m_Position = 0;
}

bool CImageDecoder::ReadSizeFromMemory(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    return Run(data, size, width, height, nullptr);
}

bool CImageDecoder::DecodeFromMemory(const uint8_t* data, size_t size, CImage& image)
{
    uint32_t width = 0;
    uint32_t height = 0;
    // The two locals only satisfy Run's signature; the caller gets the size from the image.
    return Run(data, size, width, height, &image);
}

bool CImageDecoder::ReadSize(std::string_view path, uint32_t& width, uint32_t& height)
{
    auto& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return false;
    const bool ok = ReadSizeFromMemory(data, size, width, height);
    // Freed whether or not the header could be read; the size is already in the caller's
    // variables.
    files.FreeFile(data);
    return ok;
}

bool CImageDecoder::Decode(std::string_view path, CImage& image)
{
    auto& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return false;
    const bool ok = DecodeFromMemory(data, size, image);
    files.FreeFile(data);
    return ok;
}

namespace
{

enum class ImageKind
{
    None,
    Png,
    Jpeg
};

// The kind named by the path's last extension, letter case ignored.
ImageKind KindOf(std::string_view path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the slash at
    // 3, so the file has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return ImageKind::None;
    // The dot stays in the extension, so "x.PNG" gives ".PNG" and matches ".png", while ".jpeg"
    // matches neither name.
    const std::string_view ext = path.substr(dot);
    auto equalsIgnoringCase = [&](std::string_view lower) {
        if (ext.size() != lower.size())
            return false;
        for (size_t i = 0; i < ext.size(); ++i)
        {
            char c = ext[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != lower[i])
                return false;
        }
        return true;
    };
    if (equalsIgnoringCase(".png"))
        return ImageKind::Png;
    if (equalsIgnoringCase(".jpg"))
        return ImageKind::Jpeg;
    return ImageKind::None;
}

} // namespace

bool LoadImage(std::string_view path, CImage& image)
{
    switch (KindOf(path))
    {
    case ImageKind::Png: {
        CPNGDecoder decoder;
        return decoder.Decode(path, image);
    }
    case ImageKind::Jpeg: {
        CJPEGDecoder decoder;
        return decoder.Decode(path, image);
    }
    case ImageKind::None:
        break;
    }
    return false;
}

bool GetImageSize(std::string_view path, uint32_t& width, uint32_t& height)
{
    switch (KindOf(path))
    {
    case ImageKind::Png: {
        CPNGDecoder decoder;
        return decoder.ReadSize(path, width, height);
    }
    case ImageKind::Jpeg: {
        CJPEGDecoder decoder;
        return decoder.ReadSize(path, width, height);
    }
    // For an unknown kind, width and height keep the values the caller had in them.
    case ImageKind::None:
        break;
    }
    return false;
}

} // namespace mw::misc::imagelib
