#include "app/Application.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "app/InputReplay.h"
#include "core/CrashHandler.h"
#include "core/FileHelpers.h"
#include "core/FixedString.h"
#include "core/FramePacer.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "core/ThreadPool.h"
#include "core/TimeManager.h"
#include "graphics/FontManager.h"
#include "graphics/PixelShader.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "gui/WidgetFactory.h"
#include "platform/win32/Files.h"
#include "platform/win32/Input.h"
#include "platform/win32/Module.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"

namespace mw::core
{
namespace
{

constexpr const char* kChannel = "app";
constexpr const char* kConfigurationPath = "game.xml";
constexpr const char* kPackPath = "game.pack";

CApplication* s_Application = nullptr;

// Reads a decimal integer setting: an empty text is 0; anything that is not
// a whole decimal number in range keeps the default and says why in problems.
void ReadDecimal(const CSettingsGroup& group, const char* name, int32_t& value, std::vector<std::string>& problems)
{
    const CFixedString88 key(name);
    if (!group.HasValue(key))
        return;
    const std::string& text = group.GetValue(key);
    if (text.empty())
    {
        value = 0;
        return;
    }
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
    {
        problems.push_back(std::string("game.xml: ") + name + " is not a decimal integer: \"" + text + "\"");
        return;
    }
    value = static_cast<int32_t>(parsed);
}

// The shell's per-user roaming application-data folder; empty when unknown.
std::u16string GetAppDataFolder()
{
    WCHAR path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::u16string();
    return path;
}

// Tells the system the program scales itself, where the system knows how.
void MakeProcessDpiAware()
{
    HMODULE user = LoadLibraryW(u"User32.dll");
    if (!user)
        return;
    if (FARPROC setAware = GetProcAddress(user, "SetProcessDPIAware"))
        setAware();
    FreeLibrary(user);
}

// Whether a name from the configuration can stand as one folder of the data
// path: no separator, no control character, not "." or "..". Empty names
// are allowed (the folder level is then left out).
bool IsFolderName(std::u16string_view name)
{
    if (name == u"." || name == u"..")
        return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Why "game.xml" could not be loaded, as a phrase; empty when it simply is
// not there (the configuration then keeps its defaults).
std::string DescribeConfigurationFault(const CResourceFileSystem& files)
{
    if (files.FileExists(kConfigurationPath))
        return std::string(kConfigurationPath) + " is damaged: it is not a well-formed XML document";
    if (const char* fault = files.GetPackFault(kPackPath))
        return std::string(kConfigurationPath) + " was not found: " + kPackPath + " is invalid (" + fault + ")";
    if (PathExists(Utf8ToWide(kConfigurationPath)))
        return std::string(kConfigurationPath) + " cannot be read";
    return std::string();
}

std::u16string DecimalText(uint32_t value)
{
    return Utf8ToWide(std::to_string(static_cast<int32_t>(value)));
}

} // namespace

CApplication* GetApplication()
{
    return s_Application;
}

std::u16string NarrowToWideStatic(std::string_view text)
{
    return AnsiToWide(text);
}

std::u16string BuildWindowTitle(std::u16string_view product, int32_t version, std::u16string_view fullVersion)
{
    std::u16string title(product);
    title += u' ';
    if (!fullVersion.empty())
        return title.append(fullVersion);
    const auto number = static_cast<uint32_t>(version);
    return title + DecimalText(number / 100u) + u"." + DecimalText(number % 100u);
}

CApplication::CApplication()
{
    // The renderer asks for screen-mode changes through this object, and
    // gives the texture manager's device textures back before a reset.
    m_Renderer.SetScreenModeHost(
        [this](bool fullscreen, uint8_t is32Bit, unsigned width, unsigned height) {
            return ChangeScreenMode(fullscreen, is32Bit != 0, static_cast<int>(width), static_cast<int>(height));
        },
        [this](unsigned& width, unsigned& height) {
            width = static_cast<unsigned>(m_WindowWidth);
            height = static_cast<unsigned>(m_WindowHeight);
        });
    graphics::CRenderer::DeviceResourceHooks hooks;
    hooks.ReleaseRenderTargets = [] { graphics::CTextureManager::GetInstance().ReleaseRenderTargets(); };
    hooks.ReleaseAllDeviceTextures = [] { graphics::CTextureManager::GetInstance().ReleaseAllDeviceTextures(); };
    // Pixel shaders on the renderer's stack reach the device through their table.
    hooks.ReleaseAllPixelShaders = [] { graphics::ReleaseAllPixelShaders(); };
    hooks.GetDeviceShader = [](graphics::CPixelShader* shader) { return shader ? shader->GetDeviceShader() : nullptr; };
    m_Renderer.SetDeviceResourceHooks(std::move(hooks));
    // The GUI maps window pixels through the letterboxed viewport the
    // renderer computes, ignores real input while a replay plays, and lets
    // the cursor manager see every move before the widgets do.
    m_Renderer.SetViewportListener(
        [this](const graphics::RectF& viewport, const graphics::Vector2& k) { m_GUIManager.SetViewport(viewport, k); });
    m_GUIManager.SetRenderer(&m_Renderer);
    m_GUIManager.SetSettingsRoot(&m_Settings);
    m_GUIManager.SetReplayCheck([] { return CInputReplay::GetInstance().IsPlaying(); });
    m_GUIManager.SetCursorHooks(
        [](float x, float y) {
            gui::CCursorManager::GetInstance().OnMouseMove(
                gui::CPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
        },
        [] { gui::CCursorManager::GetInstance().Update(); });

    // This application's log begins with it; its lines wait for Init.
    CLog::GetInstance().Hold();
    MakeProcessDpiAware();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    s_Application = this;

    CStringTable::GetInstance().Load();
    std::vector<std::string> problems;
    ReadBuildConfiguration(problems);

    // A configuration that cannot be trusted names no folder: nothing is
    // made or written for it, and Init reports it.
    if (m_StartupError.empty())
    {
        m_DataFolder = PathJoin(PathJoin(GetAppDataFolder(), m_Company), m_Product);
        if (!PathExists(m_DataFolder))
            CreateFolder(m_DataFolder);
        diag::SetCrashDumpFolder(m_DataFolder);
    }
    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 1, "app created");
    for (const std::string& problem : problems)
        log.Print(kChannel, 3, "%s", problem.c_str());
}

CApplication::~CApplication()
{
    CApplication::Shutdown();
    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 1, "app destroyed");
    log.Flush();
    if (s_Application == this)
        s_Application = nullptr;
}

void CApplication::ReadBuildConfiguration(std::vector<std::string>& problems)
{
    if (!m_Settings.LoadXml(kConfigurationPath))
        m_StartupError = DescribeConfigurationFault(CResourceFileSystem::GetInstance());
    const CSettingsGroup& group = m_Settings.GetChild(CFixedString88("settings"));
    ReadDecimal(group, "debug", m_DebugLevel, problems);
    const CStringTable& strings = CStringTable::GetInstance();
    m_Company = strings.ExpandNarrow(group.GetValue(CFixedString88("company")));
    m_Product = strings.ExpandNarrow(group.GetValue(CFixedString88("product")));
    ReadDecimal(group, "version", m_Version, problems);
    group.ReadValue(CFixedString88("full_version"), m_FullVersion);
    m_WindowTitle = strings.ExpandNarrow(group.GetValue(CFixedString88("window_title")));
    if (m_WindowTitle.empty())
        m_WindowTitle = BuildWindowTitle(m_Product, m_Version, m_FullVersion);
    if (!m_StartupError.empty())
        return;
    for (const auto& [key, name] : {std::pair{"company", &m_Company}, std::pair{"product", &m_Product}})
        if (!IsFolderName(*name))
        {
            m_StartupError = std::string(kConfigurationPath) + ": the " + key + " \"" + WideToUtf8(*name) +
                             "\" cannot be the name of a folder";
            return;
        }
}

void CApplication::ReportStartupError() const
{
    // The player must see this one, so it is shown even while message
    // boxes are suppressed (headless, it goes to standard error).
    const bool suppressed = GetMessageBoxesSuppressed();
    SetMessageBoxesSuppressed(false);
    ShowMessageFormat("Error", "The game cannot start: %s.", m_StartupError.c_str());
    SetMessageBoxesSuppressed(suppressed);
}

void CApplication::OpenLog()
{
    if (!m_DataFolder.empty())
        CLog::GetInstance().Open(m_DataFolder + u"/log.mwlog");
}

bool CApplication::Init()
{
    if (!m_StartupError.empty())
    {
        ReportStartupError();
        return false;
    }
    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 1, "app init...");
    m_Renderer.PrepareDevice();
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();

