#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/Clip.h"
#include "gui/CheckboxWidget.h"
#include "gui/Widget.h"

namespace game
{

// A check box that belongs to a radio group (kind "radio_button_widget"):
// it carries a data text ("data") and may show a clip ("clip", offset
// "clip_off" from its top left corner) while it is checked. A click that
// changes it sends "radio_selected" or "radio_unselected" to its parent.
class CRadioButtonWidget : public mw::gui::CCheckboxWidget
{
public:
    CRadioButtonWidget();
    ~CRadioButtonWidget() override;

    // The check box's handling, then the radio event when it toggled.
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // The check box, then the clip while checked.
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update() override;

    // Checks or unchecks it without any event; nothing when it is so already.
    virtual void SetChecked(bool checked);
    using CCheckboxWidget::SetChecked;

    const std::string& GetData() const { return m_Data; }
    const mw::misc::anim::CClip& GetClip() const { return m_Clip; }

private:
    std::string m_Data;
    mw::misc::anim::CClip m_Clip;
};

// Keeps at most one of its radio buttons checked (kind "radio_group"): its
// children "radio_button_1" to "radio_button_<radio_buttons_count>", fixed
// when it loads. With "one_always_selected" one of them is checked at all
// times, the first after loading. A change of the selection by a click or
// by SelectNext and SelectPrevious sends "select_changed" to its parent;
// the other events of its buttons stop here.
class CRadioGroupWidget : public mw::gui::CWidget
{
public:
    CRadioGroupWidget();
    ~CRadioGroupWidget() override;

    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // The common widget keys, then the buttons and "one_always_selected".
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;

    // Checks the button at the index and unchecks the others, without an
    // event; nothing for an index outside the buttons.
    void Select(int index);
    // The next or previous button, with "select_changed"; nothing at either
    // end or without a selection.
    void SelectNext();
    void SelectPrevious();
    // Unchecks the selected button; the selection stays. Nothing without one.
    void UncheckSelected();
    // The selected button's data; empty without a selection.
    std::string GetSelectedData() const;

    // -1 without a selection.
    int GetSelected() const { return m_Selected; }
    const std::vector<CRadioButtonWidget*>& GetButtons() const { return m_Buttons; }
    bool IsOneAlwaysSelected() const { return m_OneAlwaysSelected; }

private:
    void Raise(const char* event);
    bool IsValidIndex(int index) const { return index >= 0 && size_t(index) < m_Buttons.size(); }

    // Children of the group, which keeps them alive; in the order 1..N.
    std::vector<CRadioButtonWidget*> m_Buttons;
    bool m_OneAlwaysSelected = false;
    int m_Selected = -1;
};

} // namespace game
