#pragma once

// The movie player control: a windowless in-place object over CSwfPlayer,
// made by CoCreateInstance for CLSID_ShockwaveFlash. Its host gives it a
// client site, activates it in place, sets its position rectangle, connects
// a sink for its events and lets it draw into a device context. The movie's
// time is read from the movie clock each time the control is looked at
// (queries, variables, drawing), so the timeline moves on while the host
// polls and draws.

#include <cstdint>

#include "platform/com/Ole.h"

// Dispatch ids of the control's events.
#define DISPID_FSCOMMAND 150
#define DISPID_ONPROGRESS 1958
#define DISPID_READYSTATECHANGE (-609)

struct IShockwaveFlash : IDispatch
{
    // "Transparent", "Opaque" or "Window"; a windowless control draws the
    // same in each.
    virtual HRESULT put_WMode(BSTR mode) = 0;
    // 2 stretches the stage over the position rectangle; the only mode.
    virtual HRESULT put_ScaleMode(int mode) = 0;
    // Loads the movie at a file path; E_FAIL when it cannot be read. The
    // movie is stopped until Play.
    virtual HRESULT put_Movie(BSTR path) = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT Stop() = 0;
    // Shows a frame (0-based).
    virtual HRESULT GotoFrame(LONG frame) = 0;
    virtual HRESULT IsPlaying(VARIANT_BOOL* playing) = 0;
    // The value is a new string the caller frees (null when unset).
    virtual HRESULT GetVariable(BSTR name, BSTR* value) = 0;
    virtual HRESULT SetVariable(BSTR name, BSTR value) = 0;
    // The current frame (0-based, -1 before one was shown).
    virtual HRESULT get_FrameNum(LONG* frame) = 0;
    virtual HRESULT get_TotalFrames(LONG* frames) = 0;

protected:
    ~IShockwaveFlash() = default;
};

extern const CLSID CLSID_ShockwaveFlash;
extern const IID IID_IShockwaveFlash;
// The event interface the control calls on its connected sinks.
extern const IID DIID__IShockwaveFlashEvents;

namespace mw::platform::flash
{

// The process-wide factory behind CoCreateInstance.
IClassFactory* GetFlashControlFactory();

// Milliseconds read by every control to advance its movie; null restores
// the system's millisecond clock. Tests drive time with their own.
void SetMovieClock(uint32_t (*clock)());

// Controls alive now (for leak checks).
int GetLiveControlCount();

} // namespace mw::platform::flash
