/*
 * Passes size, drawing and frame updates on to one animation clip, which keeps a size of its own
 * beside the widget's. Loading takes the size from the clip's template first and reads the common
 * keys last, so that these have the final word.
 */
#include "gui/ClipWidget.h"

#include "core/Matrix3.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

CClipWidget::CClipWidget() : CClipWidget(core::CFixedString88(), 0, 0) {}

CClipWidget::CClipWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

CClipWidget::~CClipWidget() = default;

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Clip.SetSize(misc::anim::ClipSize{width, height});
}

CSizeF CClipWidget::GetContentSize() const
{
    const graphics::RectF& rect = m_Clip.GetTemplateRect();
    return CSizeF{rect.Width, rect.Height};
}

void CClipWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CFixedString88 clip = ReadName(element, "clip");
    if (!clip.IsEmpty())
        m_Clip.Load(clip, true);
    const CSizeF content = GetContentSize();
    SetSize(content.width, content.height);
    CWidget::LoadFromXml(element, templates);
}

void CClipWidget::Render(graphics::CRenderer& renderer)
{
    const misc::anim::ClipSize& size = m_Clip.GetSize();
    // The clip is drawn around its centre, so the origin moves by half the clip's size: 100 by 60
    // shifts it by (50, 30).
    renderer.MultiplyTransform(core::MakeTranslationMatrix(size.Width / 2, size.Height / 2));
    m_Clip.Render(renderer);
}

void CClipWidget::Update()
{
    m_Clip.Update();
}

void CClipWidget::SetParent(CBaseWidget* parent)
{
    m_Clip.Stop();
    m_Clip.Play();
    CWidget::SetParent(parent);
}

} // namespace mw::gui
