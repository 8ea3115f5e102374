// Loads a window from the fuzzer's XML: the first "window" element, with the
// document's "GUITemplates" element as the templates group, then lays it
// out, resizes it, updates it and sends it pointer and key input through the
// GUI manager. Nothing here may crash, hang or touch freed memory.

#include <cstdint>
#include <cstring>

#include "core/Settings.h"
#include "gui/GUIManager.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetKindHooks.h"
#include "gui/Window.h"
#include "gui/XmlValues.h"

namespace
{

using mw::core::CFixedString88;
using mw::gui::CWidget;

// A container kind whose content size comes from its element, so that
// measuring has something to grow to.
class CFuzzBox : public CWidget
{
public:
    CFuzzBox() : CWidget(CFixedString88(), 0, 0) {}
    mw::gui::CSizeF GetContentSize() const override { return m_Content; }
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override
    {
        m_Content.width = mw::gui::ReadNumberValue("cw", mw::gui::GetValueText(element, "cw"));
        m_Content.height = mw::gui::ReadNumberValue("ch", mw::gui::GetValueText(element, "ch"));
        CWidget::LoadFromXml(element, templates);
    }

private:
    mw::gui::CSizeF m_Content;
};

// Background images sized from their surface names.
mw::misc::CCountedRef<CWidget> MakeImage(const mw::core::CFixedString& surface, uint32_t)
{
    auto image = mw::misc::CCountedRef<CWidget>(new CWidget(CFixedString88(), 0, 0));
    image->SetSize(float(surface.Length() * 37 % 400), float(surface.Length() * 53 % 300));
    return image;
}

void Setup()
{
    auto& factory = mw::gui::CWidgetFactory::GetInstance();
    factory.RegisterStandardWidgets();
    factory.Register(CFixedString88("box"), [] { return new CFuzzBox(); });
    factory.Register(CFixedString88("widget"), [] { return new CWidget(CFixedString88(), 0, 0xFFFF); });
    auto& hooks = mw::gui::CWidgetKindHooks::Get();
    hooks.MakeImage = MakeImage;
    hooks.MakeToolTipLabel = [](const mw::core::CSettingsGroup&, const mw::core::CSettingsGroup&, bool) {
        return mw::misc::CCountedRef<CWidget>(new CWidget(CFixedString88(), 0, 0));
    };
    hooks.MakeToolTipWatcher = [](const std::u16string&) {
        return mw::misc::CCountedRef<CWidget>(new CWidget(CFixedString88(), 0, mw::gui::kEventMouseMove));
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Ready = (Setup(), true);
    (void)s_Ready;
    mw::core::CSettings document;
    if (!document.LoadXmlFromMemory(reinterpret_cast<const char*>(data), size))
        return 0;
    const mw::core::CSettingsGroup* element = document.FindChild(CFixedString88("window"), true);
    if (!element)
        element = &document.GetFirstChild();
    const mw::core::CSettingsGroup& templates = document.GetChild(CFixedString88("GUITemplates"), true);

    mw::gui::CGUIManager manager;
    {
        auto window = mw::misc::CCountedRef<mw::gui::CWindow>(new mw::gui::CWindow());
        window->LoadFromXml(*element, templates);
        window->UpdateLayout();
        window->SetSize(window->GetWidth() + 13.5f, window->GetHeight() * 0.5f);
        manager.SetRootWindow(window);
    }
    manager.Update();
    const mw::gui::CPoint points[] = {{0, 0}, {5, 5}, {100, 40}, {-3, 7}, {1919, 1079}};
    for (const mw::gui::CPoint point : points)
    {
        manager.SendMouseMove(point, 0);
        manager.SendMouseDown(point, 0, 0);
        manager.SendMouseWheel(point, -1, 0);
        manager.SendMouseUp(point, 0, 0);
        manager.SendMouseDoubleClick(point, 0);
    }
    manager.SendKeyDown(mw::gui::kKeyEnter, 0, 0);
    manager.SendChar(u'x', 0, 0);
    manager.Update();
    if (auto root = manager.GetRootWindow())
    {
        root->ArrangeLayout();
        root->FitToContent(false);
    }
    manager.Clear();
    return 0;
}
