/*
 * Shows a fraction of a picture by narrowing the progress image while its sprite stays laid out
 * for the whole bar. Size, fraction and image changes all end in UpdateProgress, which derives the
 * narrowed width from the current values. Loading sets the images first, because their size may
 * have to stand in for a missing bar size.
 */
#include "gui/ProgressBarWidget.h"

#include <algorithm>
#include <cmath>

#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

CProgressBarWidget::CProgressBarWidget() : CProgressBarWidget(core::CFixedString88(), 0, 0) {}

CProgressBarWidget::CProgressBarWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_FrameWidget(new CImageWidget()), m_ProgressWidget(new CImageWidget())
{
    m_ProgressWidget->AddFlags(kFlagClip);
    AddChild(misc::CCountedRef<CWidget>(m_FrameWidget));
    AddChild(misc::CCountedRef<CWidget>(m_ProgressWidget));
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_FrameWidget->SetSize(GetWidth(), GetHeight());
    UpdateProgress();
}

void CProgressBarWidget::UpdateProgress()
{
    // At fraction 0.25 a bar 200 wide gets a child 50 wide with a picture rectangle still 200
    // wide, so the clip flag cuts off the right 150.
    m_ProgressWidget->SetSize(m_Progress * GetWidth(), GetHeight());
    m_ProgressWidget->GetSprite().SetRect(graphics::RectF{0.0f, 0.0f, GetWidth(), GetHeight()});
}

void CProgressBarWidget::SetProgress(float fraction)
{
    // The finite test comes first because std::clamp passes a NaN through; NaN and infinities give
    // 0, while 1.7 gives 1.
    m_Progress = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    UpdateProgress();
}

void CProgressBarWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    m_FrameWidget->SetImage(ReadName(element, "frame"));
    m_FrameWidget->GetSprite().SetFlags(graphics::CSprite::kNinePatch);
    m_ProgressWidget->SetImage(ReadName(element, "progress"));
    m_ProgressWidget->GetSprite().SetFlags(graphics::CSprite::kNinePatch);
    UpdateProgress();
    CWidget::LoadFromXml(element, templates);
    uint16_t width = 0;
    uint16_t height = 0;
    m_ProgressWidget->GetSprite().GetSize(width, height);
    // Each side falls back by itself: a loaded 300 x 0 with a 128 x 16 surface gives 300 x 16. The
    // call is made even when both sides were given, so both images follow the loaded size.
    SetSize(std::fabs(GetWidth()) < 0.001f ? float(width) : GetWidth(),
            std::fabs(GetHeight()) < 0.001f ? float(height) : GetHeight());
}

} // namespace mw::gui
