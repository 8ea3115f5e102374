/*
 * Hosts the movie player control without a window and draws its picture into a texture. CFlash
 * creates the control, gives it a CControlSite as container and a CFlashSink for its events, and
 * Load then puts movie, sound and surface in place. Play, Stop and PauseAll move a player between
 * stopped, playing and paused, and the sound follows through the shared hooks; Poll has to be
 * called for the end of a movie to be noticed. The site and the sink are reference counted and may
 * outlive the player, so they are detached before it goes.
 */
#include "graphics/Flash.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/DataPath.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/TextHelpers.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/flash/FlashControl.h"
#include "platform/flash/MovieLog.h"

namespace mw::graphics
{

namespace
{

// Movies and their textures larger than this on a side are refused.
constexpr int kMaxMovieSide = 4096;

std::vector<CFlash*>& LivePlayers()
{
    static std::vector<CFlash*> players;
    return players;
}

CFlash::SoundHooks& Hooks()
{
    static CFlash::SoundHooks hooks;
    return hooks;
}

// An automation string that frees itself.
class CBstr
{
public:
    explicit CBstr(std::u16string_view text)
        : m_Text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    CBstr() = default;
    ~CBstr() { SysFreeString(m_Text); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    BSTR Get() const { return m_Text; }
    // Meant for an empty object: the callee overwrites the pointer, and a string held before would
    // leak.
    BSTR* Out() { return &m_Text; }
    // The stored length is used, so embedded zeros survive, and a null BSTR reads as empty.
    std::u16string Text() const { return m_Text ? std::u16string(m_Text, SysStringLen(m_Text)) : std::u16string(); }

private:
    BSTR m_Text = nullptr;
};

template <typename T> void ReleaseInterface(T*& pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

// The player's reports go to the log.
void RouteMovieLog()
{
    static bool routed = false;
    if (routed)
        return;
    routed = true;
    platform::flash::SetMovieLogSink(
        [](const std::string& line) { core::CLog::GetInstance().Print("Flash", 2, "%s", line.c_str()); });
}

} // namespace

void CFlash::SetSoundHooks(SoundHooks hooks)
{
    Hooks() = std::move(hooks);
}

size_t CFlash::GetLiveCount()
{
    return LivePlayers().size();
}

CFlash::CFlash(std::u16string_view path, int width, int height, std::string_view soundName)
{
    // Registration comes first, so a player whose setup fails below is still listed. Without
    // m_Flash, loading, playing and the variable calls do nothing.
    LivePlayers().push_back(this);
    RouteMovieLog();
    CoInitialize(nullptr);
    // The player control is built into the program; nothing is loaded from
    // disk to make it.
    if (FAILED(CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_OleObject))) ||
        !m_OleObject)
    {
        m_OleObject = nullptr;
        core::CLog::GetInstance().Print("Flash", 3, "the movie player control cannot be created");
        return;
    }
    // The site has to be in place before the activation below, since the control asks it whether
    // it may run in place and without a window.
    m_Site = new CControlSite(this);
    m_OleObject->SetClientSite(m_Site->GetClientSite());
    if (FAILED(m_OleObject->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&m_Flash))))
        m_Flash = nullptr;
    if (!m_Flash)
        return;
    CBstr mode(u"Transparent");
    m_Flash->put_WMode(mode.Get());
    m_Flash->put_ScaleMode(2);
    m_OleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_Site->GetClientSite(), 0, nullptr, nullptr);
    // A missing m_InPlace or m_View is tolerated: Load then sets no rectangles and GetSurface does
    // not draw.
    if (FAILED(m_OleObject->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(&m_InPlace))))
        m_InPlace = nullptr;
    if (FAILED(m_OleObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&m_View))))
        m_View = nullptr;
    // The sink is connected before the movie loads, so that commands sent early by the movie can
    // be received.
    m_Sink = new CFlashSink(this);
    m_Sink->Connect(m_OleObject);
    Load(path, width, height, soundName);
}

