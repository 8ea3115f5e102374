#pragma once

// Named surfaces for the widget tests that look surfaces up by name: the
// texture manager builds its surfaces only once per process, so a test
// program declares all it needs in its first call, into a temporary folder
// that stays the current one until the program ends.

#include <vector>

#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/TextureFixtures.h"

namespace mw::test
{

// Declares the surfaces on the first call; later calls only answer whether that worked.
inline bool DeclareProgramSurfaces(const std::vector<SurfaceDesc>& surfaces)
{
    static CTempDir s_Dir;
    static CWorkingDir s_Cwd(s_Dir.Path());
    static const bool s_Ready = DeclareSurfaces(s_Dir.Path(), surfaces);
    return s_Ready;
}

inline graphics::CSurface* NamedSurface(const char* name)
{
    return graphics::CTextureManager::GetInstance().GetSurface(name);
}

} // namespace mw::test
