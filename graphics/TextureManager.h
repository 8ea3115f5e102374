#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/Surface.h"
#include "graphics/Texture.h"

namespace mw::core
{
class CResourceRegistry;
}

namespace mw::graphics
{

// Every texture of the program, in order of creation. The list owns them;
// pointers stay valid until a texture is removed.
class CTextureList
{
public:
    CTexture& Append(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags);
    // Destroys the textures whose reference count is 0.
    void RemoveUnused();
    // Destroys the newest texture (one whose creation failed).
    void RemoveLast() { m_Textures.pop_back(); }
    void Clear() { m_Textures.clear(); }
    size_t GetCount() const { return m_Textures.size(); }
    template <typename F> void ForEach(F&& visit)
    {
        for (CTexture& texture : m_Textures)
            visit(texture);
    }

private:
    std::list<CTexture> m_Textures;
};

// Owns every texture and the surface of every declared surface name. At
// start-up it turns the surface declarations into one texture per image file
// and one surface per declared surface without reading pixels; a texture is
// loaded inside the first draw that needs it. Above 128 MiB of video memory it
// unloads the least recently drawn unloadable textures down to 96 MiB; they
// load again when next drawn. Log channel "texman". Main thread only.
class CTextureManager
{
public:
    static constexpr uint32_t kBudget = 134217728;
    static constexpr uint32_t kLowMark = 100663296;

    // The manager of the program, created on first use and kept to the end
    // of the process.
    static CTextureManager& GetInstance();
    // A manager of its own (tests and tools); the program uses GetInstance.
    CTextureManager();
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // On (the default): every declared texture may be unloaded by the budget.
    void SetLoadOnDemand(bool onDemand) { m_LoadOnDemand = onDemand; }
    bool GetLoadOnDemand() const { return m_LoadOnDemand; }
    // Builds the textures and surfaces of the declarations once; later calls,
    // and calls with a registry that holds nothing, do nothing.
    void LoadTextureInformation(const core::CResourceRegistry& registry);
    bool IsInformationBuilt() const { return m_InformationBuilt; }
    // The manager's surface of the name; null for a null or empty name, an
    // unknown name, or before the information is built.
    CSurface* GetSurface(const char* name);
    CSurface* GetSurface(const core::CFixedString& name);

    // A texture of format 1 with its device texture created at once; null
    // when that fails (the texture is then removed again).
    CTexture* CreateTexture(unsigned width, unsigned height);
    CTexture* CreateRenderTarget(unsigned width, unsigned height);
    // Appends an unloaded texture (format 1) to the list.
    CTexture& AddTexture(uint16_t width, uint16_t height, uint8_t flags);
    // Creates the device texture and fills it from the pixel copy or the
    // texture's image file. Called by a texture used without a device texture.
    void LoadTexture(CTexture& texture);

    // Adds to the video memory in use; above the budget, UnloadToLowMark.
    void AddMemory(uint32_t bytes);
    void SubtractMemory(uint32_t bytes);
    // Unloads unloadable textures, least recently drawn first, until no more
    // than the low mark is in use or none is left.
    void UnloadToLowMark();
    uint32_t GetUsedMemory() const { return m_UsedMemory; }

    void ReleaseUnusedTextures();
    void ReleaseAllDeviceTextures();
    void ReleaseRenderTargets();
    // The per-frame step: nothing, as textures load inside their first draw.
    void Update() {}

    size_t GetTextureCount() const { return m_Textures.GetCount(); }
    size_t GetSurfaceCount() const { return m_Surfaces.size(); }
    CSurface* GetSurfaceAt(size_t index) { return index < m_Surfaces.size() ? &m_Surfaces[index] : nullptr; }
    // The textures of the declared images, in the registry's image order.
    CTexture* GetImageTexture(size_t index) const
    {
        return index < m_ImageTextures.size() ? m_ImageTextures[index] : nullptr;
    }
    // Ends of the least-recently-used chain (null while it is empty).
    CTexture* GetOldest() const { return m_Oldest; }
    CTexture* GetNewest() const { return m_Newest; }

private:
    friend class CTexture;

    CTexture* CreateDeviceTexture(unsigned width, unsigned height, uint8_t flags);

    CTextureList m_Textures;
    bool m_LoadOnDemand = true;
    bool m_InformationBuilt = false;
    const core::CResourceRegistry* m_Registry = nullptr;
    // One per surface record, in the registry's order (sorted by name).
    std::vector<CSurface> m_Surfaces;
    std::vector<CTexture*> m_ImageTextures;
    // Bytes of the textures that have a device texture.
    uint32_t m_UsedMemory = 0;
    CTexture* m_Oldest = nullptr;
    CTexture* m_Newest = nullptr;
};

} // namespace mw::graphics
