// The HUD's two floating windows read their settings file.

#include <cmath>
#include <cstdio>
#include <string>

#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "game/shell/AttributeReaders.h"

namespace game
{
namespace
{
// Design units from the design centre beyond which no screen reaches.
constexpr float kFarthest = 100000.0f;
} // namespace

// When the file does not load or has no root element, both windows stay as they were built. A
// missing element skips only its own window.
void CHud::LoadFloatWindows()
{
    mw::core::CSettings settings;
    if (!settings.LoadXml("properties/float_windows.xml") || !settings.FirstChild())
        return;
    const mw::core::CSettingsGroup& root = *settings.FirstChild();
    // Both tables follow FloatWindowIndex: entry 0 is the notes window, entry 1 the morphs window.
    static constexpr const char* kElements[2] = {"FlowWindowNotes", "FlowWindowMorphs"};
    static constexpr const char* kTemplates[2] = {"window_note", "window_morph"};
    for (size_t i = 0; i < 2; ++i)
    {
        const mw::core::CSettingsGroup* node = root.FindChild(HashedHudName(kElements[i]));
        if (!node)
        {
            mw::core::CLog::GetInstance().Print("game", 3, "properties/float_windows.xml has no %s", kElements[i]);
            continue;
        }
        const std::string& direction = node->GetValue(HashedHudName("direction"));
        // A missing or unknown direction falls through to Right.
        const int32_t way = direction == "up"     ? CFloatWindow::Up
                            : direction == "down" ? CFloatWindow::Down
                            : direction == "left" ? CFloatWindow::Left
                                                  : CFloatWindow::Right;
        // Numbers the text lacks stay 0; a place far off any screen is not taken.
        mw::core::CPointF pos{0.0f, 0.0f};
        // Reading stops at the first thing that is no number: "120" gives (120, 0).
        std::sscanf(node->GetValue(HashedHudName("pos")).c_str(), "%f %f", &pos.x, &pos.y);
        // Written as a negated <= so that a NaN, which %f accepts as text, fails the test too; a
        // plain > would let it through.
        if (!(std::fabs(pos.x) <= kFarthest && std::fabs(pos.y) <= kFarthest))
        {
            mw::core::CLog::GetInstance().Print("game", 3, "properties/float_windows.xml: pos of %s is off the screen",
                                                kElements[i]);
            pos = {0.0f, 0.0f};
        }
        const char* key = m_BonusChapter ? "max_items_ce" : "max_items";
        int32_t maximum = 0;
        // A missing or empty value quietly means 0; only text that does not read as a number is
        // logged.
        if (node->HasValue(HashedHudName(key)) && !node->GetValue(HashedHudName(key)).empty() &&
            !ReadIntAttribute(*node, key, maximum))
        {
            mw::core::CLog::GetInstance().Print("game", 3, "properties/float_windows.xml: %s of %s is not a number",
                                                key, kElements[i]);
            maximum = 0;
        }
        m_FloatWindows[i].Load(kTemplates[i], maximum, pos, way);
        // Gives the freshly loaded window the last known screen size, so it need not wait for the
        // next Resize.
        m_FloatWindows[i].Resize(m_ScreenWidth, m_ScreenHeight, m_ScreenScale);
    }
}

} // namespace game
