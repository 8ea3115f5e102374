/*
 * Hands out mutex handles whose closing is meant to give the name back, since the MutexObject
 * behind each handle owns the lock; callers read the last error to tell who holds the name.
 */
#include "platform/win32/Instance.h"

#include <memory>
#include <string_view>

#include "platform/posix/InstanceBus.h"

namespace
{

struct MutexObject : MwHandleObject
{
    // The name's lock while this handle holds it.
    std::unique_ptr<mw::platform::CInstanceLock> lock;
};

} // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name)
{
    auto mutex = std::make_unique<MutexObject>();
    if (name == nullptr || *name == u'\0')
    {
        SetLastError(ERROR_SUCCESS);
        return MwToHandle(mutex.release());
    }
    bool heldElsewhere = false;
    DWORD error = ERROR_SUCCESS;
    mutex->lock = mw::platform::CInstanceLock::Acquire(std::u16string_view(name), heldElsewhere, error);
    if (!mutex->lock)
    {
        SetLastError(error);
        return nullptr;
    }
    // Acquire also returns an object when another holder exists; dropping it leaves a valid handle
    // that owns nothing.
    if (heldElsewhere)
        mutex->lock.reset();
    SetLastError(heldElsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return MwToHandle(mutex.release());
}
