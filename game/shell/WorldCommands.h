#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{
class CCommandFactory;
}

namespace game
{

class CGameWindow;

// The game's script commands of the level flow: passages, closing
// miniscenes and completing the level. Each acts while its tree is built and
// is finished at once; without a game window it does nothing.

// "open_scene": keys "scene" (the id) and "instantly" (true skips the
// navigation arrow's zoom toward a main scene).
class COpenSceneCommand : public qe::scripts::CCommandBase
{
public:
    COpenSceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "close_miniscene": exactly one argument, the miniscene's id.
class CCloseMinisceneCommand : public qe::scripts::CCommandBase
{
public:
    CCloseMinisceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "complete_level": the game window goes on to the next level in its next update.
class CCompleteLevelCommand : public qe::scripts::CCommandBase
{
public:
    CCompleteLevelCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// The game window a command's tree was built for; null for none.
CGameWindow* CommandGameWindow(void* gameWindow);

// Registers the three keywords in the factory (again: the creators are replaced).
void RegisterWorldCommands(qe::scripts::CCommandFactory& factory);

} // namespace game
