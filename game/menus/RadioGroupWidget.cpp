/*
 * Implements exclusive choice among check boxes. A click toggles a button through its base class,
 * and the button then reports to its parent; the group clears the other buttons, records the index
 * and sends "select_changed" to its own parent. Changes the group makes to its buttons are silent,
 * so they never come back to it as events. The recorded index and the check marks can differ on
 * purpose: UncheckSelected clears the mark and leaves the index.
 */
#include "game/menus/RadioGroupWidget.h"

#include <cstdio>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/menus/WidgetLookups.h"
#include "gui/WidgetSound.h"
#include "gui/WindowTemplates.h"
#include "gui/XmlValues.h"

namespace game
{

CRadioButtonWidget::CRadioButtonWidget() = default;

CRadioButtonWidget::~CRadioButtonWidget() = default;

// The state is compared before and after the base class handles the click, so a press that toggles
// nothing sends no event, and the parent finds the new state already in place.
bool CRadioButtonWidget::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    const bool wasChecked = IsChecked();
    const bool taken = CCheckboxWidget::OnMouseDown(point, button, modifiers, phase);
    if (IsChecked() != wasChecked && m_Parent)
        m_Parent->OnEvent(IsChecked() ? "radio_selected" : "radio_unselected", this);
    return taken;
}

// Uses the two-argument form with events off, so that the group can correct its buttons without
// setting off "check_changed".
void CRadioButtonWidget::SetChecked(bool checked)
{
    if (checked != IsChecked())
        CCheckboxWidget::SetChecked(checked, false);
}

void CRadioButtonWidget::LoadFromXml(const mw::core::CSettingsGroup& element,
                                     const mw::core::CSettingsGroup& templates)
{
    CCheckboxWidget::LoadFromXml(element, templates);
    m_Data = mw::gui::GetValueText(element, "data");
    const mw::core::CFixedString88 clip = mw::gui::ReadName(element, "clip");
    // Cleared before the early return, so loading again without a clip does not keep the old one.
    m_Clip.Clear();
    if (clip.IsEmpty())
        return;
    // A clip that fails to load is only logged; the button still works as a plain check box.
    if (!m_Clip.Load(clip, true))
        mw::core::CLog::GetInstance().Print("game", 2, "Radio button '%s' has no clip '%s'",
                                            mw::gui::WidgetName(this).c_str(),
                                            mw::gui::GetValueText(element, "clip").c_str());
    float offsetX = 0.0f, offsetY = 0.0f;
    const std::string& offset = mw::gui::GetValueText(element, "clip_off");
    // Both numbers are needed: "12 -4" gives 12 and -4, while "12" alone gives 0 and 0, not a
    // half-read offset.
    if (std::sscanf(offset.c_str(), "%f %f", &offsetX, &offsetY) != 2)
        offsetX = offsetY = 0.0f;
    // Drawn in the button's own space: its top left corner is the origin.
    const mw::misc::anim::ClipSize& size = m_Clip.GetSize();
    // Half the size is added because the position is that of the clip's centre: a 40 by 20 clip
    // with offset 5 0 goes to 25, 10.
    m_Clip.SetPosition({size.Width / 2 + offsetX, size.Height / 2 + offsetY});
}

// The clip comes second so that it lies over the check box picture.
void CRadioButtonWidget::Render(mw::graphics::CRenderer& renderer)
{
    CCheckboxWidget::Render(renderer);
    if (IsChecked())
        m_Clip.Render(renderer);
}

// The clip is updated while the button is unchecked too, although it is not drawn then.
void CRadioButtonWidget::Update()
{
    CCheckboxWidget::Update();
    m_Clip.Update();
}

CRadioGroupWidget::CRadioGroupWidget() : CWidget(mw::core::CFixedString88(), 0, 0) {}

CRadioGroupWidget::~CRadioGroupWidget() = default;

// The group names itself as the sender, not the button, so a parent can compare the sender with
// its group pointer.
void CRadioGroupWidget::Raise(const char* event)
{
    if (m_Parent)
        m_Parent->OnEvent(event, this);
}