CFlash::~CFlash()
{
    delete m_Surface;
    m_Surface = nullptr;
    ReleaseInterface(m_View);
    ReleaseInterface(m_InPlace);
    ReleaseInterface(m_Flash);
    // The connection is cut while the control still exists. Detach then clears the sink's pointer
    // to this player, because someone else may hold the sink beyond the Release here.
    if (m_Sink)
    {
        m_Sink->Disconnect();
        m_Sink->Detach();
        m_Sink->Release();
        m_Sink = nullptr;
    }
    if (m_OleObject)
    {
        // The site is let go after Close, because the control can still call it while closing.
        m_OleObject->Close(OLECLOSE_NOSAVE);
        ReleaseInterface(m_OleObject);
    }
    if (m_Site)
    {
        m_Site->Detach();
        m_Site->Release();
        m_Site = nullptr;
    }
    auto& players = LivePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

bool CFlash::Load(std::u16string_view path, int width, int height, std::string_view soundName)
{
    if (!m_Flash || path.empty())
        return false;
    const std::string narrow = core::WideToUtf8(path);
    // A data file names the movie: it stays inside the program's folder.
    if (!core::IsDataRelativePath(narrow))
    {
        core::CLog::GetInstance().Print("Flash", 3, "the movie path \"%s\" is refused: movies are named relative to "
                                        "the program's folder", narrow.c_str());
        return false;
    }
    // The checks come before Stop, so a refused path or size leaves the present movie running. A
    // side of 4096 passes, 4097 does not.
    if (width <= 0 || height <= 0 || width > kMaxMovieSide || height > kMaxMovieSide)
    {
        core::CLog::GetInstance().Print("Flash", 3, "the movie \"%s\" cannot be shown at %dx%d", narrow.c_str(),
                                        width, height);
        return false;
    }
    std::u16string full;
    if (!core::GetCurrentFolder(full))
        full.clear();
    // Without a current folder the relative path is handed over as it is.
    full = full.empty() ? std::u16string(path) : core::PathJoin(full, path);
    Stop();
    CBstr movie(full);
    // A failure here leaves the old movie stopped, with its size, sound name and surface
    // unchanged.
    if (FAILED(m_Flash->put_Movie(movie.Get())))
    {
        core::CLog::GetInstance().Print("Flash", 3, "the movie \"%s\" cannot be loaded", narrow.c_str());
        return false;
    }
    m_Width = width;
    m_Height = height;
    // The name is set before Play, which starts the sound by it.
    m_SoundName.AssignN(soundName.data(), soundName.size());
    Play();
    delete m_Surface;
    m_Surface = nullptr;
    // When no texture can be made, m_Surface stays null and the movie still counts as loaded.
    if (CTexture* texture = CTextureManager::GetInstance().CreateTexture(unsigned(width), unsigned(height)))
        m_Surface = new CSurface(texture);
    if (m_InPlace)
    {
        const RECT rect{0, 0, width, height};
        m_InPlace->SetObjectRects(&rect, &rect);
    }
    return true;
}

void CFlash::Play()
{
    // A paused player is not restarted here; that is left to PauseAll(false).
    if (!m_Flash || m_State != kStopped)
        return;
    m_PauseCount = 0;
    m_Flash->Play();
    const SoundHooks& hooks = Hooks();
    // Handle 0 means that no sound is running, which is also the case without a play hook.
    m_SoundHandle = 0;
    if (!m_SoundName.IsEmpty() && hooks.play)
        m_SoundHandle = hooks.play(m_SoundName);
    if (m_SoundHandle != 0)
    {
        if (hooks.getVolume)
            m_SoundVolume = hooks.getVolume(m_SoundHandle);
        if (hooks.setVolume)
            hooks.setVolume(m_SoundHandle, m_SoundVolume, 0.0f, 0.0f);
    }
    m_State = kPlaying;
}

void CFlash::Stop()
{
    if (!m_Flash || m_State == kStopped)
        return;
    // Rewinding makes the next Play start from the first frame. Paused players are stopped too, so
    // a later PauseAll(false) does not wake them.
    m_Flash->GotoFrame(0);
    m_Flash->Stop();
    if (m_SoundHandle != 0 && Hooks().stop)
        Hooks().stop(m_SoundHandle, 0.0f);
    m_SoundHandle = 0;
    m_State = kStopped;
}

void CFlash::Poll()
{
    // Pausing also stops the control, so asking in that state would look like the end of the movie
    // and rewind it.
    if (!m_Flash || m_State != kPlaying)
        return;
    VARIANT_BOOL playing = VARIANT_TRUE;
    if (SUCCEEDED(m_Flash->IsPlaying(&playing)) && playing == VARIANT_FALSE)
        Stop();
}

CSurface* CFlash::GetSurface(bool draw)
{
    // Without a view, a texture or a request to draw, the surface comes back with its last
    // picture; it is null when none was made.
    if (!draw || !m_Surface || !m_View || !m_Surface->GetTexture())
        return m_Surface;
    IDirect3DTexture9* texture = m_Surface->GetTexture()->GetD3DTexture();
    if (!texture)
        return m_Surface;
    IDirect3DSurface9* level = nullptr;
    if (FAILED(texture->GetSurfaceLevel(0, &level)) || !level)
        return m_Surface;
    HDC dc = nullptr;
    if (SUCCEEDED(level->GetDC(&dc)) && dc)
    {
        // The null bounds fit an active windowless control, which draws in the rectangle given to
        // SetObjectRects.
        m_View->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, nullptr, nullptr, nullptr, 0);
        // The DC must go back before the texture can be used again; the Release below returns the
        // reference that GetSurfaceLevel added.
        level->ReleaseDC(dc);
    }
    level->Release();
    return m_Surface;
}

