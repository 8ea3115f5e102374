/*
 * Guards each call to the system lock with m_Valid, so repeated Init or Delete calls do nothing
 * and the destructor may follow an explicit Delete.
 */
#include "core/CriticalSection.h"

namespace mw::mt
{

CCriticalSection::~CCriticalSection()
{
    Delete();
}

void CCriticalSection::Init()
{
    if (m_Valid)
        return;
    InitializeCriticalSection(&m_Section);
    // Validity is read from the section itself, since InitializeCriticalSection returns nothing.
    m_Valid = m_Section.lock != nullptr;
}

bool CCriticalSection::Lock()
{
    if (!m_Valid)
        return false;
    EnterCriticalSection(&m_Section);
    return true;
}

bool CCriticalSection::Unlock()
{
    if (!m_Valid)
        return false;
    LeaveCriticalSection(&m_Section);
    return true;
}

void CCriticalSection::Delete()
{
    if (m_Valid)
        DeleteCriticalSection(&m_Section);
    m_Valid = false;
}

} // namespace mw::mt
