/*
 * Draws a button by its state: the bare picture, the over clip, the press clip, or the base
 * button's look for other states. The input handlers share one pattern: note the state, let
 * CButtonWidget handle the event, then rewind both clips if the state differs. LoadFromXml has to
 * come before SetPicture, because it reloads the clips and drops the picture that SetPicture hands
 * to them.
 */
#include "game/menus/ArtButtonWidget.h"

#include "anim/ImageObject.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "gui/WidgetSound.h"

namespace game
{

CArtButtonWidget::CArtButtonWidget() = default;

CArtButtonWidget::~CArtButtonWidget() = default;

void CArtButtonWidget::SetSize(float width, float height)
{
    // A held picture overrides the arguments: asking for 300 x 200 with a 120 x 90 picture still
    // gives 120 x 90.
    if (m_Picture)
        CButtonWidget::SetSize(m_PictureRect.Width, m_PictureRect.Height);
    else
        CButtonWidget::SetSize(width, height);
}

void CArtButtonWidget::RestartClipsOnChange(int stateBefore)
{
    if (m_State == stateBefore)
        return;
    m_OverClip.Seek(0);
    m_PressClip.Seek(0);
}

bool CArtButtonWidget::OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    // Taken before the base call, which may change m_State; read afterwards, it would hide the
    // change.
    const int before = m_State;
    const bool taken = CButtonWidget::OnMouseMove(point, modifiers, phase);
    RestartClipsOnChange(before);
    return taken;
}

bool CArtButtonWidget::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    const int before = m_State;
    const bool taken = CButtonWidget::OnMouseDown(point, button, modifiers, phase);
    RestartClipsOnChange(before);
    return taken;
}

bool CArtButtonWidget::OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    const int before = m_State;
    const bool taken = CButtonWidget::OnMouseUp(point, button, modifiers, phase);
    RestartClipsOnChange(before);
    return taken;
}

bool CArtButtonWidget::OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    const int before = m_State;
    const bool taken = CButtonWidget::OnMouseDoubleClick(point, modifiers, phase);
    RestartClipsOnChange(before);
    return taken;
}

void CArtButtonWidget::OnPressed()
{
    const int before = m_State;
    CButtonWidget::OnPressed();
    RestartClipsOnChange(before);
}

void CArtButtonWidget::LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates)
{
    CButtonWidget::LoadFromXml(element, templates);
    for (auto [clip, key] : {std::pair{&m_OverClip, "clip_over"}, std::pair{&m_PressClip, "clip_press"}})
    {
        const mw::core::CFixedString88 name = mw::gui::ReadName(element, key);
        // Cleared even when the key is absent, so a reload does not keep the clip of an earlier
        // element.
        clip->Clear();
        if (!name.IsEmpty())
            clip->Load(name, true);
    }
    // m_PictureRect keeps its old numbers, but it is read only while a picture is held.
    m_Picture = nullptr;
}

void CArtButtonWidget::SetPicture(const char* surfaceName)
{
    m_Picture = surfaceName ? mw::graphics::CTextureManager::GetInstance().GetSurface(surfaceName) : nullptr;
    // On this early return the clips and the button's size stay as they were.
    if (!m_Picture)
        return;
    const float width = float(m_Picture->GetWidth());
    const float height = float(m_Picture->GetHeight());
    m_PictureRect = mw::graphics::RectF{0, 0, width, height};
    for (mw::misc::anim::CClip* clip : {&m_OverClip, &m_PressClip})
    {
        // The clip's position is the picture's middle, (100, 60) for one of 200 x 120.
        clip->SetPosition({width / 2, height / 2});
        // The cast gives null when the clip has no such object or it is of another type; that clip
        // then keeps its own content.
        if (auto* image = dynamic_cast<mw::misc::anim::CImageObject*>(clip->FindObject("image")))
            image->SetImage(surfaceName);
    }
    // Has to follow the update of m_PictureRect, since SetSize takes the size from there once a
    // picture is held.
    SetSize(width, height);
}

void CArtButtonWidget::Render(mw::graphics::CRenderer& renderer)
{
    switch (m_State)
    {
    case kNormal:
        if (m_Picture)
            mw::graphics::DrawSurfaceFrame(renderer, m_Picture, m_PictureRect, 0, mw::graphics::kColorWhite);
        break;
    case kOver:
        m_OverClip.Render(renderer);
        break;
    case kPressed:
        m_PressClip.Render(renderer);
        break;
    default:
        CButtonWidget::Render(renderer);
        break;
    }
}

void CArtButtonWidget::Update()
{
    CButtonWidget::Update();
    // Only the clip on show advances; the other holds its frame until a state change rewinds both.
    if (m_State == kOver)
        m_OverClip.Update();
    else if (m_State == kPressed)
        m_PressClip.Update();
}

} // namespace game
