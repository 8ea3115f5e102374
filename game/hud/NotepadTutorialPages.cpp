/*
 * Runs three hint clips, of which only the one m_CurrentPage names is advanced and drawn. ShowPage
 * picks it, and Update takes it through delay, fade-in, visible time and fade-out with two timers
 * and a fader. EndVisibleTime starts no fade itself: it moves the visible timer close to its
 * limit, and a later Update does the rest. The owner learns of progress by polling TakeChanged.
 * The skip label sits on the current page's clip, so it is placed again when that page changes or
 * is loaded.
 */
#include "game/hud/NotepadTutorialPages.h"

#include <algorithm>

#include "anim/Clip.h"
#include "anim/ImageObject.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/hud/DrawingHelpers.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "gui/CursorManager.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{
namespace
{

constexpr char kChannel[] = "game";
constexpr char kSettingsPath[] = "properties/tutorial_messages.xml";
constexpr int32_t kSkipStringId = 254;
constexpr int32_t kHandCursor = 101;
constexpr uint32_t kSkipTextFlags = 0x1000;
// The game's tutorial mode once it was declined or has ended.
constexpr int32_t kTutorialOver = 1;

mw::core::CFixedString88 Hashed(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// A colour text of the settings; one whose alpha reads 0 (a missing key
// among them) keeps the colour as it was.
void ReadColor(const mw::core::CSettingsGroup& node, const char* key, mw::graphics::CColor& color)
{
    const mw::graphics::CColor read = mw::graphics::ParseColor(node.GetValue(mw::core::CFixedString88(key)));
    if (read.a != 0)
        color = read;
}

} // namespace

// The two timers stop once they reach their limits, which tells later updates which part of the
// cycle is over. With the defaults, 3000 ms of delay, 300 of fade-in, 3000 visible and 300 of
// fade-out take about 6600 ms; time past a limit isn't carried into the next part.
void CNotepadTutorialPages::CPage::Update(int32_t ms)
{
    if (!running)
        return;
    // Clamped because the clip and the fader take unsigned time, where -1 would become more than
    // four billion.
    const uint32_t elapsed = uint32_t(std::max(0, ms));
    // The time of the update that ends a fade belongs to the fade.
    const bool wasShown = fader.GetState() == CFader::Shown;
    clip.Update(elapsed);
    if (fader.IsFading())
        fader.Update(elapsed);
    // Done and hidden means the cycle is over, or the page was completed before it ever appeared.
    // Repeating clears both timers so that the delay starts afresh. The early return keeps this
    // update's time out of the new delay.
    if (fader.GetState() == CFader::Hidden && done)
    {
        if (repeat)
        {
            done = false;
            delayTimerMs = 0;
            visibleTimerMs = 0;
        }
        else
            running = false;
        return;
    }
    if (delayTimerMs < delayMs)
    {
        delayTimerMs += ms;
        if (delayTimerMs >= delayMs)
            fader.FadeIn(kFadeMs);
    }
    // The page stays for its visible time once it has faded in.
    else if (wasShown && visibleTimerMs < visibleMs)
    {
        visibleTimerMs += ms;
        if (visibleTimerMs >= visibleMs)
        {
            // Setting done along with the fade-out lets the check above tell the hidden state
            // after a showing from the one during the delay.
            fader.FadeOut(kFadeMs);
            done = true;
        }
    }
}

void CNotepadTutorialPages::CPage::EndVisibleTime()
{
    // One short of the limit on purpose: 2999 of 3000 still enters the visible branch of Update,
    // where a step of 16 ms gives 3015 and starts the fade-out. At 3000 the branch would be
    // skipped and the page would stay up.
    if (running && delayTimerMs >= delayMs)
        visibleTimerMs = visibleMs - 1;
}

CNotepadTutorialPages::CNotepadTutorialPages()
{
    // The position in this list becomes the page's kind, which ShowPage and Complete go by.
    const char* clips[kPageCount] = {"noterpad_tutorial04", "noterpad_tutorial01", "noterpad_tutorial03"};
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        CPage& page = m_Pages[size_t(i)];
        page.kind = i;
        page.clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        page.clip.Load(Hashed(clips[i]));
        page.clip.GetRect()->SetRelativePosition({0.0f, 0.0f});
        page.clip.GetRect()->SetPositionKnown();
        page.fader.Hide();
    }
    // The last page runs from the start and repeats until Complete(2), but its timers move only
    // while it is the current page.
    CPage& last = m_Pages[2];
    last.delayMs = 10000;
    last.visibleMs = 4000;
    last.repeat = true;
    last.running = true;
    // The text has to be set before ApplySettings, which measures it for the label's width.
    if (const char16_t* text = mw::core::CStringTable::GetInstance().GetString(kSkipStringId))
        m_SkipText = text;
    mw::core::CSettings settings;
    if (settings.LoadXml(kSettingsPath))
        ApplySettings(settings);
}

