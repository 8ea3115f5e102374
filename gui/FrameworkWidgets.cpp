/*
 * Ties the concrete widget kinds to code that knows them only by name or through hooks.
 * Registration fills the factory with one maker per kind name, calling the other families' own
 * functions for theirs, and then sets the makers in the shared CWidgetKindHooks object. Those
 * makers return their widgets as plain CWidget references, so their users need not know the
 * concrete classes.
 */
#include "gui/FrameworkWidgets.h"

#include "graphics/Color.h"
#include "gui/ButtonWidget.h"
#include "gui/CheckboxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ToolTipHelperWidget.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetKindHooks.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// Builds the label in layers, later ones overriding earlier: the template's own load, fixed
// defaults for justification and frame, the template's layout values if there is a background, and
// last the colours, which apply in both cases.
misc::CCountedRef<CWidget> MakeToolTipLabel(const core::CSettingsGroup& windowTemplate,
                                            const core::CSettingsGroup& templates, bool withBackground)
{
    auto label = misc::CCountedRef<CLabelWidget>(new CLabelWidget());
    label->LoadFromXml(windowTemplate, templates);
    label->SetJustification(0, -1);
    label->SetDrawFrame(false);
    if (withBackground)
    {
        if (const std::string* justification = FindValueText(windowTemplate, "label_justification"))
        {
            const uint32_t flags = CLabelWidget::ParseJustification(*justification);
            // Turns the parsed bits into the two numbers SetJustification takes, horizontal first.
            // In each direction the first bit that matches wins, and 2 is passed when none is set:
            // 0x120 gives (-1, -1), 0x480 gives (1, 1) and 0 gives (2, 2).
            label->SetJustification(flags & 0x20 ? -1 : flags & 0x80 ? 1 : flags & 0x40 ? 0 : 2,
                                    flags & 0x100 ? -1 : flags & 0x400 ? 1 : flags & 0x200 ? 0 : 2);
        }
        // A value missing from the template leaves what the label already has. The width below is
        // likewise set alone, with the current height passed back.
        if (const std::string* multiLine = FindValueText(windowTemplate, "multi_string_flag"))
            label->SetMultiLine(ReadFlagValue(*multiLine));
        if (const std::string* width = FindValueText(windowTemplate, "label_width"))
            label->SetSize(ReadNumberValue("label_width", *width), label->GetHeight());
    }
    if (const std::string* color = FindValueText(windowTemplate, "tool_tip_color"))
        label->SetColor(graphics::ParseColor(*color));
    if (const std::string* color = FindValueText(windowTemplate, "tool_tip_bkcolor"))
        label->SetSecondColor(graphics::ParseColor(*color));
    return label;
}

} // namespace

void RegisterFrameworkWidgets(CWidgetFactory& factory)
{
    factory.Register(core::CFixedString88("label_widget"), [] { return new CLabelWidget(); });
    factory.Register(core::CFixedString88("image_widget"), [] { return new CImageWidget(); });
    factory.Register(core::CFixedString88("button_widget"), [] { return new CButtonWidget(); });
    factory.Register(core::CFixedString88("checkbox_widget"), [] { return new CCheckboxWidget(); });
    RegisterSliderAndScrollWidgets(factory);
    RegisterEditWidget(factory);
    RegisterListAndComboWidgets(factory);
    RegisterTabWidget(factory);
    RegisterTableWidget(factory);
    RegisterPanelWidgets(factory);
    RegisterFlashWidget(factory);

    // The hooks live in one shared object, so setting them again simply replaces each maker with
    // an equal one.
    CWidgetKindHooks& hooks = CWidgetKindHooks::Get();
    hooks.MakeImage = [](const core::CFixedString& surface, uint32_t spriteFlags) {
        auto image = misc::CCountedRef<CImageWidget>(new CImageWidget(surface, core::CFixedString88(), 0, 0));
        // The constructor takes no sprite flags, so they are set on the finished image's sprite.
        image->GetSprite().SetFlags(spriteFlags);
        return misc::CCountedRef<CWidget>(image);
    };
    hooks.MakeToolTipLabel = MakeToolTipLabel;
    hooks.MakeToolTipWatcher = [](const std::u16string& text) {
        auto watcher = misc::CCountedRef<CToolTipHelperWidget>(new CToolTipHelperWidget());
        watcher->SetText(text);
        return misc::CCountedRef<CWidget>(watcher);
    };
}

} // namespace mw::gui
