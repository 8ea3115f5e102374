#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "graphics/Font.h"

namespace mw::core
{

class CResourceFileSystem;

// Loads the fonts declared in "properties/fonts.xml" (font declarations of
// the declaration registry), keeps them by name for the run and hands them
// out through FindFont. A font's description is its properties file's
// compiled image (the path with ".bindump" appended, used when it holds
// together and the language folder has no XML of its own) or the XML file
// compiled in memory; fonts declared with the same properties file share one
// image. The image is cached by path for the run. Log channel "font". Main
// thread only.
class CFontManager : public CResourceManager<graphics::CFont, FontDeclaration>
{
public:
    // Finds the texture surface of an image id (null when there is none).
    using SurfaceLookup = std::function<graphics::CSurface*(const CFixedString& imageId)>;

    // The program's manager (the texture manager's surfaces, the program's
    // resource file system), created on first use and kept for the run.
    static CFontManager& GetInstance();
    // A manager of its own (tests and tools).
    CFontManager(CResourceFileSystem& files, SurfaceLookup surfaces);
    ~CFontManager() override;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Fills the font from its declaration. False (and logged) when the
    // surface is missing or has more than one frame, the properties file is
    // missing, not a relative data path or holds an attribute beyond 32767
    // bytes, or the surface has no texture.
    bool LoadResource(const FontDeclaration& declaration, graphics::CFont& font) override;
    // Loads the declaration again; on failure the font stays as it was. True.
    bool ReloadResource(const FontDeclaration& declaration, graphics::CFont& font) override;

    // The font of that name, or null; callers check it.
    graphics::CFont* FindFont(const char* name);

    // Images cached so far (one per properties file).
    size_t GetCachedImageCount() const { return m_Cache.size(); }

private:
    // A cached font image.
    struct CachedImage
    {
        const uint8_t* Image = nullptr;
        size_t Size = 0;
        // True when built from the XML (or copied) into Owned; otherwise the
        // loaded ".bindump" data, kept loaded for the run.
        bool BuiltFromXml = false;
        std::vector<uint8_t> Owned;
    };

    // The ".bindump" of the properties file as a cached image, or null when
    // it is missing, refused (reported) or passed over for a localized XML.
    const CachedImage* LoadCompiled(const std::string& file);
    const CachedImage* LoadXml(const FontDeclaration& declaration, const graphics::CSurface& surface);

    CResourceFileSystem& m_Files;
    SurfaceLookup m_Surfaces;
    // By properties-file path.
    std::map<std::string, CachedImage> m_Cache;
};

} // namespace mw::core
