#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Renderer.h"
#include "gui/Window.h"

namespace mw::misc::anim
{
class CClip;
}

namespace game
{

// The story book of the extras: its pages are clips shown one at a time,
// turned back by a click on the left half and forward on the right half.
// Nothing in it moves while it is open.
class CBookWindow : public mw::gui::CWindow
{
public:
    // Loads "book_window", each page's clip at the design screen's centre,
    // the turn areas "left_area" and "right_area" and the window's
    // "draw_area" switch. A book without pages opens empty and turns no page.
    explicit CBookWindow(const std::vector<std::string>& pageClips);
    ~CBookWindow() override;

    // The window's loading, then its "draw_area" switch (exactly "true").
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // "pressed" from "close_button" closes.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // The buttons first; else a press in a turn area turns a page when
    // there is one that way (with the page sound) and is taken.
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    // A dim backdrop, the window, the turn areas' outlines when asked for,
    // then the current page.
    void Render(mw::graphics::CRenderer& renderer) override;
    // Nothing: neither the widgets nor the pages advance.
    void Update() override;
    void OnOpen() override;

    int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    int GetCurrentPage() const { return m_CurrentPage; }
    const mw::graphics::RectF& GetLeftArea() const { return m_LeftArea; }
    const mw::graphics::RectF& GetRightArea() const { return m_RightArea; }
    bool IsDrawingAreas() const { return m_DrawArea; }

private:
    // In page order; a clip whose template is missing stays empty.
    std::vector<std::unique_ptr<mw::misc::anim::CClip>> m_Pages;
    int m_CurrentPage = 0;
    // In the window's space, width and height never negative.
    mw::graphics::RectF m_LeftArea;
    mw::graphics::RectF m_RightArea;
    bool m_DrawArea = false;
};

} // namespace game
