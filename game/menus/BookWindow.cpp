/*
 * Shows a list of clips one at a time over a dimmed screen. The constructor applies the window
 * template, loads one clip per name and measures the two turn areas once; after that a press in an
 * area moves m_CurrentPage by one and Render draws the clip at that index. The index stays within
 * the pages, or at 0 for an empty book.
 */
#include "game/menus/BookWindow.h"

#include <algorithm>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "gui/WidgetSound.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
constexpr const char* kTurnSound = "notepad_scroll";
constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;
// The backdrop dims what lies under the book.
constexpr int16_t kBackdropAlpha = 120;

// The child's box in the window's space, turned so that its width and
// height are not negative; empty when the child is missing.
mw::graphics::RectF AreaOf(const mw::gui::CBaseWidget& window, const char* id)
{
    mw::graphics::RectF area;
    const mw::misc::CCountedRef<mw::gui::CWidget> child = window.FindChild(mw::core::CFixedString88(id), true);
    if (!child)
        return area;
    const mw::core::CPointF origin = child->GetAbsolutePosition(false);
    const mw::core::CPointF windowOrigin = window.GetAbsolutePosition(false);
    // Subtracting the window's origin makes the box independent of where the window stands: a
    // child at 1100 in a window at 100 gives 1000.
    area.X = origin.x - windowOrigin.x;
    area.Y = origin.y - windowOrigin.y;
    area.Width = child->GetWidth();
    area.Height = child->GetHeight();
    // X 500 with width -200 becomes X 300 with width 200. Left negative, the box could contain no
    // point, as none is both at least 500 and below 300.
    if (area.Width < 0.0f)
    {
        area.X += area.Width;
        area.Width = -area.Width;
    }
    if (area.Height < 0.0f)
    {
        area.Y += area.Height;
        area.Height = -area.Height;
    }
    return area;
}

bool Contains(const mw::graphics::RectF& area, mw::gui::CPoint point)
{
    // The right and bottom edges are excluded, so of two areas meeting at x = 960 only the right
    // one holds a press there. An area of zero size holds none.
    return point.x >= area.X && point.x < area.X + area.Width && point.y >= area.Y && point.y < area.Y + area.Height;
}

} // namespace

CBookWindow::CBookWindow(const std::vector<std::string>& pageClips)
{
    // Has to come before the areas are measured, since AreaOf looks for children that the template
    // provides.
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "book_window", kChannel);
    for (const std::string& name : pageClips)
    {
        auto clip = std::make_unique<mw::misc::anim::CClip>();
        clip->Load(mw::core::CFixedString88(std::string_view(name)), true);
        // The middle of the design screen, (960, 540).
        clip->SetPosition(mw::core::CPointF{kDesignWidth * 0.5f, kDesignHeight * 0.5f});
        m_Pages.push_back(std::move(clip));
    }
    if (m_Pages.empty())
        mw::core::CLog::GetInstance().Print(kChannel, 3, "The book window has no pages to show");
    m_LeftArea = AreaOf(*this, "left_area");
    m_RightArea = AreaOf(*this, "right_area");
}

CBookWindow::~CBookWindow() = default;

void CBookWindow::LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates)
{
    mw::gui::CWindow::LoadFromXml(element, templates);
    m_DrawArea = element.GetValue(mw::core::CFixedString88("draw_area")) == "true";
}

void CBookWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    // Closing raises a flag instead of destroying the window from within its own button's event.
    if (name == "pressed" && mw::gui::WidgetName(sender) == "close_button")
        AddFlags(mw::gui::kFlagClosing);
}

bool CBookWindow::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    // Checked ahead of the base call, so in other phases the window's widgets are not offered the
    // press either.
    if (phase != 0)
        return false;
    if (mw::gui::CWindow::OnMouseDown(point, button, modifiers, phase))
        return true;
    // Starts as the current page, so a press outside both areas or past either end changes
    // nothing. With three pages, a right press on index 2 keeps 2, plays no sound and is not
    // taken.
    int next = m_CurrentPage;
    if (Contains(m_LeftArea, point) && m_CurrentPage > 0)
        next = m_CurrentPage - 1;
    else if (Contains(m_RightArea, point) && m_CurrentPage + 1 < GetPageCount())
        next = m_CurrentPage + 1;
    if (next == m_CurrentPage)
        return false;
    m_CurrentPage = next;
    mw::gui::PlayWidgetSound(mw::core::CFixedString88(kTurnSound));
    return true;
}

void CBookWindow::Render(mw::graphics::CRenderer& renderer)
{
    const mw::core::CPointF screen[4] = {
        {0.0f, 0.0f}, {kDesignWidth, 0.0f}, {kDesignWidth, kDesignHeight}, {0.0f, kDesignHeight}};
    // Drawn first and over the full design screen, so it darkens what is behind the window but not
    // the book.
    renderer.FillQuad(screen, mw::graphics::CColor{0, 0, 0, kBackdropAlpha});
    mw::gui::CWindow::Render(renderer);
    if (m_DrawArea)
    {
        renderer.DrawRect(m_LeftArea, mw::graphics::kColorWhite);
        renderer.DrawRect(m_RightArea, mw::graphics::kColorWhite);
    }
    // Drawn last, the page covers the window and the outlines. The check guards the empty book,
    // where index 0 is not below a count of 0.
    if (m_CurrentPage < GetPageCount())
        m_Pages[static_cast<size_t>(m_CurrentPage)]->Render(renderer);
}

void CBookWindow::Update()
{
}

void CBookWindow::OnOpen()
{
    mw::gui::CWindow::OnOpen();
    // The turn areas survive this move without a new measurement because they are stored relative
    // to the window's origin.
    CenterWindowUnscaled(this);
    AlignWindowGroups(this);
}

} // namespace game
