/*
 * Keeps the set of live handle objects, shared by all threads under one lock, and the last-error
 * code of each thread. Objects enter the set when constructed and leave it in CloseHandle or their
 * destructor, and a handle is looked up there before it is used as an object.
 */
#include "platform/win32/Handle.h"

#include <mutex>
#include <unordered_set>

namespace
{

// The live handles, so that closing a handle twice or closing a stray value
// fails cleanly instead of deleting freed memory.
struct LiveHandles
{
    std::mutex lock;
    std::unordered_set<const MwHandleObject*> objects;
};

LiveHandles& Live()
{
    // Never destroyed: handles may be closed from static destructors.
    static LiveHandles* live = new LiveHandles;
    return *live;
}

thread_local DWORD t_LastError = ERROR_SUCCESS;

} // namespace

MwHandleObject::MwHandleObject()
{
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.insert(this);
}

MwHandleObject::~MwHandleObject()
{
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.erase(this);
}

// Only compares the address and never reads through it. The lock covers just the lookup, so the
// handle must not be closed while the result is in use.
MwHandleObject* MwFindHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto* object = static_cast<MwHandleObject*>(handle);
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    return live.objects.count(object) ? object : nullptr;
}

BOOL CloseHandle(HANDLE handle)
{
    MwHandleObject* object = nullptr;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
    {
        auto* candidate = static_cast<MwHandleObject*>(handle);
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> guard(live.lock);
        // Erasing under the lock lets only one of two threads closing the same handle get the
        // object.
        if (live.objects.erase(candidate))
            object = candidate;
    }
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Must run after the lock is released: the destructor takes the same non-recursive mutex.
    delete object;
    return TRUE;
}

DWORD GetLastError()
{
    return t_LastError;
}

void SetLastError(DWORD error)
{
    t_LastError = error;
}
