#pragma once

// The art of Level2's three toggle locks: the miller's chest with its star
// lock, the archive box of sixteen plates, the bell frame, their parts, the
// glow a solved lock gives off, and the small pictures in the loft that open
// them. Positions inside the backdrops match data/properties/quest.xml and
// the locks' settings files in data/properties/minigames/.

#include <vector>

#include "tools/texgen/DemoScenes.h"

namespace mw::tools
{

std::vector<ScenePicture> Level2ToggleLocksPictures();

} // namespace mw::tools
