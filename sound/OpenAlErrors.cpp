/*
 * Turns a pending OpenAL or ALC error into a message naming the call site, and hands the caller a
 * bool.
 */
#include "sound/OpenAlErrors.h"

#include <AL/al.h>

#include "core/Log.h"

namespace mw::sound
{

bool CheckAlError(const char* file, int line)
{
    // Reading the error also clears it, so one failure is not reported twice.
    ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return true;
    const ALchar* text = alGetString(error);
    core::ShowMessageFormat("OpenAL error", "%s\nFile %s, line %i.", text ? text : "unknown error", file, line);
    return false;
}

bool CheckAlcError(ALCdevice* device, const char* file, int line)
{
    ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR)
        return true;
    const ALCchar* text = alcGetString(device, error);
    core::ShowMessageFormat("OpenAL ALC error", "%s\nFile %s, line %i.", text ? text : "unknown error", file, line);
    return false;
}

} // namespace mw::sound
