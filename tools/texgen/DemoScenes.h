#pragma once

// The painted art of the demo's level: scene backdrops (JPEG), the scene
// objects and the items with their inventory pictures (PNG with alpha).
// Positions of objects inside the backdrops (the door, the cart, the shelf,
// the lock's dial) match data/properties/quest.xml.

#include <string>
#include <vector>

#include "tools/texgen/TextureWriters.h"

namespace mw::tools
{

struct ScenePicture
{
    // File name below textures/, e.g. "level1/yard.jpg"; the extension picks the encoding.
    std::string File;
    Picture Pixels;
};

std::vector<ScenePicture> DemoScenePictures();
// The inventory's panel, arrows and lock, and the held item's ring.
std::vector<ScenePicture> InventoryHudPictures();
// The hint button: its panel, the lantern lit and dark, and the marker.
std::vector<ScenePicture> HintHudPictures();
// The notepad: its button, the open book's parts, strikes, notes and memorials.
std::vector<ScenePicture> NotepadHudPictures();

} // namespace mw::tools