    // Every texture may be unloaded by the video-memory budget unless the
    // configuration says otherwise.
    const CFixedString88 onDemandKey("all_on_demand");
    const CSettingsGroup& group = m_Settings.GetChild(CFixedString88("settings"));
    const bool allOnDemand = !group.HasValue(onDemandKey) || group.GetValue(onDemandKey) == "true";

    // A second copy has handed over to the running one: it ends here and
    // has opened none of that copy's files, not even the log.
    if (m_SystemIntegration && !m_SystemIntegration->CheckSingleInstance())
    {
        std::fprintf(stderr, "%s is already running; the running copy was asked to come to the front\n",
                     WideToUtf8(m_Product).c_str());
        return false;
    }
    OpenLog();
    if (!m_SystemIntegration || !m_SystemIntegration->Init())
    {
        log.Print(kChannel, 3, "error in m_SystemIntegration->Init");
        return false;
    }
    graphics::CTextureManager::GetInstance().SetLoadOnDemand(allOnDemand);
    sound::CAudioManager& audio = sound::CAudioManager::GetInstance();
    audio.SetAllOnDemand(allOnDemand);
    audio.SetDebugLevel(m_DebugLevel);
    mt::CThreadPool::Create();
    log.Print(kChannel, 1, "app init complete...");
    return true;
}

