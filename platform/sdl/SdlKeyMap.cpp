/*
 * Translates an SDL key symbol into the virtual key, side key, scan code and extended flag that
 * Windows key messages use. The keypad digits are looked up first, since their virtual key depends
 * on Num Lock, and a match there is final. Other keys get a row by physical position, after which
 * the character the key types may replace the virtual key but leaves the scan code as it was. Both
 * tables are constant and no state is kept, so calls do not depend on one another.
 */
#include "platform/sdl/SdlKeyMap.h"

#include "platform/win32/Input.h"

namespace mw::platform
{

namespace
{

// One physical key and the Windows codes it has on a US layout. The fields after scancode stand in
// the same order as those of WindowsKey, so a row can be copied across in one braced list.
struct KeyRow
{
    SDL_Scancode scancode;
    // For letter and digit rows this is only the starting value, as the layout step in
    // WindowsKeyFromSdl can replace it.
    int vk;
    // Set only for Ctrl, Shift and Alt, where vk is the same for both sides. The two Windows logo
    // keys have separate virtual keys already, so they hold 0 here. A nonzero value also keeps the
    // digit step from changing vk.
    int sideVk;
    // Not unique by itself: 0x1C is both Return and keypad Enter, and 0x45 both Pause and Num
    // Lock. Help has a virtual key but 0 here.
    int scanCode;
    // Separates keys that share a scan code: with 0x1D, false is the left Ctrl and true the right
    // one.
    bool extended;
};

// Keys by their position on a US keyboard.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0, 0x1E, false},
    {SDL_SCANCODE_B, 'B', 0, 0x30, false},
    {SDL_SCANCODE_C, 'C', 0, 0x2E, false},
    {SDL_SCANCODE_D, 'D', 0, 0x20, false},
    {SDL_SCANCODE_E, 'E', 0, 0x12, false},
    {SDL_SCANCODE_F, 'F', 0, 0x21, false},
    {SDL_SCANCODE_G, 'G', 0, 0x22, false},
    {SDL_SCANCODE_H, 'H', 0, 0x23, false},
    {SDL_SCANCODE_I, 'I', 0, 0x17, false},
    {SDL_SCANCODE_J, 'J', 0, 0x24, false},
    {SDL_SCANCODE_K, 'K', 0, 0x25, false},
    {SDL_SCANCODE_L, 'L', 0, 0x26, false},
    {SDL_SCANCODE_M, 'M', 0, 0x32, false},
    {SDL_SCANCODE_N, 'N', 0, 0x31, false},
    {SDL_SCANCODE_O, 'O', 0, 0x18, false},
    {SDL_SCANCODE_P, 'P', 0, 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0, 0x10, false},
    {SDL_SCANCODE_R, 'R', 0, 0x13, false},
    {SDL_SCANCODE_S, 'S', 0, 0x1F, false},
    {SDL_SCANCODE_T, 'T', 0, 0x14, false},
    {SDL_SCANCODE_U, 'U', 0, 0x16, false},
    {SDL_SCANCODE_V, 'V', 0, 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0, 0x11, false},
    {SDL_SCANCODE_X, 'X', 0, 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0, 0x15, false},
    {SDL_SCANCODE_Z, 'Z', 0, 0x2C, false},
    {SDL_SCANCODE_1, '1', 0, 0x02, false},
    {SDL_SCANCODE_2, '2', 0, 0x03, false},
    {SDL_SCANCODE_3, '3', 0, 0x04, false},
    {SDL_SCANCODE_4, '4', 0, 0x05, false},
    {SDL_SCANCODE_5, '5', 0, 0x06, false},
    {SDL_SCANCODE_6, '6', 0, 0x07, false},
    {SDL_SCANCODE_7, '7', 0, 0x08, false},
    {SDL_SCANCODE_8, '8', 0, 0x09, false},
    {SDL_SCANCODE_9, '9', 0, 0x0A, false},
    {SDL_SCANCODE_0, '0', 0, 0x0B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F2, 0, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F3, 0, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, 0, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F5, 0, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F6, 0, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, 0, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, 0, 0x42, false},
    {SDL_SCANCODE_F9, VK_F9, 0, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0, 0x44, false},
    {SDL_SCANCODE_F11, VK_F11, 0, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0, 0x58, false},
    {SDL_SCANCODE_F13, VK_F13, 0, 0x64, false},
    {SDL_SCANCODE_F14, VK_F13 + 1, 0, 0x65, false},
    {SDL_SCANCODE_F15, VK_F13 + 2, 0, 0x66, false},
    {SDL_SCANCODE_F16, VK_F13 + 3, 0, 0x67, false},
    {SDL_SCANCODE_F17, VK_F13 + 4, 0, 0x68, false},
    {SDL_SCANCODE_F18, VK_F13 + 5, 0, 0x69, false},
    {SDL_SCANCODE_F19, VK_F13 + 6, 0, 0x6A, false},
    {SDL_SCANCODE_F20, VK_F13 + 7, 0, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F13 + 8, 0, 0x6C, false},
    {SDL_SCANCODE_F22, VK_F13 + 9, 0, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F13 + 10, 0, 0x6E, false},
    {SDL_SCANCODE_F24, VK_F24, 0, 0x76, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0, 0x5D, true},
    {SDL_SCANCODE_HELP, VK_HELP, 0, 0, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0, 0x5C, true},
};

// The numeric keypad's digit keys: with Num Lock the digit, without it the
// key printed below the digit.
struct KeypadRow
{
    SDL_Scancode scancode;
    int digitVk;
    // Used when Num Lock is off. The same virtual keys appear in kKeys for the separate navigation
    // keys, there with the extended flag set.
    int navigationVk;
    int scanCode;
};

// No extended column is needed, because these keys are never extended. Keypad 7 without Num Lock
// gives VK_HOME with 0x47 and extended false, while the Home key gives VK_HOME with 0x47 and
// extended true.
constexpr KeypadRow kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52},  {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN, 0x50},    {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT, 0x4B},    {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT, 0x4D},   {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP, 0x48},      {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR, 0x49},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

} // namespace

