// The GUI's own cost: loading a window of 200 widgets from its template and
// XML element (the element already in the settings store, as in the
// program), and one frame of GUI work for 500 widgets: a mouse move through
// the GUI manager, the tree's update and its drawing into the renderer's
// batch (each widget fills its rectangle). Device work (beginning, sending
// and presenting the frame) is not timed.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/HiddenDevice.h"
#include "core/Settings.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/Window.h"

namespace
{

using mw::core::CFixedString88;

// A widget that fills its rectangle, as labels and images draw one quad.
class CPanel : public mw::gui::CWidget
{
public:
    CPanel() : CWidget(CFixedString88(), 0, mw::gui::kEventMouseMove) {}
    void Render(mw::graphics::CRenderer& renderer) override
    {
        const mw::core::CPointF quad[4] = {{0, 0}, {m_Width, 0}, {m_Width, m_Height}, {0, m_Height}};
        renderer.FillQuad(quad, mw::graphics::CColor{40, 80, 120, 255});
        CWidget::Render(renderer);
    }
};

void RegisterKinds()
{
    mw::gui::CWidgetFactory::GetInstance().Register(CFixedString88("panel"), [] { return new CPanel(); });
}

// 20 rows of 10 panels in a vertical box: 200 widgets.
std::string WindowXml()
{
    std::string xml = "<?xml version=\"1.0\"?><root><GUITemplates><window_template id=\"bench\" "
                      "open_sound=\"\" tile_step_x=\"0\"><insets left=\"10\" top=\"40\" right=\"10\" "
                      "bottom=\"10\"/></window_template></GUITemplates>"
                      "<window id=\"bench\" window_template=\"bench\" orient=\"vertical\" width=\"1200\">";
    for (int row = 0; row < 20; ++row)
    {
        xml += "<hbox align=\"center\" pack=\"center\">";
        for (int column = 0; column < 10; ++column)
            xml += "<panel id=\"p" + std::to_string(row * 10 + column) +
                   "\" width=\"80\" height=\"24\" flex=\"" + std::to_string(column % 3) + "\"><insets left=\"2\"/></panel>";
        xml += "</hbox>";
    }
    xml += "</window></root>";
    return xml;
}

void LoadWindow200(benchmark::State& state)
{
    RegisterKinds();
    const std::string xml = WindowXml();
    mw::core::CSettings document;
    document.LoadXmlFromMemory(xml.data(), xml.size());
    const mw::core::CSettingsGroup& root = document.GetFirstChild();
    const mw::core::CSettingsGroup& element = root.GetChild(CFixedString88("window"));
    const mw::core::CSettingsGroup& templates = root.GetChild(CFixedString88("GUITemplates"));
    size_t children = 0;
    for (auto _ : state)
    {
        auto window = mw::misc::CCountedRef<mw::gui::CWindow>(new mw::gui::CWindow());
        window->LoadFromXml(element, templates);
        window->UpdateLayout();
        children = window->GetChildren().size();
        benchmark::DoNotOptimize(window->GetWidth());
    }
    state.counters["widgets"] = double(children);
}
BENCHMARK(LoadWindow200)->Unit(benchmark::kMillisecond);

// 500 widgets: 25 panels of 19 smaller panels each, over a 1920 x 1080 root.
mw::misc::CCountedRef<mw::gui::CBaseWindow> FrameTree()
{
    auto root = mw::misc::CCountedRef<mw::gui::CBaseWindow>(new mw::gui::CBaseWindow(CFixedString88("root")));
    root->SetSize(1920, 1080);
    for (int group = 0; group < 25; ++group)
    {
        auto panel = mw::misc::CCountedRef<mw::gui::CWidget>(new CPanel());
        panel->SetPosition(float(group % 5) * 380.0f, float(group / 5) * 210.0f);
        panel->SetSize(370, 200);
        for (int i = 0; i < 19; ++i)
        {
            auto item = mw::misc::CCountedRef<mw::gui::CWidget>(new CPanel());
            item->SetPosition(float(i % 5) * 72.0f + 4.0f, float(i / 5) * 48.0f + 4.0f);
            item->SetSize(68, 44);
            panel->AddChild(item);
        }
        root->AddChild(panel);
    }
    return root;
}

void Frame500(benchmark::State& state)
{
    mw::bench::CHiddenDevice device("gui", 1920, 1080);
    if (!device.ready)
    {
        state.SkipWithError("no device");
        return;
    }
    mw::graphics::CRenderer& renderer = device.renderer;
    {
        mw::gui::CGUIManager manager;
        manager.SetRenderer(&renderer);
        manager.SetViewport(renderer.GetViewportRect(), renderer.GetAspectK());
        manager.SetRootWindow(FrameTree());
        manager.Update();
        int frame = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            renderer.BeginFrame();
            state.ResumeTiming();
            ++frame;
            manager.SendMouseMove(mw::gui::CPoint{(frame * 37) % 1920, (frame * 11) % 1080}, 0);
            manager.Update();
            manager.GetRootWindow()->RenderChild(renderer);
            state.PauseTiming();
            renderer.EndFrame();
            state.ResumeTiming();
        }
        manager.Clear();
    }
}
BENCHMARK(Frame500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
