#pragma once

// A game window stand-in for the fuzz targets that make custom blocks through
// the game's routing: it holds the real lists and managers the blocks go to,
// in the order the game window builds them, and has no top scene and no map.

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Map.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/CustomBlockList.h"
#include "game/shell/EventListenerList.h"
#include "game/shell/MorphObjectList.h"
#include "game/story/DialogueManager.h"
#include "game/story/Tutorial.h"

namespace mw::fuzz
{

class CCustomBlockHost : public game::CCustomBlockHost
{
public:
    CCustomBlockHost() { Listeners.SetGameWindow(this); }
    qe::CScene* GetTopScene() override { return nullptr; }
    bool Serialize() override { return true; }
    game::CDialogueManager& GetDialogueManager() override { return Dialogues; }
    game::CEventListenerList& GetEventListenerList() override { return Listeners; }
    game::CMorphObjectList& GetMorphObjectList() override { return Morphs; }
    game::CProgressSystem& GetProgressSystem() override { return Brewing; }
    game::CCustomBlockList& GetCustomBlockList() override { return Blocks; }
    game::CMinigamesManager& GetMinigamesManager() override { return Minigames; }
    game::CTutorial& GetTutorial() override { return Tutorial; }
    game::CMap* GetMap() override { return nullptr; }

    game::CDialogueManager Dialogues;
    game::CMinigamesManager Minigames;
    game::CEventListenerList Listeners;
    game::CProgressSystem Brewing;
    game::CTutorial Tutorial;
    game::CCustomBlockList Blocks;
    game::CMorphObjectList Morphs;
};

} // namespace mw::fuzz
