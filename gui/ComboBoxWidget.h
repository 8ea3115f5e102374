#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/FixedString.h"
#include "gui/ButtonWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A one-line field (a label over a back image) with an open button at its
// right. The button or a press on the field drops a list down below the
// field ("list_showed" goes to the parent); choosing a line closes the list,
// shows the line's text in the field and sends "line_selected"; a press
// anywhere else closes it. The combo box is as high as its button, plus the
// list while that is open. Factory kind "combobox_widget".
class CComboBoxWidget : public CWidget
{
public:
    // The factory's combo box: empty id, layer 0, event mask 0.
    CComboBoxWidget();
    // Sees every press in the broadcast phase, to close on a press elsewhere.
    CComboBoxWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CComboBoxWidget() override;

    // The width passed in; the height is the button's, plus the list's while open.
    void SetSize(float width, float height) override;
    // The widest of list, back surface and label, plus the button; the button's height.
    CSizeF GetContentSize() const override;
    // Forwards to the parent; reacts to the list's choice and the button's press.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    // Opens or closes on the field, plays the select sound on a choice,
    // closes on a press outside field, button and list.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    // "combobox_template" (sounds, button, label, label insets, back image,
    // list) and the element's "list_height", "strings" and "selected".
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // ---- added operation
    // Sends "line_selected" to the parent.
    virtual void FireLineSelected();

    // Opens the list below the field (sending "list_showed") or closes it.
    void ShowList(bool show);
    // While the list is not both hidden and disabled.
    bool IsOpen() const;

    // The selection lives in the list.
    int GetSelectedIndex() const { return m_List ? m_List->GetSelectedIndex() : -1; }
    void SetSelected(int index, bool notify);
    std::u16string GetLineText(int index) const;

    const misc::CCountedRef<CListWidget>& GetList() const { return m_List; }
    const misc::CCountedRef<CLabelWidget>& GetLabel() const { return m_Label; }
    const misc::CCountedRef<CButtonWidget>& GetButton() const { return m_Button; }
    const misc::CCountedRef<CImageWidget>& GetBack() const { return m_Back; }

private:
    void Raise(const char* event);
    float ButtonHeight() const { return m_Button ? m_Button->GetHeight() : 0.0f; }

    misc::CCountedRef<CLabelWidget> m_Label;
    misc::CCountedRef<CButtonWidget> m_Button;
    misc::CCountedRef<CImageWidget> m_Back;
    // Made at once; a child only once loaded.
    misc::CCountedRef<CListWidget> m_List;
    core::CFixedString88 m_SoundOnOpen;
    core::CFixedString88 m_SoundOnSelect;
    // The last press offered to the children in the hit-tested phase: the
    // same press comes again in the broadcast phase and must not reach
    // them twice (a page step of the list's scroll bar would repeat).
    bool m_PressOffered = false;
    CPoint m_PressPoint;
};

} // namespace mw::gui
