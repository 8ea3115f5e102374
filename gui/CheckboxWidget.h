#pragma once

#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "graphics/Sprite.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/Widget.h"

namespace mw::core
{
class CClock;
}

namespace mw::graphics
{
class CFont;
}

namespace mw::gui
{

// A check box with a text label beside it: a box image, a check mark (faded
// in and out, or shown and hidden), grey variants of both for the disabled
// look, click sounds, and the GUI events "overed", "lost_over" and
// "check_changed" sent to its parent. Factory kind "checkbox_widget".
class CCheckboxWidget : public CWidget
{
public:
    // The label left of the box, or right of it.
    enum TextLocation : int
    {
        kTextLeft = 0,
        kTextRight = 1,
    };

    // The factory's check box: no images, no font, no text.
    CCheckboxWidget();
    CCheckboxWidget(const graphics::CSprite& box, const graphics::CSprite& checkMark, graphics::CFont* font,
                    const std::u16string& text, const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CCheckboxWidget() override;

    // The box surface's width plus the label's, by the box's height.
    CSizeF GetContentSize() const override;
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    // Phase 0: toggles, plays the click sound and then the checked or
    // unchecked sound; taken, and not passed to the children.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Swaps in the grey looks while disabled, then draws the children.
    void Render(graphics::CRenderer& renderer) override;
    // The check mark's fade.
    void Update() override;

    // ---- added operation
    // Sends "check_changed" to the parent.
    virtual void FireCheckChanged();

    void SetChecked(bool checked, bool notify);
    bool IsChecked() const { return m_Checked == 1; }
    // Places the label, the box and the check mark for the text location.
    void Layout();
    // Shows the look that fits the enabled state: the box or the mark, or
    // their grey variants while disabled (when those have a surface).
    void UpdateLooks();
    void SetTextLocation(int location) { m_TextLocation = location; }
    void SetIndent(float indent) { m_Indent = indent; }
    // Milliseconds; above 0 the mark fades.
    void SetFadeTime(int32_t ms);
    void SetSounds(const core::CFixedString88& click, const core::CFixedString88& checked,
                   const core::CFixedString88& unchecked);

    const misc::CCountedRef<CImageWidget>& GetBox() const { return m_Box; }
    const misc::CCountedRef<CImageWidget>& GetCheckMark() const { return m_CheckMark; }
    const misc::CCountedRef<CImageWidget>& GetGreyBox() const { return m_GreyBox; }
    const misc::CCountedRef<CImageWidget>& GetGreyCheckMark() const { return m_GreyCheckMark; }
    const misc::CCountedRef<CLabelWidget>& GetLabel() const { return m_Label; }
    core::CClock* GetFadeClock() const { return m_FadeClock; }

private:
    static constexpr int kNeverSet = 2;

    void Raise(const char* event);
    // The check mark in use: the grey one while disabled (flag 0x2).
    CImageWidget* MarkInUse() const;

    // 1 while the pointer is over the widget.
    int m_Over = 0;
    // 0 unchecked, 1 checked, 2 never set.
    int m_Checked = kNeverSet;
    misc::CCountedRef<CImageWidget> m_Box;
    misc::CCountedRef<CImageWidget> m_CheckMark;
    // Null until loaded.
    misc::CCountedRef<CImageWidget> m_GreyBox;
    misc::CCountedRef<CImageWidget> m_GreyCheckMark;
    misc::CCountedRef<CLabelWidget> m_Label;
    int m_TextLocation = kTextRight;
    // The gap between the label and the box.
    float m_Indent = 0.0f;
    core::CFixedString88 m_ClickSound;
    core::CFixedString88 m_CheckedSound;
    core::CFixedString88 m_UncheckedSound;
    // Owned, created paused; elapsed = the mark's fade position, speed its direction.
    core::CClock* m_FadeClock = nullptr;
    int32_t m_FadeTime = 0;
};

} // namespace mw::gui
