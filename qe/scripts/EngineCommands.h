#pragma once

#include <cstdint>

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace mw::core
{
class CTimeManager;
}

namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

class CCommandFactory;

// The engine's own leaf commands. They read their arguments by position
// (whatever the keys) and act only on the argument counts they expect;
// with any other count, or when their object is missing, they do nothing and
// finish at once. Times are milliseconds of frame time, taken from the time
// manager the clips run on (the process-wide one in the game; tests install
// their own through mw::misc::anim::SetClipTimeManager), so that a command
// that waits for a clip waits exactly as long as the clip plays. Sounds go
// through the clips' sound manager likewise (SetClipAudioManager).

// Registers "hide", "show", "sleep", "play_sound", "play_animation" and
// "stop_video", in this order.
void RegisterEngineCommands(CCommandFactory& factory);

// The frame time and sounds the engine commands use.
mw::core::CTimeManager& GetCommandTimeManager();
mw::sound::CAudioManager& GetCommandAudioManager();

// What hide and show share: an object whose alpha runs from one end to the
// other over the fade time (the second argument, in ms; without one, or
// with none left after dropping the fraction, it acts at once). At the end
// the object has no alpha.
class CFadeCommand : public CCommandBase
{
public:
    void Update() override;

protected:
    // showing: show a hidden object (alpha 0 to 1), else hide a shown one (alpha 1 to 0).
    CFadeCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow, bool showing);

private:
    void Finish();

    bool m_Showing;
    uint32_t m_FadeMs = 0;
    uint32_t m_RemainingMs = 0;
    // Null once finished.
    CSceneObject* m_Object = nullptr;
};

// "hide" (object, [fade ms]): the object fades out, then gets the state flag
// hidden. Nothing for a missing or hidden object.
class CHideCommand : public CFadeCommand
{
public:
    CHideCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
        : CFadeCommand(arguments, scene, gameWindow, false)
    {
    }
};

// "show" (object, [fade ms]): the hidden flag is cleared at once and the
// object fades in. Nothing for a missing object or one that is not hidden.
class CShowCommand : public CFadeCommand
{
public:
    CShowCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
        : CFadeCommand(arguments, scene, gameWindow, true)
    {
    }
};

// What sleep and play_animation share: the frames' elapsed time is taken off
// the remaining time, and the command finishes when none is left.
class CWaitCommand : public CCommandBase
{
public:
    void Update() override;

protected:
    using CCommandBase::CCommandBase;

    uint32_t m_RemainingMs = 0;
};

// "sleep" (ms): waits; below 0.1 it finishes at once.
class CSleepCommand : public CWaitCommand
{
public:
    CSleepCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow);
};

// "play_sound" (sound type) plays the sound and finishes; the sound plays
// on. "play_sound" (ms, sound type) plays it for that long and then stops it
// with a 300 ms fade; ms -1 finishes at once and leaves it playing.
class CPlaySoundCommand : public CCommandBase
{
public:
    static constexpr float kStopFadeMs = 300.0f;

    CPlaySoundCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow);
    void Update() override;

    // The handle of the sound played (0 when none could be played).
    int GetSoundHandle() const { return m_Sound; }

private:
    // May go below 0; -1 while there is no time limit.
    int32_t m_RemainingMs = -1;
    int m_Sound = 0;
};

// "play_animation" (object, [ms]): starts a clip from its beginning, an
// image's animation from its first frame or a video, and waits the given
// time or else the length of what it started; a looping video, an area and
// a group finish it at once. It never stops what it started.
class CPlayAnimationCommand : public CWaitCommand
{
public:
    CPlayAnimationCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow);
};

// "stop_video" (object id of the command's scene): stops that video. Finishes at once.
class CStopVideoCommand : public CCommandBase
{
public:
    CStopVideoCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow);
    void Update() override {}
};

} // namespace qe::scripts
