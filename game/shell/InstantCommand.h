#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

// Declares a game script command that does all its work in its constructor
// (from its arguments, the scene of its block and the game window) and is
// finished from then on.
#define MW_GAME_INSTANT_COMMAND(Name)                                                                        \
    class Name : public qe::scripts::CCommandBase                                                            \
    {                                                                                                        \
    public:                                                                                                  \
        Name(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);              \
        void Update() override {}                                                                            \
    }