void CApplication::Shutdown()
{
    if (m_ShutDown)
        return;
    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 0, "shutdown...");
    m_GUIManager.Clear();
    m_Renderer.ReleaseDeviceResources(false);
    if (m_SystemIntegration)
        m_SystemIntegration->Shutdown();
    ClipCursor(nullptr);
    SetFrameRate(0);
    mt::CThreadPool::Destroy();
    m_ShutDown = true;
    log.Print(kChannel, 1, "shutdown complete...");
}

void CApplication::Render(graphics::CRenderer& renderer)
{
    const misc::CCountedRef<gui::CBaseWindow> root = m_GUIManager.GetRootWindow();
    // Placed like any child, at its position, so it is drawn where its input
    // lands.
    if (root && !root->HasFlags(gui::kFlagDisabled | gui::kFlagClosing))
        root->RenderChild(renderer);
}

misc::CCountedRef<gui::CBaseWindow> CApplication::GetActiveWindow() const
{
    return m_GUIManager.GetRootWindow();
}

void CApplication::SetActiveWindow(const misc::CCountedRef<gui::CBaseWindow>& window)
{
    m_GUIManager.SetRootWindow(window);
}

misc::CCountedRef<gui::CBaseWindow> CApplication::GetTopWindow() const
{
    misc::CCountedRef<gui::CBaseWindow> window = m_GUIManager.GetRootWindow();
    while (window)
    {
        misc::CCountedRef<gui::CBaseWindow> modal = window->GetModalWindow();
        if (!modal)
            break;
        window = modal;
    }
    return window;
}

void CApplication::DoLoad()
{
    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 0, "CApplication::DoLoad() start");
    m_LoadProgress = 0;
    m_LoadTotal = 0;
    log.Print(kChannel, 0, "CApplication::DoLoad() end");
}

void CApplication::SetSystemIntegration(std::unique_ptr<CSystemIntegration> platform)
{
    m_SystemIntegration = std::move(platform);
}

void CApplication::SetFrameRate(uint32_t framesPerSecond)
{
    CFramePacer::GetInstance().SetFrameRate(framesPerSecond);
}

void CApplication::Run()
{
    if (m_SystemIntegration)
        m_SystemIntegration->Run();
}

void CApplication::Quit()
{
    OnQuit();
    if (m_SystemIntegration)
        m_SystemIntegration->Quit();
}

