#pragma once

#include <AL/alc.h>

namespace mw::sound
{

// Reports a pending OpenAL error of the current context ("OpenAL error",
// "%s\nFile %s, line %i.") and returns whether there was none. Processing
// goes on after a report.
bool CheckAlError(const char* file, int line);
// The same for a device's context errors ("OpenAL ALC error").
bool CheckAlcError(ALCdevice* device, const char* file, int line);

} // namespace mw::sound

// Follows an OpenAL call: reports the error it left, naming this call site.
#define MW_CHECK_AL() ::mw::sound::CheckAlError(kSourceFile, __LINE__)
