#pragma once

#include <cstdint>

#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::gui
{

// A frame image with a progress image over it, of which only the left
// fraction of the bar is shown: the progress image keeps the bar's full
// size and is cut, never stretched, by a child clipped to the fraction.
// Factory kind "progress_bar_widget".
class CProgressBarWidget : public CWidget
{
public:
    // The factory's bar: empty id, layer 0, mask 0.
    CProgressBarWidget();
    // Two empty images as children, the frame first; fraction 0.
    CProgressBarWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CProgressBarWidget() override;

    // The base, the frame to the whole bar, then UpdateProgress.
    void SetSize(float width, float height) override;
    // The surfaces of "frame" and "progress", then the common keys; a
    // width or height below 0.001 takes the progress surface's.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;

    // The progress image to (fraction x width, height), its picture still
    // spanning the whole bar.
    void UpdateProgress();
    // The shown fraction, kept within [0, 1]; then UpdateProgress.
    void SetProgress(float fraction);
    float GetProgress() const { return m_Progress; }
    CImageWidget* GetFrameWidget() const { return m_FrameWidget.Get(); }
    CImageWidget* GetProgressWidget() const { return m_ProgressWidget.Get(); }

private:
    // Sized to the whole bar; nine-patch.
    misc::CCountedRef<CImageWidget> m_FrameWidget;
    // Only the shown fraction wide and clipped to it (flag 0x4); nine-patch.
    misc::CCountedRef<CImageWidget> m_ProgressWidget;
    // Fraction of the width shown, 0 to 1.
    float m_Progress = 0.0f;
};

} // namespace mw::gui
