#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/CountedRef.h"
#include "gui/Widget.h"

namespace mw::graphics
{
class CSprite;
class CSurface;
} // namespace mw::graphics

namespace mw::gui
{
class CImageWidget;
} // namespace mw::gui

namespace game
{

// The logo splash at the game's start: up to five logo pictures
// ("branch/logo1.jpg" to "branch/logo5.jpg", a missing one skipped), one
// after the other over black. After a start delay each fades in over a
// second, stays two and fades out over one; a click skips to the next. It
// takes every mouse event while it runs, and draws nothing once finished.
// Logs "splash logo <path>" as each logo starts and "splash finished".
class CBranch : public mw::gui::CWidget
{
public:
    static constexpr int32_t kLogoMs = 4000;
    static constexpr int32_t kFadeMs = 1000;
    // The first logo starts once this much time has passed.
    static constexpr int32_t kStartDelayMs = 700;
    static constexpr int kMaxLogos = 5;

    CBranch();
    ~CBranch() override;

    // Appends the picture as a logo; false (nothing added) when it cannot
    // be read or a side is 2 pixels or less.
    bool AddLogo(std::string_view path);
    // Shows the first logo left, from alpha 0; logos too narrow are dropped.
    void StartNextLogo();
    bool IsFinished() const { return m_Finished; }

    // Takes the parent's size at (0, 0).
    void SetParent(mw::gui::CBaseWidget* parent) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update() override;
    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    // A press in the hit-tested phase skips to the next logo; every press is taken.
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    bool OnMouseDoubleClick(mw::gui::CPoint point, uint32_t modifiers, int phase) override;

    int GetLogoCount() const { return int(m_Logos.size()); }
    // The first logo's milliseconds left; -1 without logo.
    int32_t GetRemaining() const { return m_Logos.empty() ? -1 : m_Logos.front().remaining; }
    mw::gui::CImageWidget* GetImage() const { return m_Image.Get(); }

private:
    struct SLogo
    {
        int32_t remaining = kLogoMs;
        int32_t fade = kFadeMs;
        std::unique_ptr<mw::graphics::CSurface> surface;
        std::unique_ptr<mw::graphics::CSprite> sprite;
    };

    void Finish();

    std::vector<SLogo> m_Logos;
    mw::misc::CCountedRef<mw::gui::CImageWidget> m_Image;
    // Milliseconds of the start delay so far; -1 once it is over.
    int32_t m_StartDelay = 0;
    bool m_Finished = false;
};

} // namespace game
