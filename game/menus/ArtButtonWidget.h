#pragma once

#include <cstdint>

#include "anim/Clip.h"
#include "graphics/Renderer.h"
#include "gui/ButtonWidget.h"

namespace mw::graphics
{
class CSurface;
}

namespace game
{

// A framework button showing a picture chosen at run time (kind
// "art_button"), such as a thumbnail of the extras: at rest the picture
// alone, under the pointer the clip "clip_over", while pressed the clip
// "clip_press". Both clips hold an image object "image" that is given the
// picture, so the animations move the picture itself; each starts from its
// first frame whenever the button's state changes. The button is always as
// large as its picture.
class CArtButtonWidget : public mw::gui::CButtonWidget
{
public:
    CArtButtonWidget();
    ~CArtButtonWidget() override;

    // The picture's size when there is one, else the size asked for.
    void SetSize(float width, float height) override;
    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    // The button's keys, then "clip_over" and "clip_press"; no picture yet.
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // Normal: the picture (nothing without one); over and pressed: their clip.
    void Render(mw::graphics::CRenderer& renderer) override;
    // The button's cross-fade, then the clip of the state advances.
    void Update() override;
    void OnPressed() override;

    // The surface of the name becomes the picture, in both clips too; the
    // button takes its size. A name without a surface leaves no picture.
    void SetPicture(const char* surfaceName);

    // Null until SetPicture.
    mw::graphics::CSurface* GetPicture() const { return m_Picture; }
    const mw::misc::anim::CClip& GetOverClip() const { return m_OverClip; }
    const mw::misc::anim::CClip& GetPressClip() const { return m_PressClip; }

private:
    // Both clips from their first frame when the state is no longer the one before.
    void RestartClipsOnChange(int stateBefore);

    mw::misc::anim::CClip m_OverClip;
    mw::misc::anim::CClip m_PressClip;
    // Not owned.
    mw::graphics::CSurface* m_Picture = nullptr;
    // (0, 0, picture width, picture height).
    mw::graphics::RectF m_PictureRect;
};

} // namespace game
