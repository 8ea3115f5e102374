#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "gui/Widget.h"

namespace mw::gui
{
class CImageWidget;
class CLabelWidget;
} // namespace mw::gui

namespace game
{

// One screen of a strategy guide page: a picture with its text below it (the
// direct children "image" and "text" of its template). A press on the
// picture sends "select_image" to the parent, with the screen as sender.
class CStrategyScreenWidget : public mw::gui::CWidget
{
public:
    CStrategyScreenWidget();

    // The widget's keys, then the children "image" and "text".
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;

    // Shows the surface at its natural size and the text below it, lays the
    // screen out and takes the size of everything it holds.
    void SetContent(const mw::core::CFixedString88& imageName, int32_t textId);
    const mw::core::CFixedString88& GetImageName() const { return m_ImageName; }

    // The picture's rectangle in the screen's space, as of the last SetContent.
    int32_t GetImageX() const { return m_ImageX; }
    int32_t GetImageY() const { return m_ImageY; }
    int32_t GetImageWidth() const { return m_ImageWidth; }
    int32_t GetImageHeight() const { return m_ImageHeight; }

private:
    // Children, null when the template lacks them.
    mw::gui::CImageWidget* m_Image = nullptr;
    mw::gui::CLabelWidget* m_Text = nullptr;
    mw::core::CFixedString88 m_ImageName;
    int32_t m_ImageX = 0;
    int32_t m_ImageY = 0;
    int32_t m_ImageWidth = 0;
    int32_t m_ImageHeight = 0;
};

} // namespace game
