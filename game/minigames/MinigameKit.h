#pragma once

// What the puzzles share: readers of settings values and block arguments
// that never throw, a settings document kept inside "properties/", scene
// points and hit tests, shown and hidden looks, easing, the hover sound latch,
// the cursor and the log line the real-window tests aim by. A puzzle never
// parses text by hand.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::core
{
class CSettings;
class CSettingsGroup;
} // namespace mw::core

namespace qe
{
class CGroupObject;
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

// --- Values of settings files and block arguments -------------------------

// Up to `count` numbers apart by white space ("%f %f %f %f"): reading stops
// at the first text that is no number, and the values not read are 0. The
// answer is how many were read.
int32_t ReadFloats(std::string_view text, float* out, int32_t count);

// Two whole numbers of a text (ReadIntPair).
struct CPointI
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(CPointI a, CPointI b) { return a.x == b.x && a.y == b.y; }
};

// The leading decimal integer (white space, an optional sign, digits);
// 0 when there is none. Saturates at the 32-bit range.
int32_t ReadInt(std::string_view text);
// The leading decimal number ("1", "-2.5", ".5", "3e2"); 0 when there is
// none, when it is out of the float range, and for "inf" and "nan".
float ReadFloat(std::string_view text);
// Two numbers apart by white space ("%f %f"); a missing one stays 0.
mw::core::CPointF ReadFloatPair(std::string_view text);
// Two whole numbers apart by white space ("%i %i", decimal); a missing one stays 0.
CPointI ReadIntPair(std::string_view text);
// True only for the exact text "true".
bool ReadTrue(std::string_view text);
// Copies a name of at most 87 characters. A longer one leaves `name` empty,
// is logged ("game", level 3) and answers false.
bool ReadName(std::string_view text, mw::core::CFixedString88& name);
// The same as a value: the name, or the empty name when it is too long.
mw::core::CFixedString88 NameOf(std::string_view text);
// Formats an id ("%s%02i" and the like) into `id`. When the result would not
// fit in 87 characters `id` is left empty, the failure is logged and the
// answer is false.
bool FormatId(mw::core::CFixedString88& id, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The last `digits` characters as a number ("bell_03" -> 3); -1 when the
// text is shorter, they are not all decimal digits, or digits is not 1..9.
int32_t TrailingNumber(std::string_view text, int digits = 2);
// A colour as the framework reads colour attributes ("#a r g b", or the
// bits 0xAARRGGBB as a decimal number).
mw::graphics::CColor ReadColor(std::string_view text);

// A settings value of the group, or the empty text. Keys are element
// attribute names.
std::string_view ValueOf(const mw::core::CSettingsGroup& group, const char* key);
// The value of the key as a name (NameOf).
mw::core::CFixedString88 NameOf(const mw::core::CSettingsGroup& group, const char* key);

// --- A minigame's settings file ---------------------------------------------

// The document of one settings file. Paths stay inside the "properties/"
// tree: an absolute path, a ".." part, a backslash or a path outside
// "properties/" is refused and logged ("game", level 3: "minigame settings
// path refused <path>"). A refused, missing or broken file leaves an empty
// document whose lookups all answer the empty group, so a puzzle set up from
// it starts with no pieces. Each load replaces what an earlier one read.
class CMinigameSettings
{
public:
    CMinigameSettings();
    ~CMinigameSettings();
    CMinigameSettings(const CMinigameSettings&) = delete;
    CMinigameSettings& operator=(const CMinigameSettings&) = delete;

    // "properties/minigames/" + name (the block's "settings" value).
    bool LoadFile(std::string_view name);
    // A whole path below "properties/" (the block's "properties" value).
    bool LoadPath(std::string_view path);

    // Whether the path would be loaded; exposed for the tests.
    static bool IsAllowedPath(std::string_view path);

    // The document's first element, or the empty group.
    const mw::core::CSettingsGroup& Root() const;
    // The first element of that name anywhere in the document (depth first,
    // document order), or the empty group.
    const mw::core::CSettingsGroup& Element(const char* name) const;
    bool IsLoaded() const { return m_Loaded; }

private:
    std::unique_ptr<mw::core::CSettings> m_Document;
    bool m_Loaded = false;
};

// --- Scene points and objects -----------------------------------------------

// Maps a virtual-screen point into the view's scene, both coordinates
// truncated toward zero. False, leaving `scene` alone, without a view, with a
// view that shows no scene, or for a point that is not finite or lies beyond
// any scene (more than 2^24 units out).
bool ToScene(const qe::CSceneView* view, mw::core::CPointF screen, mw::core::CPointF& scene);
// The object's own hit test at the (truncated) scene point: the object's own
// hidden flag does not count, and a group tests only the children whose state
// flags are all clear. False for a null object.
bool HitsObject(qe::CSceneObject* object, mw::core::CPointF scenePoint);

// The object as a group, or null when it is none (or null).
qe::CGroupObject* AsGroup(qe::CSceneObject* object);
// The child of that id in a group object; null when the object is no group
// or has no such child.
qe::CSceneObject* FindChildOf(qe::CSceneObject* object, std::string_view id);
// Clears (shown) or sets (hidden) the state flag 2; a null object is left.
void SetShown(qe::CSceneObject* object, bool shown);
// Shows the group's child of that id and hides all the others; false (and
// everything hidden) when the group has no such child or is no group.
bool ShowOnly(qe::CSceneObject* group, std::string_view childId);

// --- Motion, sound and pointer ----------------------------------------------

// sin(t / T x pi / 2): 0 at t <= 0, 1 at t >= T (and for T <= 0).
float QuarterSine(float t, float T);

// Plays a hover sound once when the pointer comes onto a part, and again
// only after it has left that part.
class CHoverLatch
{
public:
    // The part now under the pointer (-1 for none); true when the sound
    // should play now.
    bool Hover(int32_t part);
    void Reset() { m_Part = -1; }
    int32_t GetPart() const { return m_Part; }

private:
    // -1 while the pointer is on no part.
    int32_t m_Part = -1;
};

// The hand (101) over a clickable part, else the pointer (100).
void SetMinigameCursor(bool clickable);

// Logs "minigame part <id> <x> <y> <w> <h>" ("game", level 1): the object's
// box in screen units under the view, the way the scene objects are logged,
// so that the real-window tests can aim at the part. Nothing for a null
// object or view, or an object without id.
void LogMinigamePart(const qe::CSceneView* view, const qe::CSceneObject* object);
// The same line for a part the minigame draws itself: its id and its box in
// scene units (centre and size). Nothing without a view or an id.
void LogMinigamePart(const qe::CSceneView* view, std::string_view id, mw::core::CPointF centre,
                     mw::core::CPointF size);

} // namespace game
