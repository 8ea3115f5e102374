/*
 * Fills fonts from their declarations: name, colour, texture surface and a pointer to a glyph
 * image. LoadResource settles the surface first, then looks in m_Cache by properties-file path,
 * then tries LoadCompiled and, when that gives nothing, LoadXml. Both loaders store their result
 * in m_Cache, and entries stay there until the manager is destroyed, because fonts hold raw
 * pointers into them.
 */
#include "graphics/FontManager.h"

#include <cstring>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mw::core
{

using graphics::CFont;
using graphics::CSurface;

namespace
{

constexpr const char* kChannel = "font";

const char* Text(const CFixedString& name)
{
    return static_cast<const char*>(name.RawChars());
}

} // namespace

CFontManager& CFontManager::GetInstance()
{
    // Never destroyed: fonts are found by pointer for the whole run.
    static CFontManager* manager = new CFontManager(CResourceFileSystem::GetInstance(), [](const CFixedString& id) {
        return graphics::CTextureManager::GetInstance().GetSurface(id);
    });
    return *manager;
}

CFontManager::CFontManager(CResourceFileSystem& files, SurfaceLookup surfaces)
    : m_Files(files), m_Surfaces(std::move(surfaces))
{
}

CFontManager::~CFontManager()
{
    // Entries without BuiltFromXml still point into loaded file data, which has to go back to the
    // file system. The others keep their bytes in Owned and are released with the map.
    for (auto& [path, cached] : m_Cache)
        if (!cached.BuiltFromXml)
            m_Files.FreeFile(cached.Image);
}

bool CFontManager::LoadResource(const FontDeclaration& declaration, CFont& font)
{
    auto& log = CLog::GetInstance();
    const CFixedString& name = *declaration.GetId();
    const CFixedString& imageId = *declaration.GetImage();
    font.SetName(name);
    graphics::CColor color;
    color.SetArgb(declaration.GetColorArgb());
    font.SetColor(color);
    CSurface* surface = m_Surfaces ? m_Surfaces(imageId) : nullptr;
    // Set even when null, so after a failed load the font already carries the new name, colour and
    // surface but no new image.
    font.SetSurface(surface);
    if (!surface)
    {
        log.Print(kChannel, 3, "Cannot find '%s' font's texture '%s'", Text(name), Text(imageId));
        return false;
    }
    if (surface->GetFrameCount() > 1)
    {
        log.Print(kChannel, 3, "Font '%s' texture '%s' has %u frames; a font needs a surface of one frame", Text(name),
                  Text(imageId), surface->GetFrameCount());
        return false;
    }

    const std::string& file = declaration.GetFile();
    // A hit skips the path check, since a path gets into the cache only after passing it. The
    // surface checks above still run for each font that shares the image.
    auto cached = m_Cache.find(file);
    if (cached != m_Cache.end())
    {
        font.SetImage(cached->second.Image);
        return true;
    }
    if (!IsDataRelativePath(file))
    {
        log.Print(kChannel, 3, "Font '%s' properties file '%s' is not a path inside the data folder", Text(name),
                  file.c_str());
        return false;
    }
    const CachedImage* image = LoadCompiled(file);
    // Null from LoadCompiled is not yet a failure of the font; the XML is the second source.
    if (!image)
        image = LoadXml(declaration, *surface);
    if (!image)
        return false;
    font.SetImage(image->Image);
    return true;
}

bool CFontManager::ReloadResource(const FontDeclaration& declaration, CFont& font)
{
    // Loading into a separate font keeps a half-filled result away from the live one. An image
    // already cached is reused, so a reload takes up a changed colour, surface or file path but
    // not changed contents of the same file.
    CFont fresh;
    if (LoadResource(declaration, fresh))
        font = fresh;
    return true;
}

const CFontManager::CachedImage* CFontManager::LoadCompiled(const std::string& file)
{
    const std::string path = file + ".bindump";
    // A translation given as XML wins over the compiled image.
    if (!m_Files.FileExists(path) || m_Files.HasLocalizedFile(file))
        return nullptr;
    uint32_t size = 0;
    const uint8_t* data = m_Files.LoadFile(path, size);
    // Checked before the cache entry is made, so a refused image leaves no entry behind and
    // LoadXml can fill the same key.
    if (!data || !graphics::ValidateFontImage(data, size))
    {
        ShowMessageFormat("Error", "'%s' has wrong format version or is corrupted.", path.c_str());
        m_Files.FreeFile(data);
        return nullptr;
    }
    CachedImage& cached = m_Cache[file];
    // FontGlyph needs 4-byte alignment: data at an address ending in hex 8 is used in place and
    // stays loaded, while one ending in hex 6 leaves remainder 2 and is copied.
    if (reinterpret_cast<uintptr_t>(data) % alignof(graphics::FontGlyph) == 0)
    {
        cached.Image = data;
        cached.Size = size;
        return &cached;
    }
    // A pack may place the file at any offset; glyphs are read in place.
    cached.Owned.assign(data, data + size);
    m_Files.FreeFile(data);
    cached.Image = cached.Owned.data();
    cached.Size = size;
    // Set for a copy as well: the flag tells the destructor that no loaded file is left to free.
    cached.BuiltFromXml = true;
    return &cached;
}

const CFontManager::CachedImage* CFontManager::LoadXml(const FontDeclaration& declaration, const CSurface& surface)
{
    auto& log = CLog::GetInstance();
    const char* name = Text(*declaration.GetId());
    const std::string& file = declaration.GetFile();
    uint32_t size = 0;
    const uint8_t* data = m_Files.LoadFile(file, size);
    if (!data)
    {
        log.Print(kChannel, 3, "Cannot find '%s' font's properties file '%s'", name, file.c_str());
        return nullptr;
    }
    graphics::FontXmlContent content;
    const graphics::FontXmlStatus status = graphics::ReadFontXml(reinterpret_cast<const char*>(data), size, content);
    // The parsed content holds its own glyphs and strings, so the file can go before the status is
    // examined, and no return below has to free it.
    m_Files.FreeFile(data);
    if (status == graphics::FontXmlStatus::AttributeTooLong)
    {
        log.Print(kChannel, 3, "Font '%s' properties file '%s' has an attribute longer than %zu bytes", name,
                  file.c_str(), graphics::kMaxFontAttributeBytes);
        return nullptr;
    }
    if (status == graphics::FontXmlStatus::Damaged)
        log.Print(kChannel, 3, "Font '%s' properties file '%s' is damaged; the glyphs read before the damage are used",
                  name, file.c_str());

    const graphics::CTexture* texture = surface.GetTexture();
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
    {
        log.Print(kChannel, 3, "Font '%s' has no texture", name);
        return nullptr;
    }
    // The entry is made only after the last failure return. Made earlier, it would stay with a
    // null image, which LoadResource would take for a hit next time.
    CachedImage& cached = m_Cache[file];
    cached.Owned = graphics::BuildFontImage(content, texture->GetWidth(), texture->GetHeight());
    cached.Image = cached.Owned.data();
    cached.Size = cached.Owned.size();
    cached.BuiltFromXml = true;
    return &cached;
}

CFont* CFontManager::FindFont(const char* name)
{
    // The map orders by text, so a key of the same text finds the font
    // without interning names that were never declared.
    CFixedString88 key;
    key.Assign(name);
    auto found = m_Resources.find(&key);
    return found != m_Resources.end() ? &found->second : nullptr;
}

} // namespace mw::core