std::u16string CFlash::GetVariable(std::u16string_view name) const
{
    if (!m_Flash)
        return {};
    CBstr key(name);
    CBstr value;
    if (FAILED(m_Flash->GetVariable(key.Get(), value.Out())))
        return {};
    return value.Text();
}

void CFlash::SetVariable(std::u16string_view name, std::u16string_view value)
{
    if (!m_Flash)
        return;
    CBstr key(name);
    CBstr text(value);
    m_Flash->SetVariable(key.Get(), text.Get());
}

// Pauses nest by m_PauseCount. A playing movie paused twice counts 1, 2 and halts at the first;
// one resume brings 1 and changes nothing, the second brings 0 and plays it. A movie that was
// stopped stays stopped.
void CFlash::PauseAll(bool pause)
{
    const SoundHooks& hooks = Hooks();
    // A copy: nothing below adds or removes players, but the list must not
    // move under the loop if a sound call ever does.
    const std::vector<CFlash*> players = LivePlayers();
    for (CFlash* player : players)
    {
        if (!player->m_Flash)
            continue;
        if (pause)
        {
            ++player->m_PauseCount;
            if (player->m_State == kPlaying)
            {
                player->m_Flash->Stop();
                if (player->m_SoundHandle != 0 && hooks.pause)
                    hooks.pause(player->m_SoundHandle, true);
                player->m_State = kPaused;
            }
        }
        else
        {
            if (--player->m_PauseCount <= 0)
            {
                // Surplus resumes must not pile up below zero, or nested pauses would later end at
                // the first resume.
                player->m_PauseCount = 0;
                if (player->m_State == kPaused)
                {
                    player->m_Flash->Play();
                    if (player->m_SoundHandle != 0 && hooks.pause)
                        hooks.pause(player->m_SoundHandle, false);
                    player->m_State = kPlaying;
                }
            }
        }
    }
    for (CFlash* player : players)
    {
        if (!player->m_Flash)
            continue;
        // The movie keeps its own counter under this name. Missing or unreadable text counts as 0,
        // so the first pause writes "1"; unlike m_PauseCount it is not held at zero.
        const std::string text = core::WideToUtf8(player->GetVariable(u"pause_count"));
        const long count = std::strtol(text.c_str(), nullptr, 10) + (pause ? 1 : -1);
        player->SetVariable(u"pause_count", core::Utf8ToWide(std::to_string(count)));
    }
}

