// The framework's showcase, a program on the framework alone: a backdrop
// with a picture, a title over a paragraph, a clip with particles and the
// theme playing, under the GUI windows of "showcase_gui.xml" (every widget
// kind, two videos and a movie). It makes its own folder the current
// directory (every data path is relative to it), runs Init, the main loop
// when Init succeeded, and Shutdown. The exit code is 0, also for a second
// copy that handed over to the running one, and 1 when the data cannot
// start it (the report says why). The program tests drive it through its
// log: each GUI event and where each widget lies.

#include <memory>
#include <string>

#include "anim/Clip.h"
#include "app/Application.h"
#include "app/ProgramFolder.h"
#include "app/StandaloneApplicationWindows.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "graphics/Color.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"
#include "graphics/Video.h"
#include "gui/CheckboxWidget.h"
#include "gui/EditWidget.h"
#include "gui/FlashWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/SliderWidget.h"
#include "gui/WindowTemplates.h"
#include "sound/AudioManager.h"
#include "tests/app/showcase/DemoWindows.h"

namespace showcase
{
namespace
{

constexpr int kVirtualWidth = 1920;
constexpr int kVirtualHeight = 1080;
constexpr uint32_t kFramesPerSecond = 60;
// The backdrop under the demo's picture, text and clip.
constexpr mw::graphics::CColor kBackdrop{38, 52, 92, 255};
constexpr mw::graphics::CColor kWhite{255, 255, 255, 255};
// String-table ids of the demo's title and paragraph.
constexpr int kTitleString = 2;
constexpr int kParagraphString = 10;

// A string-table text with its references to other texts filled in.
std::u16string DemoText(int id)
{
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    const char16_t* text = strings.GetString(id);
    return text ? strings.Expand(text) : std::u16string();
}

// A start-up as far as the framework carries it: the platform window, the
// 1920x1080 virtual screen at 60 frames per second, the framework's Init, a
// window that fits the desktop's work area, then the data loaded at start-up.
// The backdrop shows a picture, a title over a paragraph and a clip with
// particles, and plays the theme.
class CShowcaseApplication : public mw::core::CApplication
{
public:
    bool Init() override
    {
        SetSystemIntegration(std::make_unique<mw::core::CStandaloneApplicationWindows>(false));
        m_Renderer.SetSourceSize(kVirtualWidth, kVirtualHeight);
        SetFrameRate(kFramesPerSecond);
        if (!CApplication::Init())
            return false;
        LoadGuiProperties();
        int width = 0;
        int height = 0;
        GetWindowSize(width, height);
        ChangeScreenMode(false, true, width, height);
        LoadStartupData();
        StartDemo();
        OpenMenu();
        return true;
    }

    void Update() override
    {
        if (m_Clip)
            m_Clip->Update();
        ShowVideoProgress();
    }

