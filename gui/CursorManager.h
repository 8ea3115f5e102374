#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/FixedString.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "gui/WidgetTypes.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/UserTypes.h"

namespace mw::gui
{

// What the mouse pointer looks like: a table of cursors by id, each with a
// standard system cursor shape and an image of the game's own (a declared
// surface drawn centred on the pointer). The custom flag chooses which look
// is shown. Every mouse move resets the choice to the pointer (100) before
// the widgets see it, unless the hourglass (103) is chosen or the cursor is
// hidden, so the widget under the pointer sets its cursor in its move
// handler. Log channel "gui". Main thread only.
class CCursorManager
{
public:
    static constexpr int kMaxCursors = 32;
    static constexpr int32_t kPointer = 100;
    static constexpr int32_t kHand = 101;
    static constexpr int32_t kText = 102;
    static constexpr int32_t kHourglass = 103;

    // A standard system cursor: an IDC_* id, and a name (unused by the framework's cursors).
    struct SystemShape
    {
        LPCWSTR resourceId = IDC_ARROW;
        core::CFixedStringW<28> name;
    };

    struct CCursor
    {
        // -1 in an empty entry.
        int32_t id = -1;
        // The surface of the custom look.
        core::CFixedString88 imageName;
        // A surface drawn beside the system cursor; empty for none.
        core::CFixedString88 attachmentName;
        SystemShape shape;
        bool imagesLoaded = false;
        // Centred on the pointer by its transform.
        graphics::CSprite cursorSprite;
        graphics::CSprite attachmentSprite;
    };

    // A table of cursors as the game declares them.
    struct CursorTable
    {
        std::array<CCursor, kMaxCursors> entries;
        // Index of the last used entry, -1 when empty.
        int32_t lastEntry = -1;
    };

    // How the manager reaches the system; the defaults use the platform
    // layer's cursor calls, GetCursorPos and ScreenToClient on the GUI
    // manager's window, and count the application as active. The
    // application wires in its own.
    struct SystemHooks
    {
        std::function<bool()> isActive;
        std::function<void(const SystemShape& shape)> showShape;
        std::function<void(bool show)> showSystemCursor;
        // The pointer in client pixels; false when it cannot be read.
        std::function<bool(POINT& client)> getPointer;
    };

    // Built with the four framework cursors on first use; kept to the end of the process.
    static CCursorManager& GetInstance();
    // A manager of its own (tests); the program uses GetInstance.
    CCursorManager();

    // Appends the table's used entries (up to its last entry) after the
    // existing ones and makes their images. Entries beyond 32 in all are
    // refused with an error; false then (the others are kept).
    bool AddCursors(const CursorTable& table);
    // Makes the id current (images first when not yet made). An id
    // without entry leaves the last applied look on the screen.
    void SetCursor(int32_t id);
    int32_t GetCursor() const { return m_CurrentId; }
    void SetCustomCursor(bool custom) { m_Custom = custom; }
    bool IsCustomCursor() const { return m_Custom; }
    void SetCursorHidden(bool hidden) { m_Hidden = hidden; }
    bool IsCursorHidden() const { return m_Hidden; }
    // The pointer moved to a virtual-screen point, before the widgets hear of it.
    void OnMouseMove(CPoint point);
    CPoint GetMousePosition() const { return m_MousePosition; }
    // Applies the current choice to the system cursor and the drawn sprites.
    void Update();
    // The window's set-cursor message: the system is about to show its own
    // pointer over the window, so the current choice is applied again.
    void OnSetCursor();
    // The custom look at the pointer, or the attachment beside the system cursor.
    void Draw(graphics::CRenderer& renderer);

    void SetSystemHooks(SystemHooks hooks);
    const CCursor* FindEntry(int32_t id) const;
    int32_t GetLastEntry() const { return m_LastEntry; }
    const graphics::CSprite* GetDrawnCursor() const { return m_DrawnCursor; }
    const graphics::CSprite* GetDrawnAttachment() const { return m_DrawnAttachment; }

    // A client-pixel point into the virtual screen for the custom look:
    // false in a window while the point is outside the viewport; otherwise
    // the point clamped into the viewport, offset and divided by the scale
    // (integers, truncated).
    static bool ClientToVirtual(POINT client, const graphics::RectF& viewport, const graphics::Vector2& scale,
                                bool fullscreen, CPoint& point);

private:
    void MakeImages(CCursor& entry);
    void MakeAllImages();
    CCursor* FindEntryMutable(int32_t id);

    // True once every entry's images have been made.
    bool m_Loaded = false;
    std::array<CCursor, kMaxCursors> m_Entries;
    int32_t m_LastEntry = -1;
    int32_t m_CurrentId = kPointer;
    bool m_Hidden = false;
    // True: the drawn image; false: the system cursor.
    bool m_Custom = false;
    // Inside m_Entries; null until chosen.
    const graphics::CSprite* m_DrawnCursor = nullptr;
    const graphics::CSprite* m_DrawnAttachment = nullptr;
    // Virtual-screen units.
    CPoint m_MousePosition;
    SystemHooks m_System;
};

} // namespace mw::gui
