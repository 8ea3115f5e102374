#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

// "unlock_hint": the HUD's hint button starts to work (its take flight comes
// in and it holds two thirds of its charge). Takes no arguments; finished
// at once; without a game window it does nothing.
class CUnlockHintCommand : public qe::scripts::CCommandBase
{
public:
    CUnlockHintCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

} // namespace game