void CNotepadTutorialPages::ApplySettings(const mw::core::CSettingsGroup& document)
{
    const mw::core::CSettingsGroup& style = document.GetFirstChild();
    const std::string& font = style.GetValue(mw::core::CFixedString88("skip_font"));
    // An empty entry keeps the font as it is. A name that isn't found leaves it null, so the label
    // measures 0 by 0 and Render draws no text.
    if (!font.empty())
    {
        m_SkipFont = mw::core::CFontManager::GetInstance().FindFont(font.c_str());
        if (!m_SkipFont)
            mw::core::CLog::GetInstance().Print(kChannel, 2, "%s: no font \"%s\" for the skip label", kSettingsPath,
                                                font.c_str());
    }
    ReadColor(style, "skip_color_normal", m_ColorNormal);
    ReadColor(style, "skip_color_over", m_ColorOver);
    ReadColor(style, "skip_color_click", m_ColorClick);
    const float height = m_SkipFont ? float(m_SkipFont->GetLineHeight()) : 0.0f;
    m_SkipLabel.GetLogical().width = m_SkipFont ? float(m_SkipFont->GetTextWidth(m_SkipText)) : 0.0f;
    m_SkipLabel.GetLogical().height = height;
    m_SkipLabel.SetSizeKnown();
    m_SkipLabel.Recompute();
}

void CNotepadTutorialPages::Resize(int32_t width, int32_t height, float scale)
{
    m_Scale = scale;
    for (CPage& page : m_Pages)
        page.clip.SetScreen(width, height, scale);
    m_SkipLabel.SetScreen(width, height, scale);
}

void CNotepadTutorialPages::PlaceSkipLabel()
{
    CPage* page = Current();
    mw::misc::anim::CClip* clip = page ? page->clip.GetClip() : nullptr;
    if (!clip)
        return;
    for (const auto& object : clip->GetObjects())
    {
        if (!dynamic_cast<const mw::misc::anim::CImageObject*>(object.get()) ||
            object->GetName().CompareText(1, "skip_patch") != 0)
            continue;
        const mw::core::CPointF p = object->GetPosition();
        const float height = m_SkipFont ? float(m_SkipFont->GetLineHeight()) : 0.0f;
        // Moves the origin from the top left of the 1920x1080 design to its centre and raises the
        // label by one line of text. A patch at (960, 800) with a line height of 30 gives (0,
        // 230).
        m_SkipLabel.SetRelativePosition({p.x - 960.0f, p.y - 540.0f - height});
        m_SkipLabel.SetPositionKnown();
        m_SkipLabel.GetLogical().width = m_SkipFont ? float(m_SkipFont->GetTextWidth(m_SkipText)) : 0.0f;
        m_SkipLabel.GetLogical().height = height;
        m_SkipLabel.SetSizeKnown();
        m_SkipLabel.Recompute();
        return;
    }
}

// A done page keeps its flags, yet its kind can still become the current one. A kind out of range
// matches no page and leaves the current page alone.
void CNotepadTutorialPages::ShowPage(int32_t kind, bool run)
{
    for (CPage& page : m_Pages)
        if (page.kind == kind && !page.done)
        {
            page.running = run;
            page.fader.Hide();
        }
    if (kind < 0 || kind >= kPageCount)
        return;
    if (m_CurrentPage == kNoPage)
    {
        m_CurrentPage = kind;
        PlaceSkipLabel();
    }
    if (run)
    {
        m_CurrentPage = kind;
        PlaceSkipLabel();
    }
}

// A current page still in its delay is hidden, so with done set its next update just stops it and
// it never appears. One that is already up goes on to its fade-out instead.
void CNotepadTutorialPages::Complete(int32_t kind)
{
    for (CPage& page : m_Pages)
    {
        if (page.kind != kind)
            continue;
        page.done = true;
        // The repeating page is halted outright, without a fade-out.
        if (kind == 2)
        {
            page.repeat = false;
            page.running = false;
        }
        else if (m_CurrentPage == kind && page.running && page.delayTimerMs >= page.delayMs)
            page.visibleTimerMs = page.visibleMs - 1;
    }
    m_Changed = true;
}

void CNotepadTutorialPages::Update(int32_t ms)
{
    if (!m_Enabled)
        return;
    const CTutorial* tutorial = CEventDispatcher::GetInstance().GetTutorial();
    // The current page still gets this last step; later calls return at the top.
    if (tutorial && tutorial->GetMode() == kTutorialOver)
        m_Enabled = false;
    if (CPage* page = Current())
    {
        const bool before = page->done;
        page->Update(ms);
        if (page->done != before)
            m_Changed = true;
    }
}

bool CNotepadTutorialPages::TakeChanged()
{
    const bool changed = m_Changed;
    m_Changed = false;
    return changed;
}

