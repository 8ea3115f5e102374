#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FixedString.h"
#include "graphics/Surface.h"
#include "platform/com/Ole.h"

struct IShockwaveFlash;

namespace mw::graphics
{

class CControlSite;
class CFlashSink;

// A movie player hosted windowless and drawn into a texture, so that a movie
// is shown as an ordinary surface. The player control is made through the
// COM layer; without it the player has no control: Load fails and nothing is
// drawn. Every live player is in one process-wide list, which PauseAll walks
// when the application is deactivated or minimised. Main thread only.
class CFlash
{
public:
    enum EState : int32_t
    {
        kPaused = 0,
        kPlaying = 1,
        kStopped = 2,
    };

    // The sound manager calls a player makes. The sound layer is not below
    // this one, so whoever owns both (the GUI) installs them; without them
    // movies play silently. A handle of 0 means no sound.
    struct SoundHooks
    {
        // Starts a sound of the named type with the type's own parameters.
        std::function<int(const core::CFixedString& name)> play;
        std::function<float(int handle)> getVolume;
        std::function<void(int handle, float volume, float fadeTime, float delay)> setVolume;
        std::function<void(int handle, float fadeTime)> stop;
        std::function<void(int handle, bool pause)> pause;
    };
    static void SetSoundHooks(SoundHooks hooks);

    // Makes the control and loads the movie (an empty path loads nothing).
    explicit CFlash(std::u16string_view path = {}, int width = 0, int height = 0, std::string_view soundName = {});
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    // Stops the current movie, loads the movie at the path (relative to the
    // data folder; other paths are refused), plays it with its sound and
    // makes a texture of width x height for it. False without a control, for
    // an empty or refused path or a movie the control cannot read.
    bool Load(std::u16string_view path, int width, int height, std::string_view soundName);
    // Starts the movie and its sound; only when stopped.
    void Play();
    // Rewinds to frame 0, stops the movie and its sound at once.
    void Stop();
    // Once per frame: a movie that stopped playing by itself is stopped.
    void Poll();
    // With draw, first renders the current picture into the texture. Null
    // before a movie was loaded.
    CSurface* GetSurface(bool draw);
    // The movie variable's value; empty without a control.
    std::u16string GetVariable(std::u16string_view name) const;

    // Pauses (true) or resumes (false) every live player, with nesting, and
    // counts the calls in each movie's variable "pause_count".
    static void PauseAll(bool pause);
    // Number of live players.
    static size_t GetLiveCount();

    bool HasControl() const { return m_Flash != nullptr; }
    EState GetState() const { return m_State; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPauseCount() const { return m_PauseCount; }
    int GetSoundHandle() const { return m_SoundHandle; }
    const core::CFixedString88& GetSoundName() const { return m_SoundName; }
    CFlashSink* GetSink() const { return m_Sink; }

private:
    friend class CControlSite;
    friend class CFlashSink;

    void SetVariable(std::u16string_view name, std::u16string_view value);

    // Reference counted; each holds this player as its owner.
    CControlSite* m_Site = nullptr;
    CFlashSink* m_Sink = nullptr;
    // The control's interfaces; all null when there is no control.
    IShockwaveFlash* m_Flash = nullptr;
    IOleObject* m_OleObject = nullptr;
    IOleInPlaceObjectWindowless* m_InPlace = nullptr;
    IViewObject* m_View = nullptr;
    // Site and sink objects that still point back to this player.
    int32_t m_BackReferences = 0;
    EState m_State = kStopped;
    // Movie size in pixels.
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Pauses by PauseAll not yet matched by a resume.
    int32_t m_PauseCount = 0;
    // Owned; over a texture of the movie's size, null until a movie is loaded.
    CSurface* m_Surface = nullptr;
    core::CFixedString88 m_SoundName;
    // The sound manager's handle of this player's sound; 0 when none.
    int32_t m_SoundHandle = 0;
    float m_SoundVolume = 100.0f;
};

// The windowless in-place site and client site of a player's control: a
// host without a window, device context or capture. Freed by its last
// Release; detached from its player when the player goes first.
class CControlSite final : public IOleInPlaceSiteWindowless, public IOleClientSite
{
public:
    explicit CControlSite(CFlash* owner);

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IOleWindow
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL enterMode) override;
    // IOleInPlaceSite
    HRESULT CanInPlaceActivate() override;
    HRESULT OnInPlaceActivate() override;
    HRESULT OnUIActivate() override;
    HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                             LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
    HRESULT Scroll(SIZE extent) override;
    HRESULT OnUIDeactivate(BOOL undoable) override;
    HRESULT OnInPlaceDeactivate() override;
    HRESULT DiscardUndoState() override;
    HRESULT DeactivateAndUndo() override;
    HRESULT OnPosRectChange(LPCRECT position) override;
    // IOleInPlaceSiteEx
    HRESULT OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
    HRESULT OnInPlaceDeactivateEx(BOOL noRedraw) override;
    HRESULT RequestUIActivate() override;
    // IOleInPlaceSiteWindowless
    HRESULT CanWindowlessActivate() override;
    HRESULT GetCapture() override;
    HRESULT SetCapture(BOOL capture) override;
    HRESULT GetFocus() override;
    HRESULT SetFocus(BOOL focus) override;
    HRESULT GetDC(LPCRECT rect, DWORD flags, HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT InvalidateRect(LPCRECT rect, BOOL erase) override;
    HRESULT InvalidateRgn(HRGN region, BOOL erase) override;
    HRESULT ScrollRect(INT dx, INT dy, LPCRECT scroll, LPCRECT clip) override;
    HRESULT AdjustRect(LPRECT rect) override;
    HRESULT OnDefWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // IOleClientSite
    HRESULT SaveObject() override;
    HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(BOOL show) override;
    HRESULT RequestNewObjectLayout() override;

    IOleClientSite* GetClientSite() { return this; }
    // The player is going away: the site no longer points back to it.
    void Detach();

private:
    virtual ~CControlSite();

    ULONG m_References = 1;
    CFlash* m_Owner;
};

// Receives the control's events: FSCommand (id 150, command and argument),
// progress (1958) and ready-state changes (-609) are accepted, anything else
// is not a member. Freed by its last Release.
class CFlashSink final : public IDispatch
{
public:
    explicit CFlashSink(CFlash* owner);

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

    // Finds the control's event connection point and advises it; false when
    // the control has none.
    bool Connect(IUnknown* control);
    // Unadvises and releases the connection point.
    void Disconnect();
    void Detach();

    // The last command the movie sent and how many arrived; kept for
    // whoever looks at a player (the events have no other effect).
    const std::u16string& GetLastCommand() const { return m_LastCommand; }
    const std::u16string& GetLastArguments() const { return m_LastArguments; }
    int GetCommandCount() const { return m_CommandCount; }

private:
    virtual ~CFlashSink();

    IConnectionPoint* m_ConnectionPoint = nullptr;
    DWORD m_Cookie = 0;
    ULONG m_References = 1;
    CFlash* m_Owner;
    std::u16string m_LastCommand;
    std::u16string m_LastArguments;
    int m_CommandCount = 0;
};

} // namespace mw::graphics
