/*
 * Implements a windowless Flash control as a COM object on top of CSwfPlayer, with a class factory
 * to create it. One object serves all its interfaces, including its own connection point. There is
 * no timer here: the movie moves on only when a host call such as Draw, Play or get_FrameNum runs
 * Tick, which passes the time since the last reading to the player. Commands raised by the player
 * travel back through Fire to each advised sink, on the same call stack, so a sink can re-enter
 * the control.
 */
#include "platform/flash/FlashControl.h"

#include <string>
#include <vector>

#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfPlayer.h"
#include "platform/posix/PathNames.h"
#include "platform/sdl/SdlWindows.h"

const CLSID CLSID_ShockwaveFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IShockwaveFlash = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID DIID__IShockwaveFlashEvents = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace mw::platform::flash
{

namespace
{

uint32_t SystemClock()
{
    return timeGetTime();
}

// Tick and put_Movie read the time through this pointer, so replacing it affects every control at
// once.
uint32_t (*g_Clock)() = SystemClock;
int g_LiveControls = 0;

// The length is taken from the BSTR itself, so embedded nulls survive. A null BSTR, which is a
// valid empty string in COM, becomes an empty string.
std::string ToUtf8(BSTR text)
{
    return text ? Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

// The result belongs to the caller, who must free it. Empty text still gives an allocated BSTR of
// length zero.
BSTR ToBstr(const std::string& text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

class CFlashControl final : public IOleObject,
                            public IShockwaveFlash,
                            public IOleInPlaceObjectWindowless,
                            public IViewObject,
                            public IConnectionPointContainer,
                            public IConnectionPoint
{
public:
    // The callback captures this, which is sound because the player is a member and dies with the
    // control.
    CFlashControl()
    {
        ++g_LiveControls;
        m_Player.onCommand = [this](const std::string& command, const std::string& arguments) {
            FireCommand(command, arguments);
        };
    }

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Each cast selects a different base subobject with its own vtable, so the casts cannot be
        // merged. IUnknown is ambiguous among the bases and is answered through IOleObject each
        // time, since COM compares that pointer to decide whether two interfaces belong to one
        // object.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject))
            *object = static_cast<IOleObject*>(this);
        else if (IsEqualGUID(iid, IID_IShockwaveFlash) || IsEqualGUID(iid, IID_IDispatch))
            *object = static_cast<IShockwaveFlash*>(this);
        else if (IsEqualGUID(iid, IID_IOleInPlaceObjectWindowless) || IsEqualGUID(iid, IID_IOleInPlaceObject) ||
                 IsEqualGUID(iid, IID_IOleWindow))
            *object = static_cast<IOleInPlaceObjectWindowless*>(this);
        else if (IsEqualGUID(iid, IID_IViewObject))
            *object = static_cast<IViewObject*>(this);
        else if (IsEqualGUID(iid, IID_IConnectionPointContainer))
            *object = static_cast<IConnectionPointContainer*>(this);
        else if (IsEqualGUID(iid, IID_IConnectionPoint))
            *object = static_cast<IConnectionPoint*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_References; }
    ULONG Release() override
    {
        // The count is kept in a local because the member no longer exists after delete.
        const ULONG left = --m_References;
        if (left == 0)
            delete this;
        return left;
    }

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override
    {
        // The new site gains its reference before the old one loses its own. Setting the same site
        // again would otherwise risk destroying it in between.
        if (site)
            site->AddRef();
        if (m_Site)
            m_Site->Release();
        m_Site = site;
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = m_Site;
        if (m_Site)
            m_Site->AddRef();
        return S_OK;
    }
    HRESULT Close(DWORD) override
    {
        m_Player.Stop();
        m_Active = false;
        // The host commonly holds the control while the control holds the host's sinks and site.
        // Dropping both here breaks that cycle, which reference counting alone would not.
        for (Connection& c : m_Sinks)
            c.sink->Release();
        m_Sinks.clear();
        return SetClientSite(nullptr);
    }
    HRESULT DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) override
    {
        if (verb != OLEIVERB_INPLACEACTIVATE)
            return E_NOTIMPL;
        // A site passed with the verb replaces the stored one; with a null argument the site from
        // SetClientSite is used.
        if (site && site != m_Site)
            SetClientSite(site);
        if (!m_Site)
            return E_INVALIDARG;
        // The site is asked for its windowless form; a host without one
        // cannot take this control.
        IOleInPlaceSiteWindowless* windowless = nullptr;
        if (FAILED(m_Site->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&windowless))) ||
            !windowless)
            return E_NOINTERFACE;
        HRESULT result = windowless->CanWindowlessActivate();
        if (SUCCEEDED(result))
            windowless->OnInPlaceActivate();
        windowless->Release();
        if (result != S_OK)
            return E_FAIL;
        m_Active = true;
        if (position)
            m_Position = *position;
        return S_OK;
    }

    // IDispatch (of the control's own interface): not scriptable by name.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return count ? S_OK : E_POINTER;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    // IShockwaveFlash
    HRESULT put_WMode(BSTR) override { return S_OK; }
    HRESULT put_ScaleMode(int mode) override { return mode == 2 ? S_OK : E_INVALIDARG; }
    HRESULT put_Movie(BSTR path) override
    {
        const std::string file = ToUtf8(path);
        if (file.empty() || !m_Player.Load(file.c_str()))
            return E_FAIL;
        // The clock is read after loading, so neither the loading time nor the time before it
        // counts towards the first Tick.
        m_Clock = g_Clock();
        // Both events are sent from inside this call, so a sink must be advised before the movie
        // is set to receive them.
        FireLong(DISPID_ONPROGRESS, 100);
        FireLong(DISPID_READYSTATECHANGE, 4);
        return S_OK;
    }
    HRESULT Play() override
    {
        if (!m_Player.IsLoaded())
            return E_FAIL;
        // Time up to now is settled while the player is still in its old state. Without this, the
        // next Tick would count the pause before Play as playing time.
        Tick();
        m_Player.Play();
        return S_OK;
    }
    HRESULT Stop() override
    {
        // The mirror case of Play: the time played so far is handed over before the player stops.
        Tick();
        m_Player.Stop();
        return S_OK;
    }
    HRESULT GotoFrame(LONG frame) override
    {
        if (!m_Player.IsLoaded())
            return E_FAIL;
        Tick();
        m_Player.GotoFrame(int(frame));
        return S_OK;
    }
    HRESULT IsPlaying(VARIANT_BOOL* playing) override
    {
        if (!playing)
            return E_POINTER;
        // The player is brought up to date first, so the answer reflects the present moment and
        // not the last call.
        Tick();
        *playing = m_Player.IsPlaying() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetVariable(BSTR name, BSTR* value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        Tick();
        const std::string text = m_Player.GetVariable(ToUtf8(name));
        // Empty text is returned as a null BSTR with S_OK, so an unset variable and an empty one
        // look alike to the caller. A non-null value is the caller's to free.
        if (!text.empty())
            *value = ToBstr(text);
        return S_OK;
    }
    HRESULT SetVariable(BSTR name, BSTR value) override
    {
        const std::string key = ToUtf8(name);
        if (key.empty())
            return E_INVALIDARG;
        m_Player.SetVariable(key, ToUtf8(value));
        return S_OK;
    }
    HRESULT get_FrameNum(LONG* frame) override
    {
        if (!frame)
            return E_POINTER;
        Tick();
        *frame = m_Player.GetCurrentFrame();
        return S_OK;
    }
    HRESULT get_TotalFrames(LONG* frames) override
    {
        // The total does not depend on the time, so no Tick is needed.
        if (!frames)
            return E_POINTER;
        *frames = m_Player.GetMovie().frameCount;
        return S_OK;
    }

    // IOleWindow / IOleInPlaceObject(Windowless): no window of its own.
    HRESULT GetWindow(HWND* window) override
    {
        if (window)
            *window = nullptr;
        return E_FAIL;
    }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override
    {
        m_Active = false;
        return S_OK;
    }
    HRESULT UIDeactivate() override { return S_OK; }
    HRESULT SetObjectRects(LPCRECT position, LPCRECT clip) override
    {
        if (!position)
            return E_INVALIDARG;
        m_Position = *position;
        m_Clip = clip ? *clip : *position;
        return S_OK;
    }
    HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result) override
    {
        if (result)
            *result = 0;
        // S_FALSE tells the host that the message was not handled here, leaving it to the host's
        // own processing.
        return S_FALSE;
    }
    HRESULT GetDropTarget(void** target) override
    {
        if (target)
            *target = nullptr;
        return E_NOTIMPL;
    }

    // IViewObject
    HRESULT Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                 BOOL (*)(ULONG_PTR), ULONG_PTR) override
    {
        // The device context must carry directly addressable pixels, since the player renders
        // straight into its memory.
        if (aspect != DVASPECT_CONTENT || !dc || !dc->bits || dc->width <= 0 || dc->height <= 0)
            return E_INVALIDARG;
        // Drawing also advances the movie, which is what keeps it running in a host that only
        // repaints. Commands may therefore reach the sinks during Draw.
        Tick();
        RECT area = m_Position;
        // Explicit bounds override the in-place position for this call only and are not stored.
        if (bounds)
            area = {bounds->left, bounds->top, bounds->right, bounds->bottom};
        const LONG width = area.right - area.left;
        const LONG height = area.bottom - area.top;
        // Only a rectangle inside the context is drawn; the clip rectangle
        // of the in-place position is the whole position here.
        if (width <= 0 || height <= 0 || area.left < 0 || area.top < 0 || area.right > dc->width ||
            area.bottom > dc->height)
            return E_INVALIDARG;
        // Pixels are four bytes wide and rows are pitch bytes apart. With a pitch of 2560, left 10
        // and top 2 the origin lies 2 * 2560 + 10 * 4 = 5160 bytes into the bits.
        uint8_t* origin = static_cast<uint8_t*>(dc->bits) + size_t(area.top) * size_t(dc->pitch) + size_t(area.left) * 4;
        m_Player.Render(origin, int(width), int(height), dc->pitch);
        return S_OK;
    }

    // IConnectionPointContainer and its one connection point.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!IsEqualGUID(iid, DIID__IShockwaveFlashEvents))
            return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
        // The connection point is the control itself, so holding it keeps the whole control alive.
        AddRef();
        return S_OK;
    }
    HRESULT GetConnectionInterface(IID* iid) override
    {
        if (!iid)
            return E_POINTER;
        *iid = DIID__IShockwaveFlashEvents;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        if (!container)
            return E_POINTER;
        *container = static_cast<IConnectionPointContainer*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (!cookie)
            return E_POINTER;
        *cookie = 0;
        if (!sink)
            return E_POINTER;
        // QueryInterface hands over a reference that the sink list then owns. It is given back by
        // Unadvise, Close or the destructor.
        IDispatch* dispatch = nullptr;
        if (FAILED(sink->QueryInterface(DIID__IShockwaveFlashEvents, reinterpret_cast<void**>(&dispatch))) ||
            !dispatch)
            return CONNECT_E_ADVISELIMIT;
        *cookie = ++m_LastCookie;
        // Cookies count up from 1, so the 0 stored on entry marks a failed call.
        m_Sinks.push_back({*cookie, dispatch});
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        for (auto it = m_Sinks.begin(); it != m_Sinks.end(); ++it)
            if (it->cookie == cookie)
            {
                // The pointer is saved because erase invalidates the iterator. The entry leaves
                // the list before Release, so a sink that calls back in from its own destruction
                // finds the list consistent.
                IDispatch* sink = it->sink;
                m_Sinks.erase(it);
                sink->Release();
                return S_OK;
            }
        return CONNECT_E_NOCONNECTION;
    }

