/*
 * Draws a button in layers: a stretched bottom image, an animated clip above it, then the base
 * button on top. Loading reads the bottom parts and the state images before LayoutBottom fits the
 * bottom to the button, and SetSize runs the same fitting again. The fitting depends on the
 * difference between the button's size and that of one state picture, so the state images have to
 * exist first. The clip is updated and drawn only while the button is enabled.
 */
#include "game/menus/Z83ButtonWidget.h"

#include "core/SettingsGroup.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace game
{

using mw::gui::CSizeF;

CZ83ButtonWidget::CZ83ButtonWidget()
    : CZ83ButtonWidget(mw::graphics::CSprite(), nullptr, mw::core::CFixedString88(), 0, 0)
{
}

// Mouse move and mouse up are added to whatever mask the caller passes, so the default
// constructor's 0 still includes them.
CZ83ButtonWidget::CZ83ButtonWidget(const mw::graphics::CSprite& sprite,
                                   const mw::misc::CCountedRef<mw::gui::CLabelWidget>& label,
                                   const mw::core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CButtonWidget(sprite, mw::misc::CCountedRef<mw::gui::CWidget>(label), id, layer,
                    eventMask | mw::gui::kEventMouseMove | mw::gui::kEventMouseUp)
{
}

CZ83ButtonWidget::~CZ83ButtonWidget() = default;

// The surface holds four state pictures side by side: one of 400 x 60 gives a look of 100 x 60.
// Without a surface the size is zero.
CSizeF CZ83ButtonWidget::GetLookSize() const
{
    const mw::gui::CImageWidget* look = GetStateImage(kNormal).Get();
    const mw::graphics::CSurface* surface = look ? look->GetSprite().GetSurface() : nullptr;
    if (!surface)
        return {};
    return CSizeF{float(surface->GetWidth()) * 0.25f, float(surface->GetHeight())};
}

bool CZ83ButtonWidget::CreateStateImages(const mw::graphics::CSprite& sprite)
{
    if (!sprite.GetSurface())
        return false;
    BuildStateImages(sprite);
    return true;
}

void CZ83ButtonWidget::SetSize(float width, float height)
{
    CButtonWidget::SetSize(width, height);
    LayoutBottom();
}

void CZ83ButtonWidget::LayoutBottom()
{
    const CSizeF look = GetLookSize();
    float bottomWidth = 0.0f, bottomHeight = 0.0f;
    if (m_BottomImage)
    {
        bottomWidth = float(m_BottomImage->GetWidth());
        bottomHeight = float(m_BottomImage->GetHeight());
    }
    // Keeps the bottom's overhang constant as the button stretches. A 100 x 60 look, a 120 x 80
    // bottom and a 200 x 60 button give a rectangle at (-10, -10) of 220 x 80, which is 10 units
    // beyond every edge.
    m_BottomRect = mw::graphics::RectF{look.width / 2 - bottomWidth / 2, look.height / 2 - bottomHeight / 2,
                                       GetWidth() + bottomWidth - look.width, GetHeight() + bottomHeight - look.height};
    m_BottomClip.SetPosition(
        {m_BottomRect.X + m_BottomRect.Width / 2, m_BottomRect.Y + m_BottomRect.Height / 2});
    // Growth is measured from the clip's template size, not its current one, so repeated resizing
    // does not accumulate.
    const mw::graphics::RectF& clip = m_BottomClip.GetTemplateRect();
    m_BottomClip.SetSize({clip.Width - look.width + GetWidth(), clip.Height - look.height + GetHeight()});
}

void CZ83ButtonWidget::SetDisabled(bool disabled)
{
    // An unchanged state returns early, so disabling twice does not rewind the clip again.
    if (disabled == IsDisabled())
        return;
    CButtonWidget::SetDisabled(disabled);
    if (disabled)
    {
        m_BottomClip.Stop();
        m_BottomClip.Seek(0);
        m_BottomClip.Play();
    }
}

bool CZ83ButtonWidget::OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    // A double-click counts as another left press, so the second click of a quick pair still acts
    // on the button.
    return OnMouseDown(point, mw::gui::kButtonLeft, modifiers, phase);
}

void CZ83ButtonWidget::LoadBottom(const mw::core::CSettingsGroup& look)
{
    const mw::core::CFixedString88 image = mw::gui::ReadName(look, "bottom_image");
    // An empty name drops the earlier image, and likewise the clip below, so loading again leaves
    // nothing from the previous look.
    m_BottomImage = image.IsEmpty() ? nullptr : mw::graphics::CTextureManager::GetInstance().GetSurface(image);
    const mw::core::CFixedString88 clip = mw::gui::ReadName(look, "bottom_clip");
    if (clip.IsEmpty())
        m_BottomClip.Clear();
    else
        m_BottomClip.Load(clip, true);
}

void CZ83ButtonWidget::LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates)
{
    const mw::core::CSettingsGroup& look = mw::gui::FindWidgetTemplate(templates, "z83_button_template", element);
    LoadBottom(look);
    LoadLook(look, element, templates);
    // The label covers the whole face and follows its size.
    if (GetContent())
        GetContent()->SetAnchorFlags(mw::gui::kAnchorLeft | mw::gui::kAnchorRight | mw::gui::kAnchorTop |
                                     mw::gui::kAnchorBottom);
    // Has to follow LoadLook, which provides the look size, and LoadBottom, which provides the
    // image and the clip.
    LayoutBottom();
    CWidget::LoadFromXml(element, templates);
}

void CZ83ButtonWidget::Render(mw::graphics::CRenderer& renderer)
{
    if (m_BottomImage)
        mw::graphics::DrawNinePatchFrame(renderer, m_BottomImage, m_BottomRect, 0, mw::graphics::kColorWhite);
    if (!IsDisabled())
        m_BottomClip.Render(renderer);
    CButtonWidget::Render(renderer);
}

void CZ83ButtonWidget::Update()
{
    if (!IsDisabled())
        m_BottomClip.Update();
    CButtonWidget::Update();
}

} // namespace game