    void Render(mw::graphics::CRenderer& renderer) override
    {
        const auto w = static_cast<float>(kVirtualWidth);
        const auto h = static_cast<float>(kVirtualHeight);
        const mw::core::CPointF screen[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        // The backdrop is opaque: drawn without blending it looks the same
        // and costs only its fill.
        renderer.PushBlendMode();
        renderer.SetBlendMode(mw::graphics::BlendNone);
        renderer.FillQuad(screen, kBackdrop);
        renderer.PopBlendMode();
        DrawDemo(renderer);
        CApplication::Render(renderer);
    }

private:
    // The GUI's templates and the showcase's windows, when the data has them.
    void LoadGuiProperties()
    {
        const mw::core::CResourceFileSystem& files = mw::core::CResourceFileSystem::GetInstance();
        for (const char* path : {"properties/guitemplates.xml", "showcase_gui.xml"})
        {
            if (files.FileExists(path))
                m_Settings.LoadXml(path);
        }
    }

    void StartDemo()
    {
        m_Title = DemoText(kTitleString);
        m_Paragraph = DemoText(kParagraphString);
        m_Clip = std::make_unique<mw::misc::anim::CClip>();
        if (m_Clip->Load(mw::core::CFixedString88("candle_scene"), true))
            m_Clip->SetPosition({1620.0f, 600.0f});
        else
            m_Clip.reset();
        if (mw::sound::CAudioManager::GetInstance().Play(mw::core::CFixedString88("music_theme")) == 0)
            mw::core::CLog::GetInstance().Print("app", 2, "the theme \"music_theme\" did not start");
    }

    // The GUI: the menu window as the root; its media button shows the
    // media window in its place, whose back button returns to the menu.
    void OpenMenu()
    {
        auto onEvent = [this](std::string_view event, mw::gui::CBaseWidget* sender) {
            OnGuiEvent(event, sender);
        };
        m_Menu = mw::misc::CCountedRef<CDemoWindow>(new CDemoWindow());
        m_Menu->SetCommand(onEvent);
        if (!m_Menu->Load(m_Settings, "demo_menu"))
        {
            m_Menu.Reset();
            return;
        }
        LoadMovie(*m_Menu, "menu_movie");
        m_Media = mw::misc::CCountedRef<CDemoWindow>(new CDemoWindow());
        m_Media->SetCommand(onEvent);
        if (m_Media->Load(m_Settings, "demo_media"))
            AttachMedia();
        else
            m_Media.Reset();
        m_GUIManager.SetRootWindow(m_Menu);
    }

    // The media window's players: the Theora video and the translucent
    // WebM pair in their frames, the demo movie in its widget.
    void AttachMedia()
    {
        using namespace mw::graphics;
        m_TheoraView = AddVideo("theora_frame", CreateOpaqueVideo("videos/demo.ogv"));
        AddVideo("webm_frame", CreateTranslucentVideo("videos/demo_color.webm", "videos/demo_alpha.webm"));
        LoadMovie(*m_Media, "media_movie");
        m_VideoProgress = m_Media->FindChild(mw::core::CFixedString88("video_progress"), true);
    }

    // A looping player laid over the inside of the frame's insets, in front
    // of what the frame already holds.
    mw::misc::CCountedRef<CDemoVideoWidget> AddVideo(const char* frameId, mw::graphics::CVideo* player)
    {
        std::unique_ptr<mw::graphics::CVideo> video(player);
        const auto frame = m_Media->FindChild(mw::core::CFixedString88(frameId), true);
        if (!frame)
            return {};
        video->SetLooping(true);
        auto view = mw::misc::CCountedRef<CDemoVideoWidget>(
            new CDemoVideoWidget(std::move(video)));
        const mw::gui::CInsets insets = frame->GetInsets();
        view->SetPosition(insets.left, insets.top);
        view->SetSize(frame->GetWidth() - insets.left - insets.right, frame->GetHeight() - insets.top - insets.bottom);
        frame->AddChild(view);
        return view;
    }

    // The demo movie at the widget's size, playing.
    static void LoadMovie(const CDemoWindow& window, const char* widgetId)
    {
        const auto widget = window.FindChild(mw::core::CFixedString88(widgetId), true);
        if (auto* movie = dynamic_cast<mw::gui::CFlashWidget*>(widget.Get()))
            movie->LoadMovie(u"movies/demo.swf", int(movie->GetWidth()), int(movie->GetHeight()), "");
    }

    // The progress bar beside the Theora video shows how far into its loop it is.
    void ShowVideoProgress()
    {
        auto* progress = dynamic_cast<mw::gui::CProgressBarWidget*>(m_VideoProgress.Get());
        const mw::graphics::CVideo* video = m_TheoraView ? m_TheoraView->GetVideo() : nullptr;
        if (!progress || !video || video->GetDuration() == 0)
            return;
        progress->SetProgress(float(video->GetPosition() % video->GetDuration()) / float(video->GetDuration()));
    }

    void OnGuiEvent(std::string_view event, mw::gui::CBaseWidget* sender)
    {
        const std::string id = mw::gui::WidgetName(sender);
        if (event == "pressed" && id == "media_button" && m_Media)
            m_GUIManager.SetRootWindow(m_Media);
        else if (event == "pressed" && id == "back_button" && m_Menu)
            m_GUIManager.SetRootWindow(m_Menu);
        else if (event == "pressed" && id == "quit_button")
            Quit();
        else if (event == "value_changed" && id == "chapter_scroll" && m_Menu)
        {
            // The progress bar shows how far down the scroll bar stands.
            const auto* scroll = dynamic_cast<const mw::gui::CScrollWidget*>(sender);
            const auto bar = m_Menu->FindChild(mw::core::CFixedString88("chapter_progress"), true);
            auto* progress = dynamic_cast<mw::gui::CProgressBarWidget*>(bar.Get());
            const float run = scroll ? scroll->GetMaxValue() - scroll->GetPageSize() : 0.0f;
            if (progress && run > 0.0f)
                progress->SetProgress(scroll->GetValue() / run);
        }
        else if (event == "text_changed")
        {
            if (const auto* edit = dynamic_cast<const mw::gui::CEditWidget*>(sender))
            {
                mw::core::CLog& log = mw::core::CLog::GetInstance();
                log.Print("demo", 1, "text of %s: %s", id.c_str(), mw::core::WideToUtf8(edit->GetText()).c_str());
                log.Flush();
            }
        }
        else if (event == "value_changed" && id == "volume_slider")
        {
            if (const auto* slider = dynamic_cast<const mw::gui::CSliderWidget*>(sender))
                mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88("sound"),
                                                                       slider->GetValue() * 100.0f);
        }
        else if (event == "check_changed" && id == "music_check")
        {
            if (const auto* check = dynamic_cast<const mw::gui::CCheckboxWidget*>(sender))
                mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88("music"),
                                                                       check->IsChecked() ? 100 : 0);
        }
    }

    void DrawDemo(mw::graphics::CRenderer& renderer)
    {
        using namespace mw::graphics;
        DrawSurfaceFrame(renderer, CTextureManager::GetInstance().GetSurface("sky"),
                         RectF{80.0f, 170.0f, 640.0f, 360.0f}, 0, kWhite);
        mw::core::CFontManager& fonts = GetFontManager();
        DrawTextString(renderer, fonts.FindFont("title"), m_Title, TextBox{80, 40, 1760, 110},
                       TextAlignCenter | TextAlignMiddle);
        DrawTextString(renderer, fonts.FindFont("body"), m_Paragraph, TextBox{800, 170, 1040, 360},
                       TextWordWrap | TextJustify | TextAlignTop);
        if (m_Clip)
            m_Clip->Render(renderer);
    }

    std::u16string m_Title;
    std::u16string m_Paragraph;
    // The demo clip, placed lower and to the right of its template so that
    // it clears the text and the menu window.
    std::unique_ptr<mw::misc::anim::CClip> m_Clip;
    mw::misc::CCountedRef<CDemoWindow> m_Menu;
    mw::misc::CCountedRef<CDemoWindow> m_Media;
    mw::misc::CCountedRef<CDemoVideoWidget> m_TheoraView;
    mw::misc::CCountedRef<mw::gui::CWidget> m_VideoProgress;
};

} // namespace
} // namespace showcase

int main()
{
    mw::core::EnterProgramFolder();
    showcase::CShowcaseApplication application;
    if (application.Init())
        application.Run();
    application.Shutdown();
    return application.GetStartupError().empty() ? 0 : 1;
}
