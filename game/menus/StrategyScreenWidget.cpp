/*
 * Fills one picture-and-text screen and tests presses against a stored copy of the picture's
 * rectangle. LoadFromXml looks up the two children after the base class has loaded the widget, and
 * SetContent later fills them, copies the picture's rectangle and fits the widget round its
 * children. OnMouseDown reads only that copy, which is empty until SetContent has run with a
 * picture child, so no press hits before then.
 */
#include "game/menus/StrategyScreenWidget.h"

#include <algorithm>

#include "core/StringTable.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"

namespace game
{

CStrategyScreenWidget::CStrategyScreenWidget() : mw::gui::CWidget(mw::core::CFixedString88(""), 0, 0)
{
}

void CStrategyScreenWidget::LoadFromXml(const mw::core::CSettingsGroup& element,
                                        const mw::core::CSettingsGroup& templates)
{
    mw::gui::CWidget::LoadFromXml(element, templates);
    m_Image = dynamic_cast<mw::gui::CImageWidget*>(FindChild(mw::core::CFixedString88("image"), false).Get());
    m_Text = dynamic_cast<mw::gui::CLabelWidget*>(FindChild(mw::core::CFixedString88("text"), false).Get());
}

// Only the hit-test phase looks at the picture. The right and bottom edges are exclusive: a
// picture at x 10 and 200 wide takes x from 10 up to, but not including, 210.
bool CStrategyScreenWidget::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (phase != mw::gui::kPhaseHitTest)
        return mw::gui::CBaseWidget::OnMouseDown(point, button, modifiers, phase);
    const bool onImage = point.x >= m_ImageX && point.x < m_ImageX + m_ImageWidth && point.y >= m_ImageY &&
                         point.y < m_ImageY + m_ImageHeight;
    if (!onImage)
        return false;
    if (m_Parent)
        m_Parent->OnEvent("select_image", this);
    return true;
}

void CStrategyScreenWidget::SetContent(const mw::core::CFixedString88& imageName, int32_t textId)
{
    m_ImageName = imageName;
    if (m_Image)
    {
        m_Image->SetImage(imageName);
        m_Image->FitToContent(true);
    }
    if (m_Text)
    {
        // Drops the height left by the previous text before the new one is set; the width stays.
        m_Text->SetSize(m_Text->GetWidth(), 0.0f);
        m_Text->SetText(mw::core::CStringTable::GetInstance().GetString(textId));
    }
    if (m_Image)
    {
        const mw::gui::CSizeF size = m_Image->GetSize();
        m_ImageX = int32_t(m_Image->GetX());
        m_ImageY = int32_t(m_Image->GetY());
        m_ImageWidth = int32_t(size.width);
        m_ImageHeight = int32_t(size.height);
    }
    UpdateLayout();
    // Starting from zero keeps the widget's own origin inside the bounds: a lone child at x 20 and
    // 100 wide gives a width of 120, not 100.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (const auto& child : GetChildren())
    {
        const mw::gui::CSizeF size = child->GetSize();
        left = std::min(left, child->GetX());
        top = std::min(top, child->GetY());
        right = std::max(right, child->GetX() + size.width);
        bottom = std::max(bottom, child->GetY() + size.height);
    }
    SetSize(right - left, bottom - top);
}

} // namespace game