private:
    struct Connection
    {
        DWORD cookie;
        IDispatch* sink;
    };

    // The destructor is private so that Release is the only way to destroy a control; one on the
    // stack would not compile.
    ~CFlashControl()
    {
        for (Connection& c : m_Sinks)
            c.sink->Release();
        if (m_Site)
            m_Site->Release();
        --g_LiveControls;
    }

    // Brings the movie's time up to the clock.
    void Tick()
    {
        const uint32_t now = g_Clock();
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x00000010 it
        // gives 32.
        const uint32_t elapsed = now - m_Clock;
        // The new reading is stored before Advance because a command raised there may re-enter
        // through a sink and call Tick again, which would otherwise count the same span twice.
        m_Clock = now;
        m_Player.Advance(elapsed);
    }

    void Fire(DISPID id, DISPPARAMS& params)
    {
        // A sink may disconnect itself while it is called.
        std::vector<Connection> sinks = m_Sinks;
        // The copied list holds raw pointers, so each needs its own reference; otherwise a sink
        // disconnected by an earlier one could be gone before its turn.
        for (Connection& c : sinks)
            c.sink->AddRef();
        for (Connection& c : sinks)
        {
            // The sink's result is ignored, so one that fails does not keep the others from being
            // called.
            c.sink->Invoke(id, IID_IUnknown, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            c.sink->Release();
        }
    }

    void FireLong(DISPID id, LONG value)
    {
        VARIANTARG argument;
        VariantInit(&argument);
        argument.vt = VT_I4;
        argument.lVal = value;
        DISPPARAMS params{&argument, nullptr, 1, 0};
        Fire(id, params);
    }

    void FireCommand(const std::string& command, const std::string& arguments)
    {
        // Arguments go last first.
        VARIANTARG values[2];
        // For the command "quit" with arguments "true", values[0] holds "true" and values[1] holds
        // "quit".
        VariantInit(&values[0]);
        VariantInit(&values[1]);
        values[0].vt = VT_BSTR;
        values[0].bstrVal = ToBstr(arguments);
        values[1].vt = VT_BSTR;
        values[1].bstrVal = ToBstr(command);
        DISPPARAMS params{values, nullptr, 2, 0};
        Fire(DISPID_FSCOMMAND, params);
        // The strings are freed once all sinks have returned, so a sink that wants to keep one
        // must copy it.
        VariantClear(&values[0]);
        VariantClear(&values[1]);
    }

    // A new control starts with one reference, held by whoever called new.
    ULONG m_References = 1;
    IOleClientSite* m_Site = nullptr;
    bool m_Active = false;
    RECT m_Position{0, 0, 0, 0};
    RECT m_Clip{0, 0, 0, 0};
    CSwfPlayer m_Player;
    // The clock reading up to which the player has already been advanced.
    uint32_t m_Clock = 0;
    std::vector<Connection> m_Sinks;
    DWORD m_LastCookie = 0;
};

// Creates controls for the host. It carries no state, so one shared instance is enough.
class CFlashControlFactory final : public IClassFactory
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // A process-wide object: counting does nothing.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* control = new CFlashControl();
        // On success this raises the count to 2 and the Release below leaves the caller with the
        // only reference. On failure the same Release takes it from 1 to 0 and deletes the
        // control, so both outcomes share one path.
        const HRESULT result = control->QueryInterface(iid, object);
        control->Release();
        return result;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

} // namespace

IClassFactory* GetFlashControlFactory()
{
    // Built on the first call and kept until the process ends, so the returned pointer stays valid
    // without a reference.
    static CFlashControlFactory factory;
    return &factory;
}

// Null restores the system clock. Controls keep their last reading across a switch, so the next
// Tick measures the new clock against the old; set it before loading a movie.
void SetMovieClock(uint32_t (*clock)())
{
    g_Clock = clock ? clock : SystemClock;
}

// A control is counted from construction until its last reference is released, so one that has
// been closed but is still held is included.
int GetLiveControlCount()
{
    return g_LiveControls;
}

} // namespace mw::platform::flash
