/*
 * Keeps the pointer's shape and show count in one CursorState and passes changes on to SDL.
 * LoadCursorW turns a system id into a cached handle; SetCursor and ShowCursor update the state
 * and then call Apply, which works out visibility from both the handle and the count. The state is
 * kept even where SDL has no video, so callers still get consistent results.
 */
#include "platform/win32/Cursor.h"

#include <map>

#include <SDL2/SDL.h>

#include "platform/sdl/SdlVideo.h"
#include "platform/win32/Handle.h"

// A system cursor: its IDC_* id and SDL's cursor (null where the display
// has none).
struct HICON__
{
    WORD id = 0;
    SDL_Cursor* sdl = nullptr;
};

namespace
{

struct SystemShape
{
    WORD id;
    SDL_SystemCursor shape;
};

// Two ids without a shape of their own here, 32516 and 32651, use the arrow. They still get
// separate handles, because the cache is keyed by id.
constexpr SystemShape kShapes[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},    {32513, SDL_SYSTEM_CURSOR_IBEAM},     {32514, SDL_SYSTEM_CURSOR_WAIT},
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, {32516, SDL_SYSTEM_CURSOR_ARROW},    {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
    {32643, SDL_SYSTEM_CURSOR_SIZENESW}, {32644, SDL_SYSTEM_CURSOR_SIZEWE},    {32645, SDL_SYSTEM_CURSOR_SIZENS},
    {32646, SDL_SYSTEM_CURSOR_SIZEALL},  {32648, SDL_SYSTEM_CURSOR_NO},        {32649, SDL_SYSTEM_CURSOR_HAND},
    {32650, SDL_SYSTEM_CURSOR_WAITARROW}, {32651, SDL_SYSTEM_CURSOR_ARROW},
};

struct CursorState
{
    // The shared system cursors, made on first load and kept.
    std::map<WORD, HICON__*> loaded;
    HCURSOR current = nullptr;
    // Tells "nothing set yet" from a null current, which is a valid choice that hides the pointer.
    bool currentSet = false;
    int showCount = 0;
};

CursorState& State()
{
    // Allocated once and not deleted, so it remains usable while static objects are being
    // destroyed at exit.
    static CursorState* s_State = new CursorState;
    return *s_State;
}

void Apply()
{
    if (!mw::platform::EnsureSdlVideo())
        return;
    CursorState& state = State();
    bool visible = state.showCount >= 0 && state.current != nullptr;
    // A handle without an SDL cursor leaves the previous SDL shape in place; visibility is still
    // applied.
    if (visible && state.current->sdl)
        SDL_SetCursor(state.current->sdl);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Before any SetCursor the pointer is the arrow.
void StartWithArrow()
{
    CursorState& state = State();
    if (state.currentSet)
        return;
    state.currentSet = true;
    state.current = LoadCursorW(nullptr, IDC_ARROW);
}

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance == nullptr && IS_INTRESOURCE(name))
    {
        WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        for (const SystemShape& shape : kShapes)
        {
            if (shape.id != id)
                continue;
            CursorState& state = State();
            auto found = state.loaded.find(id);
            if (found != state.loaded.end())
                return found->second;
            auto* cursor = new HICON__;
            cursor->id = id;
            if (mw::platform::EnsureSdlVideo())
                cursor->sdl = SDL_CreateSystemCursor(shape.shape);
            // Stored even when sdl is null, so later loads of this id return the same handle.
            state.loaded[id] = cursor;
            return cursor;
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    StartWithArrow();
    CursorState& state = State();
    HCURSOR previous = state.current;
    state.current = cursor;
    Apply();
    return previous;
}

HCURSOR GetCursor()
{
    StartWithArrow();
    return State().current;
}

int ShowCursor(BOOL show)
{
    StartWithArrow();
    CursorState& state = State();
    // Calls must balance: after two hides the count is -2, and it takes two shows to reach 0 and
    // be visible again.
    state.showCount += show ? 1 : -1;
    Apply();
    return state.showCount;
}

HICON LoadIconW(HINSTANCE, LPCWSTR)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

BOOL DestroyIcon(HICON)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