// Keys in neither table keep the zero defaults, except that one typing a letter still gets that
// letter's virtual key, with scan code 0. A digit is taken from the layout only when a row gave a
// virtual key and the key is not a modifier.
WindowsKey WindowsKeyFromSdl(const SDL_Keysym& key)
{
    WindowsKey result;
    for (const KeypadRow& row : kKeypad)
    {
        if (row.scancode == key.scancode)
        {
            // The modifier state comes from the event itself, so the choice reflects Num Lock when
            // the key was pressed or released, not when this runs. Keypad 4 gives VK_NUMPAD4 with
            // it on and VK_LEFT with it off.
            result.vk = (key.mod & KMOD_NUM) ? row.digitVk : row.navigationVk;
            result.scanCode = row.scanCode;
            // Returning here keeps keypad keys out of the layout step below.
            return result;
        }
    }
    for (const KeyRow& row : kKeys)
    {
        if (row.scancode == key.scancode)
        {
            // Braced by position, so a new or moved field in WindowsKey must be matched here.
            result = {row.vk, row.sideVk, row.scanCode, row.extended};
            break;
        }
    }
    // Letters and digits follow the layout: the key that types "a" is VK 'A'
    // wherever it sits.
    if (key.sym >= 'a' && key.sym <= 'z')
        result.vk = static_cast<int>(key.sym - 'a' + 'A');
    else if (key.sym >= '0' && key.sym <= '9' && result.vk != 0 && result.sideVk == 0)
        result.vk = static_cast<int>(key.sym);
    // On a French layout the key at the US Q position types "a": the row gives 'Q' with 0x10, and
    // the result is 'A' with 0x10. The top-row 1 key there types "&", which is neither a letter
    // nor a digit, so '1' from the row stands.
    return result;
}

} // namespace mw::platform