// The control site.

CControlSite::CControlSite(CFlash* owner) : m_Owner(owner)
{
    // m_BackReferences counts the helpers that still point at this player; Detach or the
    // destructor takes one off, whichever comes first.
    ++m_Owner->m_BackReferences;
}

CControlSite::~CControlSite()
{
    if (m_Owner)
        --m_Owner->m_BackReferences;
}

void CControlSite::Detach()
{
    if (m_Owner)
        --m_Owner->m_BackReferences;
    m_Owner = nullptr;
}

HRESULT CControlSite::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // COM expects the same pointer for IUnknown at each request. The casts name one base because
    // the site inherits from several interfaces, whose pointers can differ.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleWindow) || IsEqualGUID(iid, IID_IOleInPlaceSite) ||
        IsEqualGUID(iid, IID_IOleInPlaceSiteEx) || IsEqualGUID(iid, IID_IOleInPlaceSiteWindowless) ||
        IsEqualGUID(iid, DIID__IShockwaveFlashEvents))
        *object = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (IsEqualGUID(iid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CControlSite::AddRef()
{
    return ++m_References;
}

ULONG CControlSite::Release()
{
    const ULONG left = --m_References;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CControlSite::GetWindow(HWND* window)
{
    // The failure tells the control that there is no window to attach to.
    if (window)
        *window = nullptr;
    return E_FAIL;
}

HRESULT CControlSite::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

HRESULT CControlSite::CanInPlaceActivate()
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT CControlSite::OnUIActivate()
{
    return S_OK;
}

HRESULT CControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                       LPRECT clip, LPOLEINPLACEFRAMEINFO)
{
    // There is no frame or document window; the control must not find
    // stale pointers in what it asked for.
    if (frame)
        *frame = nullptr;
    if (document)
        *document = nullptr;
    if (position)
        *position = RECT{0, 0, 0, 0};
    if (clip)
        *clip = RECT{0, 0, 0, 0};
    return S_OK;
}

HRESULT CControlSite::Scroll(SIZE)
{
    return S_OK;
}

HRESULT CControlSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceDeactivate()
{
    return S_OK;
}

HRESULT CControlSite::DiscardUndoState()
{
    return S_OK;
}

HRESULT CControlSite::DeactivateAndUndo()
{
    return S_OK;
}

HRESULT CControlSite::OnPosRectChange(LPCRECT)
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD)
{
    if (noRedraw)
        *noRedraw = FALSE;
    return S_OK;
}

HRESULT CControlSite::OnInPlaceDeactivateEx(BOOL)
{
    return S_OK;
}

HRESULT CControlSite::RequestUIActivate()
{
    // S_FALSE declines: the control runs in place but is not given user-interface activation.
    return S_FALSE;
}

HRESULT CControlSite::CanWindowlessActivate()
{
    // This consent lets the control run without a window of its own, which the drawing in
    // GetSurface relies on.
    return S_OK;
}

HRESULT CControlSite::GetCapture()
{
    return S_FALSE;
}

HRESULT CControlSite::SetCapture(BOOL)
{
    return S_FALSE;
}

HRESULT CControlSite::GetFocus()
{
    return S_OK;
}

HRESULT CControlSite::SetFocus(BOOL)
{
    return S_OK;
}

HRESULT CControlSite::GetDC(LPCRECT, DWORD, HDC* dc)
{
    // The control gets no DC to paint by itself; its picture is taken by GetSurface.
    if (dc)
        *dc = nullptr;
    return E_INVALIDARG;
}

HRESULT CControlSite::ReleaseDC(HDC)
{
    return E_INVALIDARG;
}

HRESULT CControlSite::InvalidateRect(LPCRECT, BOOL)
{
    // Accepted without action, as GetSurface(true) asks for the whole picture anyway.
    return S_OK;
}

HRESULT CControlSite::InvalidateRgn(HRGN, BOOL)
{
    return S_OK;
}

HRESULT CControlSite::ScrollRect(INT, INT, LPCRECT, LPCRECT)
{
    return S_OK;
}

HRESULT CControlSite::AdjustRect(LPRECT rect)
{
    return rect ? S_OK : E_INVALIDARG;
}

HRESULT CControlSite::OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result)
{
    // S_FALSE says that the message got no default handling; the result is cleared so that no
    // stray value is read.
    if (result)
        *result = 0;
    return S_FALSE;
}

