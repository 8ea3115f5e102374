#pragma once

#include <mutex>

#include "core/FixedString.h"
#include "platform/audio/DefaultDeviceWatcher.h"

namespace mw::sound
{

// Hears of a new default audio output device and calls a handler (the
// pool's device-change rebuild) once per change. A static object: its
// reference count is tied to the process, not to the object.
class DeviceChangeNotifier final : public IMMNotificationClient
{
public:
    // The notifier; the first call creates the device enumerator and registers
    // with it (without an enumerator no change is ever reported).
    static DeviceChangeNotifier& GetInstance();

    // Stores the handler (null = none). Waits for a call of the old handler
    // that is under way on another thread.
    void SetCallback(void (*callback)());
    // The id of the output device last reported (empty before the first change).
    std::u16string GetCurrentDeviceId();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // A disconnected device in use is forgotten, so that the default-device
    // notification that follows reopens the output even under the same id.
    HRESULT OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) override;
    HRESULT OnDeviceAdded(LPCWSTR) override { return S_OK; }
    HRESULT OnDeviceRemoved(LPCWSTR) override { return S_OK; }
    // Output (eRender) changes to an id other than the current one become the
    // current id and call the handler on the calling thread; everything else
    // is ignored, so the several roles of one change act once.
    HRESULT OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR defaultDeviceId) override;
    HRESULT OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

private:
    DeviceChangeNotifier();
    ~DeviceChangeNotifier();

    // Null when it could not be created.
    IMMDeviceEnumerator* m_Enumerator = nullptr;
    void (*m_Callback)() = nullptr;
    core::CFixedStringW<124> m_CurrentDeviceId;
    // The current device was reported disconnected: the next output change
    // acts even when it names the same id.
    bool m_CurrentLost = false;
    // Serialises notifications and callback changes; recursive because the
    // handler re-registers itself while it runs.
    std::recursive_mutex m_Lock;
};

} // namespace mw::sound
