/*
 * Keeps a table of mouse cursors and shows the chosen one either as a Win32 cursor shape or as a
 * sprite drawn into the frame. SetCursor and OnMouseMove record an id; Update looks it up, sets
 * the system cursor through replaceable hooks and leaves pointers to the entry's sprites, which
 * Draw renders later. A new choice therefore shows only after the next Update, and Draw has
 * nothing to render before the first one. Those pointers lead into the fixed entry array, whose
 * elements never move.
 */
#include "gui/CursorManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Surface.h"
#include "graphics/TextureManager.h"
#include "gui/GUIManager.h"
#include "platform/win32/Input.h"
#include "platform/win32/Window.h"

namespace mw::gui
{
namespace
{

// Leaves the attachment name empty and the images unmade; AddCursors makes them once the entry is
// in the manager's own array.
CCursorManager::CCursor MakeEntry(int32_t id, const char* image, LPCWSTR shape)
{
    CCursorManager::CCursor entry;
    entry.id = id;
    entry.imageName.Assign(image);
    entry.imageName.UpdateHash();
    entry.shape.resourceId = shape;
    return entry;
}

CCursorManager::SystemHooks DefaultHooks()
{
    CCursorManager::SystemHooks hooks;
    hooks.isActive = [] { return true; };
    hooks.showShape = [](const CCursorManager::SystemShape& shape) {
        ::SetCursor(LoadCursorW(nullptr, shape.resourceId));
        // ShowCursor changes a display counter and returns the new value; the pointer is visible
        // from 0 up. A counter of -3 takes three calls.
        while (ShowCursor(TRUE) < 0)
        {
        }
    };
    // The shape hook raises the counter at least once per call, even when the pointer is visible
    // already, so hiding has to count down until the result is negative: from 2 that takes three
    // calls.
    hooks.showSystemCursor = [](bool show) {
        if (show)
            while (ShowCursor(TRUE) < 0)
            {
            }
        else
            while (ShowCursor(FALSE) >= 0)
            {
            }
    };
    hooks.getPointer = [](POINT& client) {
        const CGUIManager* gui = GetGUIManager();
        // The order matters: ScreenToClient converts the point in place, so GetCursorPos must have
        // filled it with screen coordinates first.
        return GetCursorPos(&client) && gui && gui->GetWindow() && ScreenToClient(gui->GetWindow(), &client);
    };
    return hooks;
}

} // namespace

CCursorManager& CCursorManager::GetInstance()
{
    // Never deleted, so no destructor runs at process exit and calls made during static
    // destruction still find the object.
    static CCursorManager* s_Instance = new CCursorManager();
    return *s_Instance;
}

CCursorManager::CCursorManager() : m_System(DefaultHooks())
{
    CursorTable table;
    table.entries[0] = MakeEntry(kPointer, "gui_cursors_pointer", IDC_ARROW);
    table.entries[1] = MakeEntry(kHand, "gui_cursors_hand", IDC_HAND);
    table.entries[2] = MakeEntry(kText, "gui_cursors_text", IDC_IBEAM);
    table.entries[3] = MakeEntry(kHourglass, "gui_cursors_hourglass", IDC_WAIT);
    table.lastEntry = 3;
    AddCursors(table);
}

void CCursorManager::SetSystemHooks(SystemHooks hooks)
{
    // A caller may fill in just some of the hooks. Calling an empty std::function throws, so each
    // gap gets its default.
    const SystemHooks defaults = DefaultHooks();
    m_System = std::move(hooks);
    if (!m_System.isActive)
        m_System.isActive = defaults.isActive;
    if (!m_System.showShape)
        m_System.showShape = defaults.showShape;
    if (!m_System.showSystemCursor)
        m_System.showSystemCursor = defaults.showSystemCursor;
    if (!m_System.getPointer)
        m_System.getPointer = defaults.getPointer;
}

bool CCursorManager::AddCursors(const CursorTable& table)
{
    bool all = true;
    for (int32_t i = 0; i <= table.lastEntry && i < kMaxCursors; ++i)
    {
        // The loop goes on when the table is full, so that each refused cursor is logged. With 4
        // entries present, a table of 30 adds 28 and refuses 2.
        if (m_LastEntry + 1 >= kMaxCursors)
        {
            core::CLog::GetInstance().Print("gui", 3, "Cursor table is full (%d entries): cursor %d is not added",
                                            kMaxCursors, table.entries[size_t(i)].id);
            all = false;
            continue;
        }
        CCursor& entry = m_Entries[size_t(++m_LastEntry)];
        entry = table.entries[size_t(i)];
        // The copied entry may bring a set flag along; clearing it makes MakeImages build the
        // sprites for this entry.
        entry.imagesLoaded = false;
    }
    MakeAllImages();
    return all;
}

void CCursorManager::MakeImages(CCursor& entry)
{
    if (entry.imagesLoaded)
        return;
    auto& textures = graphics::CTextureManager::GetInstance();
    entry.cursorSprite = graphics::CSprite();
    if (graphics::CSurface* surface = textures.GetSurface(entry.imageName))
    {
        entry.cursorSprite.SetSurface(surface);
        const graphics::RectF& rect = entry.cursorSprite.GetRect();
        // Shifts the image by half its size so that its middle lies on the pointer: a 32 by 32
        // image moves by -16, -16.
        entry.cursorSprite.SetTransform(core::MakeTranslationMatrix(-rect.Width / 2, -rect.Height / 2));
    }
    entry.attachmentSprite = graphics::CSprite(textures.GetSurface(entry.attachmentName));
    // Set even when a surface was null, so a missing image leaves an empty sprite and is not
    // looked up again.
    entry.imagesLoaded = true;
}

void CCursorManager::MakeAllImages()
{
    for (int32_t i = 0; i <= m_LastEntry; ++i)
        MakeImages(m_Entries[size_t(i)]);
    m_Loaded = true;
}

const CCursorManager::CCursor* CCursorManager::FindEntry(int32_t id) const
{
    // The first match wins: a later entry with an id already in the table is never found.
    for (int32_t i = 0; i <= m_LastEntry; ++i)
        if (m_Entries[size_t(i)].id == id)
            return &m_Entries[size_t(i)];
    return nullptr;
}

CCursorManager::CCursor* CCursorManager::FindEntryMutable(int32_t id)
{
    return const_cast<CCursor*>(FindEntry(id));
}

void CCursorManager::SetCursor(int32_t id)
{
    if (!m_Loaded)
        MakeAllImages();
    m_CurrentId = id;
}

void CCursorManager::OnMouseMove(CPoint point)
{
    if (!m_Hidden && m_CurrentId != kHourglass)
        m_CurrentId = kPointer;
    m_MousePosition = point;
}

void CCursorManager::Update()
{
    CCursor* entry = FindEntryMutable(m_CurrentId);
    if (!entry)
        return;
    if (m_Custom)
    {
        // While the application is inactive, the system pointer and the drawn sprite stay as they
        // were.
        if (m_System.isActive())
        {
            m_System.showSystemCursor(false);
            m_DrawnCursor = &entry->cursorSprite;
        }
        return;
    }
    if (m_Hidden)
        m_System.showSystemCursor(false);
    else
        m_System.showShape(entry->shape);
    m_DrawnAttachment = &entry->attachmentSprite;
}

void CCursorManager::OnSetCursor()
{
    Update();
}

bool CCursorManager::ClientToVirtual(POINT client, const graphics::RectF& viewport, const graphics::Vector2& scale,
                                     bool fullscreen, CPoint& point)
{
    const int32_t left = int32_t(viewport.X);
    const int32_t top = int32_t(viewport.Y);
    const int32_t right = int32_t(viewport.X + viewport.Width);
    const int32_t bottom = int32_t(viewport.Y + viewport.Height);
    const bool inside = client.x >= left && client.x < right && client.y >= top && client.y < bottom;
    if (!fullscreen && !inside)
        return false;
    if (scale.X <= 0.0f || scale.Y <= 0.0f)
        return false;
    // Only fullscreen gets here with an outside point. Right and bottom are exclusive, hence the
    // -1; the max keeps the upper limit from falling below the lower one in an empty viewport,
    // which std::clamp does not allow.
    const int32_t x = std::clamp<int32_t>(client.x, left, std::max(left, right - 1));
    const int32_t y = std::clamp<int32_t>(client.y, top, std::max(top, bottom - 1));
    // With left 100, right 900 and scale 1.25, client x 350 gives 250 / 1.25 = 200, and x 950 is
    // clamped to 899 and gives 639.
    point.x = int32_t(float(x - left) / scale.X);
    point.y = int32_t(float(y - top) / scale.Y);
    return true;
}

void CCursorManager::Draw(graphics::CRenderer& renderer)
{
    if (m_Custom)
    {
        if (!m_DrawnCursor || m_Hidden || !m_DrawnCursor->GetSurface())
            return;
        // The position is read anew for each draw instead of taken from m_MousePosition, so the
        // image does not wait for a move message.
        POINT client{};
        CPoint at;
        if (!m_System.getPointer(client) ||
            !ClientToVirtual(client, renderer.GetViewportRect(), renderer.GetAspectK(), renderer.IsFullscreen(), at))
            return;
        const graphics::CSurface* surface = m_DrawnCursor->GetSurface();
        m_DrawnCursor->RenderAt(renderer, graphics::RectF{float(at.x), float(at.y), float(surface->GetWidth()),
                                                          float(surface->GetHeight())});
        return;
    }
    if (!m_DrawnAttachment || !m_DrawnAttachment->GetSurface())
        return;
    const graphics::CSurface* surface = m_DrawnAttachment->GetSurface();
    // The last OnMouseMove point is in virtual-screen units already; the offset of 9 puts the
    // attachment to the lower right of it.
    m_DrawnAttachment->RenderAt(renderer, graphics::RectF{float(m_MousePosition.x + 9), float(m_MousePosition.y + 9),
                                                          float(surface->GetWidth()), float(surface->GetHeight())});
}

} // namespace mw::gui