HRESULT CControlSite::SaveObject()
{
    return S_OK;
}

HRESULT CControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CControlSite::GetContainer(IOleContainer** container)
{
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT CControlSite::ShowObject()
{
    return E_NOTIMPL;
}

HRESULT CControlSite::OnShowWindow(BOOL)
{
    return E_NOTIMPL;
}

HRESULT CControlSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// The event sink.

CFlashSink::CFlashSink(CFlash* owner) : m_Owner(owner)
{
    ++m_Owner->m_BackReferences;
}

CFlashSink::~CFlashSink()
{
    // Reached only once the connection let go of this sink.
    ReleaseInterface(m_ConnectionPoint);
    if (m_Owner)
        --m_Owner->m_BackReferences;
}

void CFlashSink::Detach()
{
    if (m_Owner)
        --m_Owner->m_BackReferences;
    m_Owner = nullptr;
}

bool CFlashSink::Connect(IUnknown* control)
{
    if (!control)
        return false;
    IConnectionPointContainer* container = nullptr;
    if (FAILED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return false;
    const HRESULT found = container->FindConnectionPoint(DIID__IShockwaveFlashEvents, &m_ConnectionPoint);
    container->Release();
    if (FAILED(found) || !m_ConnectionPoint)
    {
        m_ConnectionPoint = nullptr;
        return false;
    }
    // Advise makes the control hold this sink, and m_Cookie is the key to end that in Disconnect.
    // On failure the point is dropped, which makes Disconnect do nothing.
    if (FAILED(m_ConnectionPoint->Advise(static_cast<IDispatch*>(this), &m_Cookie)))
    {
        ReleaseInterface(m_ConnectionPoint);
        m_Cookie = 0;
        return false;
    }
    return true;
}

void CFlashSink::Disconnect()
{
    if (!m_ConnectionPoint)
        return;
    // The member is cleared before Unadvise, so a call coming back in meanwhile finds nothing left
    // to disconnect.
    IConnectionPoint* point = m_ConnectionPoint;
    m_ConnectionPoint = nullptr;
    point->Unadvise(m_Cookie);
    m_Cookie = 0;
    point->Release();
}

HRESULT CFlashSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The events identifier is accepted because a connection point may ask for it in Advise.
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch) &&
        !IsEqualGUID(iid, DIID__IShockwaveFlashEvents))
        return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CFlashSink::AddRef()
{
    return ++m_References;
}

ULONG CFlashSink::Release()
{
    const ULONG left = --m_References;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CFlashSink::GetTypeInfoCount(UINT* count)
{
    // No type information is offered; events arrive by number through Invoke.
    if (count)
        *count = 0;
    return E_NOTIMPL;
}

HRESULT CFlashSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CFlashSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CFlashSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    switch (id)
    {
    case DISPID_FSCOMMAND:
    {
        if (!params || params->cArgs != 2 || !params->rgvarg)
            return DISP_E_BADPARAMCOUNT;
        // Arguments arrive last first: the command is the second.
        const VARIANTARG& command = params->rgvarg[1];
        const VARIANTARG& arguments = params->rgvarg[0];
        if (command.vt != VT_BSTR || arguments.vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        // A null BSTR is a valid empty string, but assign must not be given a null pointer.
        m_LastCommand.assign(command.bstrVal ? command.bstrVal : u"", SysStringLen(command.bstrVal));
        m_LastArguments.assign(arguments.bstrVal ? arguments.bstrVal : u"", SysStringLen(arguments.bstrVal));
        // The count lets a reader notice a command repeated with the same text.
        ++m_CommandCount;
        return S_OK;
    }
    case DISPID_ONPROGRESS:
    case DISPID_READYSTATECHANGE:
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace mw::graphics
