/*
 * Counts holders and deletes the object when the last one lets go. Both methods test the pinned
 * flag first, because a pinned count no longer tells the number of holders.
 */
#include "gui/RefCountedObj.h"

#include "core/Log.h"

namespace mw::misc
{

void CRefCountedObj::AddRef()
{
    if (m_Pinned)
        return;
    if (m_RefCount == kMaxHolders)
    {
        m_Pinned = true;
        core::CLog::GetInstance().Print("gui", 3,
                                        "Object %p has more than %u holders; it is kept alive for good",
                                        static_cast<void*>(this), unsigned(kMaxHolders));
        return;
    }
    ++m_RefCount;
}

void CRefCountedObj::Release()
{
    if (m_Pinned)
        return;
    if (m_RefCount == 0)
    {
        core::CLog::GetInstance().Print("gui", 3, "Object %p released without a holder", static_cast<void*>(this));
        return;
    }
    // The object is gone after the delete, so no member may be touched below this.
    if (--m_RefCount == 0)
        delete this;
}

} // namespace mw::misc