void CApplication::UpdateFrame()
{
    if (m_Minimized || !m_Active)
    {
        Sleep(kInactiveSleepMs);
        return;
    }
    CFramePacer::GetInstance().Wait();
    CReplayTargetFor<gui::CGUIManager> replayTarget(m_GUIManager);
    CInputReplay::GetInstance().Update(replayTarget);
    m_FpsMeter.Tick();
    // Windows updated before the time manager see the previous frame's delta.
    m_GUIManager.Update();
    CTimeManager::GetInstance().Update();
    sound::CAudioManager::GetInstance().Update();
    graphics::CTextureManager::GetInstance().Update();
    Update();
    UpdateCursor();
    // Whoever follows the log (a tester, a watching tool) sees each frame's
    // lines by the time the next frame begins.
    CLog::GetInstance().Flush();
}

void CApplication::UpdateCursor()
{
    if (!m_SystemIntegration)
        return;
    CPointI point;
    m_SystemIntegration->GetCursorPos(point);
    m_SystemIntegration->ScreenToClient(point);
    CRectI client;
    m_SystemIntegration->GetClientRect(client);
    if (point.x >= 0 && point.x < client.width && point.y >= 0 && point.y < client.height)
        gui::CCursorManager::GetInstance().Update();
}

void CApplication::RenderFrame()
{
    // After Shutdown nothing is drawn, and no window is made anew.
    if (m_ShutDown)
        return;
    if (!m_Minimized)
        m_Renderer.ApplyPendingScreenMode();
    if ((m_Minimized || !m_Active) && !m_RedrawRequested)
        return;
    m_RedrawRequested = false;
    if (!m_Renderer.BeginFrame())
        return;
    Render(m_Renderer);
    CInputReplay::GetInstance().Draw(m_Renderer);
    if (!m_Minimized && m_Active)
        gui::CCursorManager::GetInstance().Draw(m_Renderer);
    DrawLetterboxBars();
    m_Renderer.EndFrame();
}

void CApplication::DrawLetterboxBars()
{
    const graphics::RectF viewport = m_Renderer.GetViewportRect();
    const graphics::Vector2& k = m_Renderer.GetAspectK();
    int sourceWidth = 0;
    int sourceHeight = 0;
    m_Renderer.GetSourceSize(sourceWidth, sourceHeight);
    const auto sw = static_cast<float>(sourceWidth);
    const auto sh = static_cast<float>(sourceHeight);
    constexpr graphics::CColor kBlack{0, 0, 0, 255};
    if (viewport.X > 0.0f && k.X > 0.0f)
    {
        const float b = viewport.X / k.X;
        const CPointF left[4] = {{-b, 0.0f}, {0.0f, 0.0f}, {0.0f, sh}, {-b, sh}};
        const CPointF right[4] = {{sw, 0.0f}, {sw + b, 0.0f}, {sw + b, sh}, {sw, sh}};
        m_Renderer.FillQuad(left, kBlack);
        m_Renderer.FillQuad(right, kBlack);
    }
    else if (viewport.Y > 0.0f && k.Y > 0.0f)
    {
        const float b = viewport.Y / k.Y;
        const CPointF top[4] = {{0.0f, -b}, {sw, -b}, {sw, 0.0f}, {0.0f, 0.0f}};
        const CPointF bottom[4] = {{0.0f, sh}, {sw, sh}, {sw, sh + b}, {0.0f, sh + b}};
        m_Renderer.FillQuad(top, kBlack);
        m_Renderer.FillQuad(bottom, kBlack);
    }
}

void CApplication::GetWindowSize(int& width, int& height) const
{
    width = m_WindowWidth;
    height = m_WindowHeight;
}

CFontManager& CApplication::GetFontManager() const
{
    return CFontManager::GetInstance();
}

void CApplication::CallPlatformOption(int option, int value)
{
    if (m_SystemIntegration)
        m_SystemIntegration->SetOption(option, value);
}

void CApplication::LoadStartupData()
{
    CResourceRegistry& surfaces = CResourceRegistry::GetInstance();
    surfaces.Load();
    m_DeclarationRegistry.Load("properties/fonts.xml", nullptr);
    sound::CSoundRegistry sounds;
    sounds.Load();
    graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    sound::CAudioManager::GetInstance().LoadSoundTypes(sounds);
    GetFontManager().LoadGroup(m_DeclarationRegistry, nullptr);
    misc::anim::CParticleLibrary::GetInstance().Load();
    misc::anim::CClipLibrary::GetInstance().Load();
    sounds.Free();
}

} // namespace mw::core
