// Loading the common keys of a widget element, and the tool-tip child.

#include "core/SettingsGroup.h"
#include "graphics/Color.h"
#include "gui/BaseWidget.h"
#include "gui/LayoutBox.h"
#include "gui/Widget.h"
#include "gui/WidgetKindHooks.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

void CBaseWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const std::string& id = GetValueText(element, "id");
    if (!id.empty())
    {
        core::CFixedString88 name;
        name.AssignN(id.data(), id.size());
        SetId(name);
    }
    const std::string* x = FindValueText(element, "x");
    const std::string* y = FindValueText(element, "y");
    if (x || y)
        SetPosition(x ? ReadNumberValue("x", *x) : m_X, y ? ReadNumberValue("y", *y) : m_Y);
    if (const std::string* color = FindValueText(element, "color"))
        SetColor(graphics::ParseColor(*color));

    // A new box for the new contents; a box loaded before that still stands
    // in the parent's layout tree is swapped for it there.
    auto box = std::make_shared<CLayoutBox>(this);
    if (const std::shared_ptr<CLayoutBox> old = m_LayoutBox)
    {
        const auto* self = dynamic_cast<const CWidget*>(this);
        if (self && self->GetParent() && self->GetParent()->GetLayoutBox())
            self->GetParent()->GetLayoutBox()->ReplaceBox(old.get(), box);
        old->DetachWidget();
    }
    m_LayoutBox = box;
    box->Load(element, templates, *this);

    std::u16string toolTip;
    element.ReadValue(XmlName("tool_tip_text"), toolTip);
    if (!toolTip.empty())
        AddToolTip(toolTip);
}

void CBaseWidget::AddToolTip(const std::u16string& text)
{
    const auto& make = CWidgetKindHooks::Get().MakeToolTipWatcher;
    if (!make)
        return;
    const misc::CCountedRef<CWidget> watcher = make(text);
    if (!watcher)
        return;
    watcher->SetPosition(0.0f, 0.0f);
    watcher->SetSize(m_Width, m_Height);
    AddChild(watcher);
}

} // namespace mw::gui
