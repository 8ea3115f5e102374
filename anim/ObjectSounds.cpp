/*
 * Remembers which clip object started which sound, so that an object's sounds can be paused, muted
 * or stopped together. One shared vector holds the pairs, and each operation scans it for the
 * object's entries. Object pointers are only compared, never followed. The entry of a finished
 * sound stays until its object is next pruned or stopped.
 */
#include "anim/ObjectSounds.h"

#include <vector>

#include "anim/ClipObject.h"
#include "sound/AudioManager.h"

namespace mw::misc::anim
{

namespace
{

struct ObjectSound
{
    const CClipObject* Object;
    int Handle;
};

std::vector<ObjectSound>& List()
{
    static std::vector<ObjectSound> list;
    return list;
}

// Removes entry i by moving the last entry into its place.
void RemoveAt(std::vector<ObjectSound>& list, size_t i)
{
    // When i is the last entry it is copied onto itself and then dropped.
    list[i] = list.back();
    list.pop_back();
}

// act(handle) for each of the object's entries.
template <typename F>
void ForEachSound(const CClipObject* object, F&& act)
{
    for (const ObjectSound& entry : List())
        if (entry.Object == object)
            act(entry.Handle);
}

} // namespace

void RegisterObjectSound(const CClipObject* object, int handle)
{
    List().push_back({object, handle});
    // Pruning at each registration keeps finished sounds of a busy object from piling up.
    PruneObjectSounds(object);
}

void PruneObjectSounds(const CClipObject* object)
{
    std::vector<ObjectSound>& list = List();
    for (size_t i = 0; i < list.size();)
    {
        // After a removal i stays, because the entry moved into its place has not been checked
        // yet.
        if (list[i].Object == object && !GetClipAudioManager().IsPlaying(list[i].Handle))
            RemoveAt(list, i);
        else
            ++i;
    }
}

void PauseObjectSounds(const CClipObject* object, bool pause)
{
    ForEachSound(object, [pause](int handle) { GetClipAudioManager().PauseSound(handle, pause); });
}

void SetObjectSoundsMuted(const CClipObject* object, bool muted)
{
    ForEachSound(object, [muted](int handle) {
        sound::CAudioManager& manager = GetClipAudioManager();
        manager.SetSoundVolume(handle, muted ? 0.0f : manager.GetSoundTypeVolume(handle), 0, 0);
    });
}

void StopObjectSounds(const CClipObject* object)
{
    std::vector<ObjectSound>& list = List();
    for (size_t i = 0; i < list.size();)
    {
        // As in pruning, the index advances only when nothing was removed.
        if (list[i].Object == object)
        {
            GetClipAudioManager().StopSound(list[i].Handle, 0);
            RemoveAt(list, i);
        }
        else
            ++i;
    }
}

size_t CountObjectSounds(const CClipObject* object)
{
    size_t count = 0;
    for (const ObjectSound& entry : List())
        count += (object == nullptr || entry.Object == object) ? 1 : 0;
    return count;
}

} // namespace mw::misc::anim
