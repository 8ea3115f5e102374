/*
 * Listens for Windows audio endpoint changes and calls one callback when the default output device
 * changes or has to be opened again. Losing a device only sets a flag; the callback waits for the
 * default-device notice that follows. The notices arrive on system threads, so the id, the flag
 * and the callback are shared under one lock.
 */
#include "sound/DeviceChangeNotifier.h"

namespace mw::sound
{

DeviceChangeNotifier& DeviceChangeNotifier::GetInstance()
{
    static DeviceChangeNotifier instance;
    return instance;
}

DeviceChangeNotifier::DeviceChangeNotifier()
{
    IMMDeviceEnumerator* enumerator = nullptr;
    // Without an enumerator the object still works, but no notices arrive and the destructor has
    // nothing to undo.
    if (SUCCEEDED(CreateMMDeviceEnumerator(&enumerator)) && enumerator)
    {
        m_Enumerator = enumerator;
        m_Enumerator->RegisterEndpointNotificationCallback(this);
    }
}

DeviceChangeNotifier::~DeviceChangeNotifier()
{
    if (m_Enumerator)
    {
        // Unregistering needs the enumerator, so it comes before the release.
        m_Enumerator->UnregisterEndpointNotificationCallback(this);
        m_Enumerator->Release();
        m_Enumerator = nullptr;
    }
}

void DeviceChangeNotifier::SetCallback(void (*callback)())
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Callback = callback;
}

std::u16string DeviceChangeNotifier::GetCurrentDeviceId()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return std::u16string(m_CurrentDeviceId.view());
}

HRESULT DeviceChangeNotifier::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMMNotificationClient))
    {
        *object = static_cast<IMMNotificationClient*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT DeviceChangeNotifier::OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState)
{
    if (newState == DEVICE_STATE_ACTIVE)
        return S_OK;
    core::CFixedStringW<124> id;
    id.Assign(deviceId ? deviceId : u"");
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Before the first change the id of the device opened at start is not
    // known; a lost device is then taken to be that one.
    if (id.Equals(m_CurrentDeviceId) || m_CurrentDeviceId.IsEmpty())
        m_CurrentLost = true;
    return S_OK;
}

HRESULT DeviceChangeNotifier::OnDefaultDeviceChanged(EDataFlow flow, ERole, LPCWSTR defaultDeviceId)
{
    if (flow != eRender)
        return S_OK;
    core::CFixedStringW<124> id;
    id.Assign(defaultDeviceId ? defaultDeviceId : u"");
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Windows reports a default change once per role, and the role is ignored here, so repeats
    // with the same id end at this test. After a loss the same id passes, because that device must
    // be opened again.
    if (!m_CurrentLost && id.Equals(m_CurrentDeviceId))
        return S_OK;
    m_CurrentLost = false;
    m_CurrentDeviceId = id;
    // Runs on the notifying thread with the lock held. The id is already updated, and the
    // recursive lock lets the callback call GetCurrentDeviceId on this thread.
    if (m_Callback)
        m_Callback();
    return S_OK;
}

} // namespace mw::sound
