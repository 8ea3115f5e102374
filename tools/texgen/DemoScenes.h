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
// The game's cursors and the icons beside the system cursor ("cursors/*.png").
std::vector<ScenePicture> GameCursorPictures();
// The notepad's map page: the parchment, its places, markers and slider,
// and the note the notepad's hints are drawn on.
std::vector<ScenePicture> MapHudPictures();
// The panel buttons, the pot, the floating windows, the minigame help and skip buttons.
std::vector<ScenePicture> HudButtonPictures();
// The navigation arrows, the active-area frame and marker, and the frames
// round miniscenes: the small frame with its close button and the large
// frame's side panels.
std::vector<ScenePicture> SceneHudPictures();
// The HUD's left panel, its border and rail, and the in-game menu button.
std::vector<ScenePicture> Level1HudPictures();
// The notepad: its button, the open book's parts, strikes, notes and memorials.
std::vector<ScenePicture> NotepadHudPictures();
// Level2: the mill's loft, the hub its puzzles are reached from.
std::vector<ScenePicture> Level2LoftPictures();
// Level2: the owl and its owlet in the loft's rafters, and their pupils.
std::vector<ScenePicture> Level2OwlPictures();
// Level2's jigsaw: the drawing whole and torn into its pieces, the table, the
// pieces' markers and the scraps in the loft.
std::vector<ScenePicture> Level2JigsawPictures();
// Level2's mill model, its sails and trapdoor in the loft; the cellar, its ten
// hidden things, the tally board and the keepsake box.
std::vector<ScenePicture> Level2MillPictures();

// Level2's counting frame and reef picture (the loft's two cycle puzzles).
std::vector<ScenePicture> Level2AbacusPictures();
std::vector<ScenePicture> Level2PicturePictures();
// The extras: wallpapers, concept sketches and their thumbnails, the story
// books' covers and pages, the full-screen pictures' frame.
std::vector<ScenePicture> ExtrasPictures();
// The tutorial's message box, arrow and spotlight, and the tutorial question's frame.
std::vector<ScenePicture> TutorialPictures();
// The strategy guide's sketches of the demo's places and things.
std::vector<ScenePicture> GuidePictures();
// Brewing: the cooking stations' arrows, tools and liquids.
std::vector<ScenePicture> BrewingCookPictures();

// Level2's workroom beside the loft and the loft's door to it.
std::vector<ScenePicture> Level2WorkroomPictures();
// The three puzzles in the workroom's left half and their pictures in the room.
std::vector<ScenePicture> Level2WorkroomPuzzlesPictures();
// Level2's kitchen tiles, the close-up of the workroom's stove.
std::vector<ScenePicture> Level2KitchenPictures();
// Level2's old chest in the workroom and its ring lock, close up.
std::vector<ScenePicture> Level2WitchChestPictures();
// Level2's sliding parts in the workroom's wall cabinet.
std::vector<ScenePicture> Level2BedroomPictures();
// The menus' widget kinds: the text and clip buttons, radio buttons, the art buttons' frame.
std::vector<ScenePicture> MenuWidgetPictures();
// The brewing room: the fireplace, the open recipe book, the flask stand,
// the stations' close-ups and the brewing window's skip button.
std::vector<ScenePicture> BrewingRoomPictures();
// The potion ingredients and potions of the levels, the miller's pot, the
// workroom's rusted box and the brewing window's ingredient bar.
std::vector<ScenePicture> IngredientPictures();

// The splash's logos, "logo1.jpg" and "logo2.jpg" below the data's "branch/".
std::vector<ScenePicture> BranchLogoPictures();

// The brewing room's bellows and fire, potions shelf, recipe-book tabs and
// pictures, the stand's flasks, the brewed potion's window and win glows.
std::vector<ScenePicture> BrewingPanelsPictures();
// mg24a: Level2's mill pond behind the cellar.
std::vector<ScenePicture> Level2PondPictures();
// mg24b: Level2's gear room behind the pond and its place on the map page.
std::vector<ScenePicture> Level2GearsPictures();
// The bar automat's inside, its seven details and their glow at home.
std::vector<ScenePicture> Level2BarAutomatPictures();
// The lizard machine, its lizards and worms, its gear, lamp and plate.
std::vector<ScenePicture> Level2FactoryPictures();
// mg24a: Level2's archive fountain and pixie stones by the pond, close up.
std::vector<ScenePicture> Level2FountainPictures();
std::vector<ScenePicture> Level2PixiePictures();

// mg24f: Level2's pond puzzles, close up: the altar's crystals, the shells under the water.
std::vector<ScenePicture> Level2AltarPictures();
std::vector<ScenePicture> Level2ShellsPictures();
} // namespace mw::tools
