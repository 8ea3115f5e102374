#pragma once

#include <cstdint>

#include "gui/BaseWidget.h"

namespace mw::gui
{

// A widget that lives inside a parent widget or window: it has a layer (its
// order among its siblings; 0 = not set yet, the parent assigns one), an
// event mask (the events its own handlers want in the broadcast phase),
// anchor flags (how it follows its parent's resizing; AnchorFlag) and a
// focus flag. GUI events and focus requests travel up to the parent. Every
// widget kind derives from it.
class CWidget : public CBaseWidget
{
public:
    CWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CWidget() override;

    // The parent's absolute position (none: (0, 0)) plus this position.
    core::CPointF GetAbsolutePosition(bool throughWindows) const override;
    // Hands the request to the parent.
    void SetFocusedWidget(CWidget* widget) override;
    // Hands the event to the parent unchanged.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    // The common keys, then "layer".
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // ---- added operations
    // The parent adding this widget as a child.
    virtual void SetParent(CBaseWidget* parent);
    // The parent removing it.
    virtual void ClearParent();
    // The window's focus moved to (true) or away from (false) this widget.
    virtual void OnFocusChanged(bool focused);
    // The parent's size changed from the old one: follows the anchor flags.
    virtual void OnParentResized(float oldWidth, float oldHeight);

    // ---- parent, layer, events
    CBaseWidget* GetParent() const { return m_Parent; }
    // Stores the layer; the parent re-sorts its children at its next update.
    void SetLayer(uint32_t layer);
    uint32_t GetLayer() const { return m_Layer; }
    // This widget's event mask ORed with those of all its descendants.
    uint32_t GetEventMask() const;
    uint32_t GetOwnEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetAnchorFlags() const { return m_AnchorFlags; }
    void SetAnchorFlags(uint32_t flags) { m_AnchorFlags = flags; }
    bool IsFocused() const { return m_Focused != 0; }

protected:
    // Not counted; null until SetParent.
    CBaseWidget* m_Parent = nullptr;
    // Ordered as an unsigned number; 0 = not set.
    uint32_t m_Layer;
    uint32_t m_EventMask;
    uint32_t m_AnchorFlags = kAnchorLeft | kAnchorTop;
    // The last value given to OnFocusChanged.
    int32_t m_Focused = 0;
};

} // namespace mw::gui
