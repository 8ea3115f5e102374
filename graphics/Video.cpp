/*
 * Advances a player's play position and manages the texture and surface its picture is drawn from.
 * EnsureTexture fills that pair, DrawPicture draws nothing without it, and ReleaseTexture empties
 * it. The shorter Render overloads forward to the player's own.
 */
#include "graphics/Video.h"

#include "core/TimeManager.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mw::graphics
{
namespace
{

core::CTimeManager* g_TimeManager = nullptr;

} // namespace

core::CTimeManager& GetVideoTimeManager()
{
    return g_TimeManager ? *g_TimeManager : core::CTimeManager::GetInstance();
}

void SetVideoTimeManager(core::CTimeManager* manager)
{
    g_TimeManager = manager;
}

bool CVideoClock::Tick()
{
    if (PauseCount > 0)
        return false;
    const int32_t delta = GetVideoTimeManager().GetLastDelta();
    // A negative delta cast to unsigned would wrap: position 3 with delta -5 would become
    // 4294967294.
    if (delta > 0)
        Position += uint32_t(delta);
    return true;
}

CVideo::~CVideo() = default;

void CVideo::Render(CRenderer& renderer, float x, float y, float width, float height)
{
    Render(renderer, x, y, width, height, kColorWhite);
}

void CVideo::Render(CRenderer& renderer, float x, float y)
{
    Render(renderer, x, y, -1.0f, -1.0f, kColorWhite);
}

bool CVideo::EnsureTexture(unsigned width, unsigned height)
{
    // An existing texture is kept whatever size is asked for; a new size needs ReleaseTexture
    // first.
    if (m_Texture)
        return true;
    m_Texture = CTextureManager::GetInstance().CreateTexture(width, height);
    if (!m_Texture)
    {
        m_Surface = CSurface();
        return false;
    }
    m_Surface = CSurface(m_Texture);
    return true;
}

void CVideo::ReleaseTexture()
{
    if (!m_Texture)
        return;
    // Dropped before the sweep below, which would otherwise find the texture still referenced.
    m_Surface = CSurface();
    m_Texture = nullptr;
    CTextureManager::GetInstance().ReleaseUnusedTextures();
}

void CVideo::DrawPicture(CRenderer& renderer, float x, float y, float width, float height, const CColor& color) const
{
    if (!m_Texture)
        return;
    // Each side falls back alone: -1 by 50 draws at the texture's width and height 50.
    if (width < 0)
        width = float(m_Texture->GetWidth());
    if (height < 0)
        height = float(m_Texture->GetHeight());
    DrawSurfaceFrame(renderer, &m_Surface, RectF{x, y, width, height}, -1, color);
}

} // namespace mw::graphics
