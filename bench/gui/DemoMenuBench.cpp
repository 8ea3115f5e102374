// The GUI's cost with the framework's own widget kinds on the demo's data
// (surfaces, fonts, sounds, strings and clips from the data folder, the
// looks of "properties/guitemplates.xml"):
// - loading the showcase's menu window, the first window it opens, from
//   "showcase_gui.xml";
// - loading a window of about 200 widgets of mixed kinds (labels, buttons,
//   check boxes, edit fields, sliders, combo boxes, lists with lines and
//   tables) built in generated XML on the demo's templates;
// - one frame of GUI work for about 500 such widgets: a mouse move through
//   the GUI manager, the tree's update and its drawing into the renderer's
//   batch. Device work (beginning, sending and presenting the frame) is not
//   timed, and the textures are loaded by a first frame before the timing.
//   The "draws" counter gives the GL draw calls of a frame: those made when
//   the batch is sent part-way, on a change of texture or state, are timed.
// The "widgets" counter counts every widget of the tree below the window,
// the parts composite widgets make for themselves included; "elements"
// counts the widget elements of the XML.

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/DemoData.h"
#include "bench/support/HiddenDevice.h"
#include "core/Settings.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "gui/WidgetFactory.h"
#include "gui/Window.h"

namespace
{

using mw::core::CFixedString88;
using mw::core::CSettingsGroup;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

mw::bench::CDemoData& Data()
{
    return mw::bench::DemoData();
}

size_t CountWidgets(const mw::gui::CBaseWidget& parent)
{
    size_t count = 0;
    for (const auto& child : parent.GetChildren())
        count += 1 + CountWidgets(*child);
    return count;
}

size_t CountElements(const CSettingsGroup& group)
{
    size_t count = 0;
    for (const CSettingsGroup* child = group.FirstChild(); child; child = child->NextSibling())
        count += (mw::gui::CWidgetFactory::GetInstance().IsRegistered(child->GetName()) ? 1 : 0) +
                 CountElements(*child);
    return count;
}

mw::misc::CCountedRef<mw::gui::CWindow> LoadWindow(const CSettingsGroup& element)
{
    auto window = mw::misc::CCountedRef<mw::gui::CWindow>(new mw::gui::CWindow());
    window->LoadFromXml(element, Data().Templates());
    window->UpdateLayout();
    return window;
}

// One row of nine widgets of the demo's looks; every seventh row also holds
// a table of three rows of two labels.
std::string RowXml(int row)
{
    const std::string n = std::to_string(row);
    std::string xml = "<hbox align=\"center\">"
                      "<label_widget id=\"label_" + n + "\" label_template=\"caption\" text=\"$43\" width=\"90\"/>"
                      "<button_widget id=\"button_" + n + "\" button_template=\"menu_button\" text=\"$20\" "
                      "width=\"110\" height=\"40\" tool_tip_text=\"$46\"/>"
                      "<checkbox_widget id=\"check_" + n + "\" checkbox_template=\"menu_check\" text=\"$42\" "
                      "checked=\"" + (row % 2 ? "true" : "false") + "\"/>"
                      "<edit_widget id=\"edit_" + n + "\" edit_template=\"name_field\" max_chars=\"24\" "
                      "width=\"150\" height=\"32\"/>"
                      "<slider_widget id=\"slider_" + n + "\" slider_template=\"volume\" value=\"0.5\"/>"
                      "<combobox_widget id=\"combo_" + n + "\" combobox_template=\"choice\" list_height=\"3\" "
                      "selected=\"1\" width=\"150\" height=\"32\"><strings><string text=\"$53\"/>"
                      "<string text=\"$54\"/><string text=\"$55\"/></strings></combobox_widget>"
                      "<list_widget id=\"list_" + n + "\" list_template=\"lines\" list_height=\"2\" width=\"160\">"
                      "<strings><string text=\"$49\"/><string text=\"$50\"/><string text=\"$51\"/>"
                      "<string text=\"Line " + n + "\"/></strings></list_widget>"
                      "<label_widget id=\"value_" + n + "\" label_template=\"caption\" text=\"" + n + "00\" "
                      "width=\"60\"/>"
                      "<button_widget id=\"go_" + n + "\" button_template=\"menu_button\" text=\"$25\" "
                      "width=\"110\" height=\"40\"/>";
    if (row % 7 == 0)
    {
        xml += "<table_widget id=\"table_" + n + "\" table_template=\"scores\" table_height=\"3\" has_title=\"true\" "
               "enable_selection=\"true\"><rows>";
        for (int line = 0; line < 3; ++line)
        {
            const std::string id = n + "_" + std::to_string(line);
            xml += "<row><cell flex=\"1\"><label_widget id=\"player_" + id +
                   "\" label_template=\"caption\" text=\"$31\" width=\"100\"/></cell><cell><label_widget id=\"points_" +
                   id + "\" label_template=\"caption\" text=\"" + std::to_string(900 - line * 100) +
                   "\" width=\"60\"/></cell></row>";
        }
        xml += "</rows></table_widget>";
    }
    return xml + "</hbox>";
}

// A window on the demo's panel look with the rows in columns side by side.
std::string WindowXml(int columns, int rowsPerColumn)
{
    std::string xml = "<?xml version=\"1.0\"?><GUI><window id=\"mixed\" window_template=\"demo_panel\" "
                      "orient=\"horizontal\" align=\"start\" moveable=\"false\">";
    for (int column = 0; column < columns; ++column)
    {
        xml += "<vbox>";
        for (int row = 0; row < rowsPerColumn; ++row)
            xml += RowXml(column * rowsPerColumn + row);
        xml += "</vbox>";
    }
    return xml + "</window></GUI>";
}

// 20 rows of 9 widgets and 3 tables of 6 labels: 201 widget elements.
constexpr int kLoadRows = 20;

void Counters(benchmark::State& state, const mw::gui::CBaseWidget& window, const CSettingsGroup& element)
{
    state.counters["widgets"] = double(CountWidgets(window));
    state.counters["elements"] = double(CountElements(element));
}

// A generated document with one window element; null when the demo data or
// the document did not load.
const CSettingsGroup* ParseWindow(mw::core::CSettings& document, const std::string& xml)
{
    if (!Data().ready || xml.empty() || !document.LoadXmlFromMemory(xml.data(), xml.size()))
        return nullptr;
    return document.GetFirstChild().FindChild(CFixedString88("window"));
}

// Loads the window from its element on each pass (the last pass's window
// is released within the pass, as a window that goes out of use would be).
void LoadLoop(benchmark::State& state, const CSettingsGroup* element)
{
    if (!element)
    {
        state.SkipWithError("the demo data or the generated window did not load");
        return;
    }
    mw::misc::CCountedRef<mw::gui::CWindow> window;
    for (auto _ : state)
    {
        window = LoadWindow(*element);
        benchmark::DoNotOptimize(window->GetWidth());
    }
    Counters(state, *window, *element);
}

void LoadDemoMenu(benchmark::State& state)
{
    LoadLoop(state, Data().ready ? Data().Menu() : nullptr);
}
BENCHMARK(LoadDemoMenu)->Unit(benchmark::kMillisecond);

void LoadMixed200(benchmark::State& state)
{
    mw::core::CSettings document;
    LoadLoop(state, ParseWindow(document, WindowXml(1, kLoadRows)));
}
BENCHMARK(LoadMixed200)->Unit(benchmark::kMillisecond);

// Frames of the root in the GUI manager: the pointer moves each frame, the
// tree updates and draws into the batch.
void RunFrames(benchmark::State& state, const mw::misc::CCountedRef<mw::gui::CBaseWindow>& root)
{
    // A hidden window of the virtual screen's size with the renderer's device on it.
    mw::bench::CHiddenDevice device("gui", kScreenWidth, kScreenHeight);
    if (!device.ready)
    {
        state.SkipWithError("no device");
        return;
    }
    mw::graphics::CRenderer& renderer = device.renderer;
    {
        mw::gui::CGUIManager manager;
        manager.SetRenderer(&renderer);
        manager.SetSettingsRoot(&Data().settings);
        manager.SetViewport(renderer.GetViewportRect(), renderer.GetAspectK());
        manager.SetRootWindow(root);
        manager.Update();
        // A first frame loads the textures and lays out the texts.
        renderer.BeginFrame();
        manager.GetRootWindow()->RenderChild(renderer);
        renderer.EndFrame();
        const uint64_t drawsBefore =
            mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws;
        int frame = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            renderer.BeginFrame();
            state.ResumeTiming();
            ++frame;
            manager.SendMouseMove(mw::gui::CPoint{(frame * 37) % kScreenWidth, (frame * 11) % kScreenHeight}, 0);
            manager.Update();
            manager.GetRootWindow()->RenderChild(renderer);
            state.PauseTiming();
            renderer.EndFrame();
            state.ResumeTiming();
        }
        // GL draw calls a frame: the batch is sent whenever the texture or
        // a state changes, the last part at the frame's end.
        const uint64_t draws =
            mw::platform::d3d9::GetDeviceStats(mw::graphics::CD3DDevice::GetInstance().GetDevice()).Draws - drawsBefore;
        state.counters["draws"] = frame ? double(draws) / frame : 0.0;
        manager.Clear();
    }
}