void CRadioGroupWidget::LoadFromXml(const mw::core::CSettingsGroup& element,
                                    const mw::core::CSettingsGroup& templates)
{
    // The base class creates the children that the loop below looks up.
    CWidget::LoadFromXml(element, templates);
    m_Buttons.clear();
    const std::string& count = mw::gui::GetValueText(element, "radio_buttons_count");
    const int buttons = count.empty() ? 0 : mw::gui::ReadIntegerValue("radio_buttons_count", count);
    // Names count from 1, indices from 0, and a missing button leaves no hole: with
    // "radio_button_2" absent, "radio_button_3" gets index 1.
    for (int i = 1; i <= buttons; ++i)
    {
        const std::string id = JoinName("radio_button_", i);
        const mw::misc::CCountedRef<mw::gui::CWidget> child = FindChild(mw::core::CFixedString88(id.c_str()), false);
        auto* button = dynamic_cast<CRadioButtonWidget*>(child.Get());
        if (!button)
        {
            // A gap in the data: the group works with the buttons it has.
            mw::core::CLog::GetInstance().Print("game", 2, "Radio group '%s' has no radio button '%s'",
                                                mw::gui::WidgetName(this).c_str(), id.c_str());
            continue;
        }
        // Any check mark from the GUI data is removed, so the group starts from a known state.
        button->SetChecked(false);
        m_Buttons.push_back(button);
    }
    m_OneAlwaysSelected = mw::gui::ReadFlagValue(mw::gui::GetValueText(element, "one_always_selected"));
    m_Selected = -1;
    // Select sends no event, so loading never raises "select_changed"; with no buttons it does
    // nothing.
    if (m_OneAlwaysSelected)
        Select(0);
}

void CRadioGroupWidget::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "radio_selected")
    {
        // One pass records the sender's index and unchecks the rest; the event goes out only
        // afterwards, when the listener can read a settled selection.
        for (size_t i = 0; i < m_Buttons.size(); ++i)
            if (m_Buttons[i] == sender)
                m_Selected = int(i);
            else
                m_Buttons[i]->SetChecked(false);
        Raise("select_changed");
    }
    else if (name == "radio_unselected")
    {
        // The click has already unchecked the button, so its mark is put back. The selection did
        // not change and the parent hears nothing.
        if (m_OneAlwaysSelected)
        {
            if (IsValidIndex(m_Selected))
                m_Buttons[size_t(m_Selected)]->SetChecked(true);
            return;
        }
        m_Selected = -1;
        Raise("select_changed");
    }
}

// An invalid index is turned away before the loop, which would otherwise uncheck every button.
void CRadioGroupWidget::Select(int index)
{
    if (!IsValidIndex(index))
        return;
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        m_Buttons[i]->SetChecked(int(i) == index);
    m_Selected = index;
}

void CRadioGroupWidget::SelectNext()
{
    // The first test is needed too: without a selection, -1 + 1 is 0 and would pass the second
    // one.
    if (!IsValidIndex(m_Selected) || !IsValidIndex(m_Selected + 1))
        return;
    Select(m_Selected + 1);
    Raise("select_changed");
}

void CRadioGroupWidget::SelectPrevious()
{
    // Covers both no selection (-1) and the first button (0).
    if (m_Selected <= 0 || !IsValidIndex(m_Selected))
        return;
    Select(m_Selected - 1);
    Raise("select_changed");
}

// As the button is then unchecked, a click on it checks it again and sends "select_changed" for
// the same index, which lets a listener repeat its action.
void CRadioGroupWidget::UncheckSelected()
{
    if (IsValidIndex(m_Selected))
        m_Buttons[size_t(m_Selected)]->SetChecked(false);
}

// Goes by the recorded index, so it still answers after UncheckSelected.
std::string CRadioGroupWidget::GetSelectedData() const
{
    return IsValidIndex(m_Selected) ? m_Buttons[size_t(m_Selected)]->GetData() : std::string();
}

} // namespace game
