/*
 * Turns the registry's image and surface declarations into unloaded textures and ready surfaces,
 * and keeps video memory within a budget by unloading old textures. LoadTextureInformation runs
 * once and reads only sizes and formats; until then GetSurface finds nothing. Pixels arrive later,
 * when a texture without a device texture calls back into LoadTexture. Creating a device texture
 * reports its bytes to AddMemory, which may in turn unload others along the chain from m_Oldest.
 * The texture list owns the textures, while m_ImageTextures and the surfaces hold plain pointers
 * into it.
 */
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/ImageDecoder.h"
#include "graphics/PvrReader.h"
#include "graphics/ResourceRegistry.h"
#include "platform/win32/Base.h"

namespace mw::graphics
{

namespace
{

constexpr const char* kChannel = "texman";

bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

// A side that does not fit 16 bits becomes 0 instead of being cut: 65536 gives 0, 65535 stays as
// it is.
uint16_t ToTextureSide(uint32_t value)
{
    return value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

} // namespace

CTexture& CTextureList::Append(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags)
{
    // The elements of a std::list do not move when it grows, so the reference stays good while
    // others are appended. The image table and the surfaces rely on that.
    return m_Textures.emplace_back(manager, width, height, flags);
}

void CTextureList::RemoveUnused()
{
    m_Textures.remove_if([](const CTexture& texture) { return texture.GetRefCount() == 0; });
}

CTextureManager& CTextureManager::GetInstance()
{
    // Held by a pointer that is not deleted, so the destructor does not run for this instance at
    // process exit.
    static CTextureManager* instance = new CTextureManager();
    return *instance;
}

CTextureManager::CTextureManager() = default;

CTextureManager::~CTextureManager()
{
    // Surfaces let go of their textures before the textures go, and the
    // textures leave the chain while the manager is whole.
    m_Surfaces.clear();
    m_Textures.Clear();
}

void CTextureManager::LoadTextureInformation(const core::CResourceRegistry& registry)
{
    if (m_InformationBuilt || !registry.IsLoaded())
        return;
    // The registry must outlive the manager: textures keep pointers to its image records, and
    // GetSurface searches it on later calls.
    m_Registry = &registry;
    m_InformationBuilt = true;
    const DWORD start = GetTickCount();
    auto& files = core::CResourceFileSystem::GetInstance();

    const uint32_t imageCount = registry.GetImageCount();
    const core::ResourceImageRecord* images = registry.GetImageRecords();
    // Remembers by image index which textures took their size from the file, because the surface
    // loop below has to treat those differently.
    std::vector<bool> sizedFromFile(imageCount, false);
    m_ImageTextures.assign(imageCount, nullptr);
    for (uint32_t i = 0; i < imageCount; ++i)
    {
        const core::ResourceImageRecord& record = images[i];
        const char* path = static_cast<const char*>(record.Path().RawChars());
        uint8_t flags = static_cast<uint8_t>(record.Flags);
        // Both bits go on together: the texture starts without a device texture, and
        // UnloadToLowMark may later take it back.
        if (m_LoadOnDemand)
            flags |= CTexture::kUnloadable | CTexture::kUnloaded;
        uint16_t width = record.Width;
        uint16_t height = record.Height;
        uint8_t format = static_cast<uint8_t>(record.Format & 0xFF);
        // A localized file may differ in size from the declared image, so the declared numbers are
        // dropped and the file is asked instead.
        if (files.HasLocalizedFile(path) || (record.Flags & CTexture::kSizeFromFile))
        {
            uint32_t w = 0;
            uint32_t h = 0;
            uint8_t f = 0;
            if (Contains(path, ".pvr"))
            {
                // An unreadable file leaves size and format at 0; the texture is still added, so
                // the table keeps one entry per image record.
                if (!ReadPvrInfo(path, &w, &h, &f))
                    w = h = f = 0;
            }
            else
            {
                if (!misc::imagelib::GetImageSize(path, w, h))
                    w = h = 0;
                // Files outside the .pvr path are uploaded by LoadTexture as 32-bit pixels, so
                // their format is fixed here whatever the record declares.
                f = FormatArgb8888;
            }
            width = ToTextureSide(w);
            height = ToTextureSide(h);
            format = f;
            sizedFromFile[i] = true;
        }
        CTexture& texture = AddTexture(width, height, flags);
        texture.SetFormat(format);
        texture.SetImageRecord(&record);
        m_ImageTextures[i] = &texture;
    }

    const uint32_t surfaceCount = registry.GetSurfaceCount();
    const core::ResourceSurfaceRecord* surfaces = registry.GetSurfaceRecords();
    m_Surfaces.clear();
    // Sized once, before any pointer into it is handed out. The entries run parallel to the
    // registry's surface records, which GetSurface depends on.
    m_Surfaces.resize(surfaceCount);
    for (uint32_t i = 0; i < surfaceCount; ++i)
    {
        const SurfaceInfo* info = registry.GetInfo(surfaces[i]);
        const int index = info ? registry.GetImageIndex(*info) : -1;
        // A surface without info or without an image keeps its slot, only empty, so later indices
        // do not shift.
        if (index < 0 || !m_ImageTextures[size_t(index)])
            continue;
        CTexture* texture = m_ImageTextures[size_t(index)];
        CSurface& surface = m_Surfaces[i];
        surface.SetTexture(texture);
        if (sizedFromFile[size_t(index)] || (texture->GetFlags() & CTexture::kSizeFromFile))
        {
            // The file's own size rules: one frame over the whole texture.
            uint16_t width = texture->GetWidth();
            uint16_t height = texture->GetHeight();
            // A path with "_2!" gives the surface half the texture's size: a 512x256 file yields a
            // 256x128 surface.
            if (Contains(texture->GetPath(), "_2!"))
                width /= 2, height /= 2;
            SurfaceInfo* whole = SurfaceInfo::MakeWhole(width, height);
            // The replacement info describes only the size, so the declared name is copied over to
            // it.
            whole->Name().AssignN(1, info->Name().RawChars(), info->Name().Length());
            surface.SetInfo(whole, true);
        }
        else
            surface.SetInfo(info, false);
    }
    core::CLog::GetInstance().Print(kChannel, 0, "Texture information created in %dms",
                                    static_cast<int>(GetTickCount() - start));
}

CSurface* CTextureManager::GetSurface(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return GetSurface(core::CFixedString88(name));
}

CSurface* CTextureManager::GetSurface(const core::CFixedString& name)
{
    if (name.IsEmpty() || !m_InformationBuilt || !m_Registry)
        return nullptr;
    // The lookup takes a CFixedString88, so a name of the general string type is copied into one
    // first.
    core::CFixedString88 key;
    key.AssignN(1, name.RawChars(), name.Length());
    const core::ResourceSurfaceRecord* record = m_Registry->FindSurface(key);
    if (!record)
        return nullptr;
    // The record found lies inside the registry's array, so its distance from the first record is
    // also the index of its surface.
    const size_t index = static_cast<size_t>(record - m_Registry->GetSurfaceRecords());
    return index < m_Surfaces.size() ? &m_Surfaces[index] : nullptr;
}

CTexture& CTextureManager::AddTexture(uint16_t width, uint16_t height, uint8_t flags)
{
    return m_Textures.Append(*this, width, height, flags);
}

CTexture* CTextureManager::CreateTexture(unsigned width, unsigned height)
{
    return CreateDeviceTexture(width, height, 0);
}

CTexture* CTextureManager::CreateRenderTarget(unsigned width, unsigned height)
{
    return CreateDeviceTexture(width, height, CTexture::kRenderTarget);
}

CTexture* CTextureManager::CreateDeviceTexture(unsigned width, unsigned height, uint8_t flags)
{
    // The record comes before the device texture because CreateD3DTexture works on a CTexture. On
    // failure the new one is still last in the list, which is what makes RemoveLast hit the right
    // texture.
    CTexture& texture = AddTexture(ToTextureSide(width), ToTextureSide(height), flags);
    if (texture.CreateD3DTexture())
        return &texture;
    // A caller that retries every frame must not grow the list by a dead
    // texture each time.
    m_Textures.RemoveLast();
    return nullptr;
}

// Sources are tried in order: the pixel copy, then a .pvr file, then any other image file. A
// failed read is logged and leaves the device texture in place without new contents, so IsLoaded
// is true afterwards even though no pixels arrived.
void CTextureManager::LoadTexture(CTexture& texture)
{
    auto& log = core::CLog::GetInstance();
    if (!texture.IsLoaded() && !texture.CreateD3DTexture())
    {
        log.Print(kChannel, 3, "Can't create surface");
        return;
    }
    // A pixel copy wins over the file, so contents held in memory are not replaced by the image on
    // disk.
    if (texture.GetPixelCopy())
    {
        texture.UploadPixelCopy();
        return;
    }
    const char* path = texture.GetPath();
    if (Contains(path, ".pvr"))
    {
        if (!LoadPvrData(path, &texture))
            log.Print(kChannel, 3, "Cannot load surface data with pvrimagecontainer: \"%s\"", path);
        return;
    }
    // Textures made on request have no file; for them the bare device texture is the whole result.
    if (!*path)
        return;
    misc::imagelib::CImage image;
    if (!misc::imagelib::LoadImage(path, image))
    {
        log.Print(kChannel, 3, "Cannot load surface data with imagelib: \"%s\"", path);
        return;
    }
    // UploadPixels reads as many pixels as the texture's own size says, so a smaller image would
    // be read past its end.
    if (image.GetWidth() != texture.GetWidth() || image.GetHeight() != texture.GetHeight())
    {
        log.Print(kChannel, 3, "Image \"%s\" is %ux%u, its texture %ux%u: nothing uploaded", path, image.GetWidth(),
                  image.GetHeight(), texture.GetWidth(), texture.GetHeight());
        return;
    }
    texture.UploadPixels(image.GetPixels());
}

void CTextureManager::AddMemory(uint32_t bytes)
{
    m_UsedMemory += bytes;
    // Exactly the budget is still allowed. At 134217728 bytes in use, one more 1024x1024 32-bit
    // texture (4194304 bytes) starts unloading, which goes on to 100663296 so that the next few
    // textures do not trigger it again.
    if (m_UsedMemory > kBudget)
        UnloadToLowMark();
}

void CTextureManager::SubtractMemory(uint32_t bytes)
{
    // Stops at 0 instead of wrapping; a wrapped total would look far above the budget and unload
    // everything unloadable.
    m_UsedMemory -= std::min(bytes, m_UsedMemory);
}

void CTextureManager::UnloadToLowMark()
{
    CTexture* texture = m_Oldest;
    while (texture && m_UsedMemory > kLowMark)
    {
        // Read before Unload, which takes the texture out of the chain and with it the link to the
        // next one.
        CTexture* newer = texture->GetNewer();
        // Textures without the flag are stepped over but still count, so the total can stay above
        // the low mark when the walk ends.
        if (texture->GetFlags() & CTexture::kUnloadable)
            texture->Unload();
        texture = newer;
    }
}

void CTextureManager::ReleaseUnusedTextures()
{
    // The table entries are cleared before the textures are destroyed, so GetImageTexture returns
    // null for them and not a dangling pointer.
    for (CTexture*& texture : m_ImageTextures)
        if (texture && texture->GetRefCount() == 0)
            texture = nullptr;
    m_Textures.RemoveUnused();
}

void CTextureManager::ReleaseAllDeviceTextures()
{
    // The textures stay in the list and their surfaces keep pointing at them, but their pixel
    // copies go too. Unlike Unload, this does not set kUnloaded.
    m_Textures.ForEach([](CTexture& texture) { texture.ReleaseDeviceTexture(); });
}

// Direct3D 9 keeps render targets in the default pool, whose resources must be released before a
// device reset. Other textures are left alone here.
void CTextureManager::ReleaseRenderTargets()
{
    m_Textures.ForEach([](CTexture& texture) {
        if (texture.GetFlags() & CTexture::kRenderTarget)
            texture.ReleaseDeviceTexture();
    });
}

} // namespace mw::graphics
