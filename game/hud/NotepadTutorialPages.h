#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "graphics/Color.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CFont;
class CRenderer;
} // namespace mw::graphics

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The notepad's own little tutorial: three hint clips shown over the open
// notepad, each waiting, fading in, staying and fading out (and starting
// over when told to repeat) until the notepad completes it. Each hint has a
// "skip" label that asks to end the whole game tutorial. Points are screen
// pixels; times are milliseconds.
class CNotepadTutorialPages
{
public:
    static constexpr int32_t kPageCount = 3;
    // The current page when none is.
    static constexpr int32_t kNoPage = 3;
    static constexpr int32_t kFadeMs = 300;
    // What the notepad's budget counts for the pages. They write kWrittenSize:
    // the budget of saved games stays as it always was, so the notepad keeps
    // the 12 bytes more free within its own part.
    static constexpr int32_t kSaveSize = 28;
    static constexpr int32_t kWrittenSize = 40;

    // One hint and its cycle.
    class CPage
    {
    public:
        // Only while running: waits, fades in, stays, fades out, and starts
        // over when repeat is set.
        void Update(int32_t ms);
        // Once the delay has passed, the showing ends at the next update.
        void EndVisibleTime();

        CSelfScalingClip clip;
        // Finished showing (set when it starts fading out) or completed.
        bool done = false;
        bool repeat = false;
        bool running = false;
        int32_t delayMs = 3000;
        int32_t delayTimerMs = 0;
        int32_t visibleMs = 3000;
        int32_t visibleTimerMs = 0;
        // 0, 1 or 2: how the notepad names the page.
        int32_t kind = 0;
        CFader fader;
    };

    // Loads the clips, hides them, and reads the skip label's text (string
    // 254) and "properties/tutorial_messages.xml".
    CNotepadTutorialPages();
    // The skip label's font and colours from a settings document's first element.
    void ApplySettings(const mw::core::CSettingsGroup& document);

    void Resize(int32_t width, int32_t height, float scale);
    // Every page of the kind not done gets running = run; the page becomes
    // the current one when there is none, or when run is set.
    void ShowPage(int32_t kind, bool run);
    // The player did what the page asks: it is done for good.
    void Complete(int32_t kind);
    // Also switches the pages off for good once the game's tutorial ended.
    void Update(int32_t ms);
    // Whether the current page's done flag changed (or the skip label was
    // clicked) since the last call.
    bool TakeChanged();
    void Render(mw::graphics::CRenderer& renderer);
    // True when taken: the skip label (see IsSkipDialogRequested) or the
    // visible hint, whose showing then ends.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    // The current page's showing ends at the next update; Dismiss also hides it at once.
    void EndVisibleTime();
    void Dismiss();

    int32_t GetSaveSize() const { return kSaveSize; }
    // kWrittenSize bytes: the current page, then each page's running, done, repeat.
    void SaveState(qe::CStateWriter& writer) const;
    // False for bytes cut short or a current page outside 0 to 3.
    bool LoadState(qe::CStateReader& reader);

    // The last taken click was on the skip label.
    bool IsSkipDialogRequested() const { return m_SkipDialogRequested; }
    // Off for good (the bonus chapter, the tutorial declined); not saved.
    void Disable() { m_Enabled = false; }
    bool IsEnabled() const { return m_Enabled; }
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    const CPage& GetPage(int32_t index) const { return m_Pages[size_t(index)]; }
    // Every page of the kind is done (true for a kind no page has).
    bool IsPageDone(int32_t kind) const;
    bool IsSkipHovered() const { return m_SkipHovered; }
    const CSelfScalingGUIRect& GetSkipLabel() const { return m_SkipLabel; }

private:
    // The skip label onto the "skip_patch" image of the current page's clip.
    void PlaceSkipLabel();
    CPage* Current() { return m_CurrentPage < kNoPage ? &m_Pages[size_t(m_CurrentPage)] : nullptr; }

    std::array<CPage, kPageCount> m_Pages;
    int32_t m_CurrentPage = kNoPage;
    const mw::graphics::CFont* m_SkipFont = nullptr;
    std::u16string m_SkipText;
    CSelfScalingGUIRect m_SkipLabel;
    bool m_SkipHovered = false;
    mw::graphics::CColor m_ColorNormal = mw::graphics::kColorWhite;
    mw::graphics::CColor m_ColorOver = mw::graphics::kColorWhite;
    // Read with the others; nothing draws in it.
    mw::graphics::CColor m_ColorClick = mw::graphics::kColorWhite;
    float m_Scale = 1.0f;
    bool m_SkipDialogRequested = false;
    bool m_Enabled = true;
    bool m_Changed = false;
};

} // namespace game