// Frames of the generated window as the GUI manager's root, at the top left.
void FrameWindow(benchmark::State& state, const std::string& xml)
{
    mw::core::CSettings document;
    const CSettingsGroup* element = ParseWindow(document, xml);
    if (!element)
    {
        state.SkipWithError("the demo data or the generated window did not load");
        return;
    }
    const mw::misc::CCountedRef<mw::gui::CWindow> window = LoadWindow(*element);
    window->SetPosition(0, 0);
    RunFrames(state, window);
    Counters(state, *window, *element);
    state.counters["width"] = double(window->GetWidth());
    state.counters["height"] = double(window->GetHeight());
}

// Arguments: columns and rows per column. Two columns of 25 rows hold 506
// widget elements; one of 6 rows about 500 widgets with their parts.
void FrameMixed(benchmark::State& state)
{
    FrameWindow(state, WindowXml(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(FrameMixed)->Args({2, 25})->Args({1, 6})->Unit(benchmark::kMicrosecond);

// Copies of the showcase's menu window contents (every framework kind) in one
// window on the menu's look, a grid of copies two wide, until they hold
// about 500 widgets. The contents are the menu element's text in
// "showcase_gui.xml", each copy in a horizontal box as the menu lays out
// its own.
std::string MenuCopiesXml(int copies)
{
    std::string gui;
    if (FILE* file = std::fopen(mw::bench::kShowcaseGui.string().c_str(), "rb"))
    {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            gui.append(buffer, got);
        std::fclose(file);
    }
    const size_t tag = gui.find("<window id=\"demo_menu\"");
    const size_t open = tag == std::string::npos ? tag : gui.find('>', tag);
    const size_t close = open == std::string::npos ? open : gui.find("</window>", open);
    if (close == std::string::npos)
        return {};
    const std::string contents = gui.substr(open + 1, close - open - 1);
    std::string xml = "<?xml version=\"1.0\"?><GUI><window id=\"menus\" window_template=\"demo_panel\" "
                      "orient=\"vertical\" align=\"start\" moveable=\"false\">";
    for (int copy = 0; copy < copies; ++copy)
    {
        if (copy % 2 == 0)
            xml += copy ? "</hbox><hbox align=\"start\">" : "<hbox align=\"start\">";
        xml += "<hbox align=\"start\">" + contents + "</hbox>";
    }
    return xml + "</hbox></window></GUI>";
}

void FrameDemoMenus(benchmark::State& state)
{
    const CSettingsGroup* menu = Data().Menu();
    if (!Data().ready || !menu)
    {
        state.SkipWithError("the demo data did not load");
        return;
    }
    // Enough copies for about 500 widgets.
    const size_t perMenu = CountWidgets(*LoadWindow(*menu));
    const int copies = int((500 + perMenu / 2) / perMenu);
    FrameWindow(state, MenuCopiesXml(copies));
    state.counters["menus"] = double(copies);
}
BENCHMARK(FrameDemoMenus)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
