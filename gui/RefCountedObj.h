#pragma once

#include <cstdint>

namespace mw::misc
{

// The base of every object held through CCountedRef (widgets, windows,
// widget effects). The count is 8 bits: 0 after construction, one per
// holder; the holder that brings it from 1 back to 0 deletes the object
// through the virtual destructor. An object that no holder ever took is not
// deleted by this class.
//
// At most 255 holders can be counted. A 256th would wrap the count to 0 and
// free an object that is still held, so it pins the object instead: the
// error is logged once, the count stays at 255 and no release deletes the
// object any more (it is leaked rather than freed under its holders).
// Main thread only; the count is not atomic.
class CRefCountedObj
{
public:
    static constexpr uint8_t kMaxHolders = 255;

    CRefCountedObj() = default;
    // A copy is a new object without holders.
    CRefCountedObj(const CRefCountedObj&) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }
    virtual ~CRefCountedObj() = default;

    // One more holder.
    void AddRef();
    // One holder less; deletes the object when it was the last one. A
    // release without a holder is logged and ignored.
    void Release();

    uint8_t GetRefCount() const { return m_RefCount; }
    // More than kMaxHolders holders took the object at some time: it lives on.
    bool IsPinned() const { return m_Pinned; }

private:
    uint8_t m_RefCount = 0;
    bool m_Pinned = false;
};

} // namespace mw::misc
