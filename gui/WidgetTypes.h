#pragma once

#include <cstdint>

namespace mw::gui
{

// A point of a widget's space in whole units: how pointer input travels.
struct CPoint
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(CPoint, CPoint) = default;
};

// A width and a height in units.
struct CSizeF
{
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(CSizeF, CSizeF) = default;
};

// Room kept free inside a widget's edges, in units.
struct CInsets
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    friend bool operator==(const CInsets&, const CInsets&) = default;
};

// Widget flags.
enum WidgetFlag : uint32_t
{
    // Not drawn with its subtree; still updated and still given input.
    kFlagHidden = 0x1,
    // No input; its own Update is skipped (its children's is not).
    kFlagDisabled = 0x2,
    // Drawing of the subtree is clipped to (0, 0, width, height).
    kFlagClip = 0x4,
    // No input, size and insets read as zero, removed at the parent's next update.
    kFlagClosing = 0x8,
    // The position is drawn as it is instead of truncated to whole units.
    kFlagSubPixel = 0x10,
};

// Event bits: which events a widget's event mask asks for.
enum EventBit : uint32_t
{
    kEventChar = 0x1,
    kEventKeyDown = 0x2,
    kEventKeyUp = 0x4,
    kEventMouseMove = 0x8,
    kEventMouseDown = 0x20,
    kEventMouseUp = 0x40,
    kEventDoubleClick = 0x80,
    kEventWheel = 0x100,
    // Further pointer events that are passed down but that nothing produces.
    kEventPointer1 = 0x200,
    kEventPointer2 = 0x400,
    kEventPointer3 = 0x800,
    kEventPointer4 = 0x1000,
    kEventPointer5 = 0x2000,
    kEventPointer6 = 0x4000,
    kEventPointer7 = 0x8000,
};

// Delivery phases of pointer events.
enum Phase : int
{
    // Offered to the widgets under the point, highest layer first, until one takes it.
    kPhaseHitTest = 0,
    // Given to every widget whose event mask has the event's bit.
    kPhaseBroadcast = 1,
};

enum Modifier : uint32_t
{
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

enum MouseButton : int
{
    kButtonLeft = 0,
    kButtonRight = 1,
    kButtonMiddle = 2,
};

// How a widget follows its parent's resizing.
enum AnchorFlag : uint32_t
{
    kAnchorLeft = 0x1,
    kAnchorRight = 0x2,
    kAnchorTop = 0x4,
    kAnchorBottom = 0x8,
};

// Key codes of key events: special keys from 10000 up; digits and letters
// are their upper-case character codes; 0 for any other key.
enum KeyCode : uint32_t
{
    kKeyNone = 0,
    kKeyLeft = 10000,
    kKeyRight = 10001,
    kKeyUp = 10002,
    kKeyDown = 10003,
    kKeyHome = 10004,
    kKeyEnd = 10005,
    kKeyPageUp = 10006,
    kKeyPageDown = 10007,
    kKeyInsert = 10008,
    kKeyDelete = 10009,
    kKeySpace = 10010,
    kKeyBackspace = 10011,
    kKeyEnter = 10012,
    kKeyTab = 10013,
    kKeyEscape = 10014,
    // F1 to F12 are kKeyF1 + 0 to 11.
    kKeyF1 = 10015,
    kKeyF12 = 10026,
    // The slash and question-mark key.
    kKeySlash = 10027,
    kKeyMinus = 10029,
    // The equals and plus key.
    kKeyPlus = 10030,
};

} // namespace mw::gui