void CNotepadTutorialPages::Render(mw::graphics::CRenderer& renderer)
{
    CPage* page = Current();
    if (!m_Enabled || !page || !page->running)
        return;
    renderer.PushColor();
    renderer.PushTransform();
    mw::graphics::CColor color = renderer.GetColor();
    // The fader's alpha replaces the one in the renderer's colour instead of multiplying it;
    // PopColor restores the old colour.
    color.a = int16_t(page->fader.GetAlpha());
    renderer.SetColor(color);
    page->clip.Render(renderer);
    if (m_SkipFont && m_Scale > 0.0f)
    {
        // The text is laid out in design units under this scale, so the label's drawn pixels are
        // divided by it first. At scale 0.5, a centre of 600 and a width of 200 give x = 1000,
        // which the transform brings back to 500.
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale));
        const CScreenPlacement& drawn = m_SkipLabel.GetDrawn();
        const float x = (drawn.centre.x - drawn.rectWidth * 0.5f) / m_Scale;
        const float y = (drawn.centre.y - drawn.rectHeight * 0.5f) / m_Scale;
        const mw::graphics::TextBox box{int32_t(x), int32_t(y), int32_t(m_SkipLabel.GetLogical().width),
                                        int32_t(m_SkipLabel.GetLogical().height)};
        const mw::graphics::CColor& text = m_SkipHovered ? m_ColorOver : m_ColorNormal;
        mw::graphics::DrawTextString(renderer, m_SkipFont, m_SkipText, box, kSkipTextFlags, &text);
    }
    renderer.PopTransform();
    renderer.PopColor();
}

bool CNotepadTutorialPages::OnClick(mw::core::CPointF point)
{
    if (!m_Enabled)
        return false;
    // Cleared first, so that a click elsewhere withdraws an earlier request.
    m_SkipDialogRequested = false;
    // The hover flag from the last OnMouseMove decides here, not the click's own point, so a move
    // has to come before the click.
    if (m_SkipHovered)
    {
        m_SkipDialogRequested = true;
        m_Changed = true;
        return true;
    }
    CPage* page = Current();
    if (!page || page->done)
        return false;
    mw::core::CPointF mapped = point;
    if (CGameWindow* window = CGameWindow::GetInstance())
        mapped = window->GetSceneViewManager().GetTopView().ScreenToScene(point.x, point.y);
    mw::misc::anim::CClip* clip = page->clip.GetClip();
    if (!clip || !HitTestClipPixels(*clip, mapped, 1.0f))
        return false;
    page->EndVisibleTime();
    return true;
}

bool CNotepadTutorialPages::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Enabled)
        return false;
    CPage* page = Current();
    if (!page || page->fader.GetState() != CFader::Shown)
        return false;
    if (m_SkipLabel.IsReady() && m_SkipLabel.GetDrawn().Contains(point.x, point.y))
    {
        m_SkipHovered = true;
        mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
        return true;
    }
    m_SkipHovered = false;
    return false;
}

void CNotepadTutorialPages::EndVisibleTime()
{
    if (!m_Enabled)
        return;
    if (CPage* page = Current())
        page->EndVisibleTime();
}

void CNotepadTutorialPages::Dismiss()
{
    if (!m_Enabled)
        return;
    if (CPage* page = Current())
    {
        page->EndVisibleTime();
        page->fader.Hide();
    }
}

// One int and nine flags at four bytes each make the 40 bytes. Timers and fades are not stored.
void CNotepadTutorialPages::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_CurrentPage);
    for (const CPage& page : m_Pages)
    {
        writer.WriteBool(page.running);
        writer.WriteBool(page.done);
        writer.WriteBool(page.repeat);
    }
}

bool CNotepadTutorialPages::LoadState(qe::CStateReader& reader)
{
    const int32_t current = reader.ReadInt();
    // The values are read into locals before any is applied, so damaged data leaves the pages as
    // they were. A current page of 3 is valid and means none.
    bool flags[kPageCount][3];
    for (auto& page : flags)
        for (bool& flag : page)
            flag = reader.ReadBool();
    if (reader.Failed() || current < 0 || current > kNoPage)
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "notepad tutorial pages: damaged saved state (page %d)",
                                            int(current));
        return false;
    }
    m_CurrentPage = current;
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        m_Pages[size_t(i)].running = flags[i][0];
        m_Pages[size_t(i)].done = flags[i][1];
        m_Pages[size_t(i)].repeat = flags[i][2];
    }
    if (m_CurrentPage < kNoPage)
        PlaceSkipLabel();
    return true;
}

bool CNotepadTutorialPages::IsPageDone(int32_t kind) const
{
    for (const CPage& page : m_Pages)
        if (page.kind == kind && !page.done)
            return false;
    return true;
}

} // namespace game
