/*
 * Keeps the handle and its valid flag in step, so Create keeps an existing event and Close may be
 * called repeatedly.
 */
#include "core/Event.h"

namespace mw::mt
{

CEvent::~CEvent()
{
    Close();
}

bool CEvent::Create()
{
    if (!m_Handle)
        m_Handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_Valid = m_Handle != nullptr;
    return m_Valid;
}

void CEvent::Close()
{
    if (m_Handle)
        CloseHandle(m_Handle);
    m_Handle = nullptr;
    m_Valid = false;
}

bool CEvent::Set()
{
    return m_Valid && SetEvent(m_Handle) != FALSE;
}

} // namespace mw::mt
