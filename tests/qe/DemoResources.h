#pragma once

// The demo's pictures, particles and clips made ready for drawing its
// scenes, from the current folder (the demo's data folder).

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"

namespace mw::test
{

// False when the surface declarations, particles or clips do not load.
inline bool LoadDemoResources()
{
    core::CResourceRegistry& surfaces = core::CResourceRegistry::GetInstance();
    if (!surfaces.Load())
        return false;
    graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    return misc::anim::CParticleLibrary::GetInstance().Load() && misc::anim::CClipLibrary::GetInstance().Load();
}

} // namespace mw::test
