#pragma once

// The multimedia device enumerator's change notifications as the sound layer
// sees them: an IMMNotificationClient registered with an IMMDeviceEnumerator
// hears of a new default output device on a thread of the enumerator's own.
//
// Here the enumerator watches OpenAL: every poll it re-enumerates the name of
// the default output device (ALC_DEFAULT_ALL_DEVICES_SPECIFIER) and asks the
// device of the current context whether it is still connected
// (ALC_EXT_disconnect). A new name is reported as a default-device change for
// each of the three roles; a disconnected device first as a state change to
// DEVICE_STATE_UNPLUGGED of the device in use, then as a default-device
// change to the current default. The device ids are the OpenAL device names.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/com/Unknown.h"

enum EDataFlow
{
    eRender = 0,
    eCapture = 1,
    eAll = 2,
};

enum ERole
{
    eConsole = 0,
    eMultimedia = 1,
    eCommunications = 2,
};

#define DEVICE_STATE_ACTIVE 0x00000001u
#define DEVICE_STATE_DISABLED 0x00000002u
#define DEVICE_STATE_NOTPRESENT 0x00000004u
#define DEVICE_STATE_UNPLUGGED 0x00000008u

#define CLSCTX_ALL 0x17u

struct PROPERTYKEY
{
    GUID fmtid;
    DWORD pid;
};

// Receives the notifications; each call returns S_OK.
struct IMMNotificationClient : IUnknown
{
    virtual HRESULT OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) = 0;
    virtual HRESULT OnDeviceAdded(LPCWSTR deviceId) = 0;
    virtual HRESULT OnDeviceRemoved(LPCWSTR deviceId) = 0;
    virtual HRESULT OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR defaultDeviceId) = 0;
    virtual HRESULT OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) = 0;

protected:
    ~IMMNotificationClient() = default;
};

struct IMMDeviceEnumerator : IUnknown
{
    // The client hears of changes from now on (E_POINTER for null). Several
    // clients may be registered.
    virtual HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
    // After it returns the client is not called again (a notification being
    // delivered to it on the watch thread has finished). E_INVALIDARG when the
    // client was not registered.
    virtual HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;

protected:
    ~IMMDeviceEnumerator() = default;
};

extern const IID IID_IMMNotificationClient;
extern const IID IID_IMMDeviceEnumerator;
extern const GUID CLSID_MMDeviceEnumerator;
// The base interface's id (00000000-0000-0000-C000-000000000046).
extern const IID IID_IUnknown;

// What one look at the output devices found.
struct AudioOutputSnapshot
{
    // The default output device; empty when there is none.
    std::u16string defaultDeviceId;
    // The device in use (the current OpenAL context's) reports that it was
    // disconnected.
    bool inUseDisconnected = false;
};

// How the enumerator watches. The defaults read OpenAL every 500 ms; tests
// give their own probe and a short interval.
struct AudioDeviceWatchOptions
{
    uint32_t pollIntervalMs = 500;
    // Empty: look at OpenAL.
    std::function<AudioOutputSnapshot()> probe;
};

// Creates an enumerator (reference count 1, freed by its last Release) and
// writes it to *enumerator. The watch thread runs while at least one client
// is registered; its first look sets what counts as unchanged.
HRESULT CreateMMDeviceEnumerator(IMMDeviceEnumerator** enumerator, const AudioDeviceWatchOptions* options = nullptr);

// One look at OpenAL's devices (what the default probe does).
AudioOutputSnapshot ProbeOpenALOutput();
