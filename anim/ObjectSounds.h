#pragma once

#include <cstddef>

namespace mw::misc::anim
{

class CClipObject;

// The process-wide list of the sounds that clip objects' sound points
// started, as (object, sound handle) pairs. Entries leave it by swapping in
// the last one, so the order is not kept. Every operation goes through the
// clip objects' sound manager (GetClipAudioManager). Main thread only.

// Appends the pair, then prunes the object's entries.
void RegisterObjectSound(const CClipObject* object, int handle);
// Removes the object's entries whose sound is no longer playing.
void PruneObjectSounds(const CClipObject* object);
// Pauses (true) or resumes every sound of the object.
void PauseObjectSounds(const CClipObject* object, bool pause);
// Sets each of the object's sounds to volume 0, or back to its type's volume.
void SetObjectSoundsMuted(const CClipObject* object, bool muted);
// Stops every sound of the object at once and removes its entries.
void StopObjectSounds(const CClipObject* object);
// Entries held for the object (all objects for null).
size_t CountObjectSounds(const CClipObject* object);

} // namespace mw::misc::anim
