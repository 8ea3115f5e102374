/*
 * Supplies the steps minigames share: turning settings text into numbers, names and documents,
 * mapping and testing scene points, and switching looks, cursor and hover state. The float readers
 * go through ReadFloatAt, which moves its position only past a number, so a caller can tell a 0
 * that was read from no number at all. Names that are too long and refused paths end in LogRefused
 * and an empty result. State is kept only by CMinigameSettings, which owns its document, and by
 * CHoverLatch.
 */
#include "game/minigames/MinigameKit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/DataPath.h"
#include "core/DecimalText.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "gui/CursorManager.h"
#include "qe/GroupObject.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

constexpr std::string_view kPropertiesFolder = "properties/";
constexpr std::string_view kMinigamesFolder = "properties/minigames/";
// Scene points farther out than this are no points of any scene (and would
// not convert to int).
constexpr float kSceneLimit = 16777216.0f;

// The range from '\t' to '\r' also takes in line feed, vertical tab and form feed. Unlike isspace,
// the test depends on no locale and accepts negative chars.
bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

size_t SkipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && IsAsciiSpace(text[at]))
        ++at;
    return at;
}

// Reads a float at `at` (after white space and an optional "+"), moving `at`
// past it; 0 and `at` unchanged when there is no number there.
float ReadFloatAt(std::string_view text, size_t& at)
{
    // Works on a copy of the position, so that the early returns leave the caller's `at` where it
    // was.
    size_t i = SkipSpace(text, at);
    // from_chars takes a "-" but no "+"; "+-" is no number.
    if (i < text.size() && text[i] == '+')
    {
        ++i;
        if (i < text.size() && text[i] == '-')
            return 0.0f;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (error == std::errc::invalid_argument)
        return 0.0f;
    // A number out of range, or "inf", still moves `at` although its value becomes 0, so the
    // numbers after it keep their places: "1e99 5" reads as 0 and then 5.
    at = size_t(end - text.data());
    if (error != std::errc() || !std::isfinite(value))
        return 0.0f;
    return value;
}

// The index just past the leading decimal integer (or where it would start).
size_t SkipInteger(std::string_view text, size_t at)
{
    // For "-12 7" the answer is 3, the index of the space after the number.
    at = SkipSpace(text, at);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at;
}

void LogRefused(const char* what, std::string_view text)
{
    // The precision lets a view without a terminating zero be printed, and keeps a very long text
    // to 200 bytes in the log.
    mw::core::CLog::GetInstance().Print("game", 3, "%s %.*s", what, int(std::min<size_t>(text.size(), 200)),
                                        text.data());
}

} // namespace

int32_t ReadInt(std::string_view text)
{
    return mw::core::ReadLeadingInt32(text);
}

float ReadFloat(std::string_view text)
{
    size_t at = 0;
    return ReadFloatAt(text, at);
}

mw::core::CPointF ReadFloatPair(std::string_view text)
{
    size_t at = 0;
    mw::core::CPointF point;
    point.x = ReadFloatAt(text, at);
    // "%f %f" stops at the first value that is no number.
    if (at == 0)
        return point;
    // Goes on where the first number ended; for "5" nothing is left and y stays 0.
    point.y = ReadFloatAt(text, at);
    return point;
}

int32_t ReadFloats(std::string_view text, float* out, int32_t count)
{
    size_t at = 0;
    int32_t read = 0;
    for (; read < count; ++read)
    {
        // A 0 is a valid value, so the end of the numbers is told by `at` standing still and not
        // by the value.
        const size_t before = at;
        const float value = ReadFloatAt(text, at);
        if (at == before)
            break;
        out[read] = value;
    }
    // With a count of 3, "1 x 3" gives 1, 0, 0 and the answer 1: the 3 behind the bad text is not
    // reached.
    for (int32_t i = read; i < count; ++i)
        out[i] = 0.0f;
    return read;
}

CPointI ReadIntPair(std::string_view text)
{
    CPointI point;
    const size_t first = SkipInteger(text, 0);
    const std::string_view head = text.substr(0, first);
    // Without a digit in the first part there is no first number, and the second must not be read:
    // "- 5" gives 0, 0 and not 0, 5.
    if (head.find_first_of("0123456789") == std::string_view::npos)
        return point;
    point.x = ReadInt(head);
    // ReadInt skips the space that separates the numbers, so "12 -7" splits into "12" and " -7"
    // and gives 12, -7.
    point.y = ReadInt(text.substr(first));
    return point;
}

bool ReadTrue(std::string_view text)
{
    return text == "true";
}

bool ReadName(std::string_view text, mw::core::CFixedString88& name)
{
    // Cleared before the length check, so that a refused text does not leave the former name
    // standing.
    name.Clear();
    if (text.size() >= name.Capacity())
    {
        LogRefused("minigame name too long:", text);
        return false;
    }
    name.AssignN(text.data(), text.size());
    return true;
}

mw::core::CFixedString88 NameOf(std::string_view text)
{
    mw::core::CFixedString88 name;
    ReadName(text, name);
    return name;
}

mw::core::CFixedString88 NameOf(const mw::core::CSettingsGroup& group, const char* key)
{
    return NameOf(ValueOf(group, key));
}

bool FormatId(mw::core::CFixedString88& id, const char* format, ...)
{
    char buffer[88];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // Cleared only after formatting, so the arguments may point into `id` itself, as when a suffix
    // is added to it.
    id.Clear();
    // vsnprintf answers the length the whole text would need, so 88 or more means that the buffer
    // holds a cut text.
    if (length < 0 || size_t(length) >= sizeof(buffer))
    {
        LogRefused("minigame id too long from format", format ? format : "");
        return false;
    }
    id.AssignN(buffer, size_t(length));
    return true;
}

int32_t TrailingNumber(std::string_view text, int digits)
{
    // Nine digits are the most that fit in any case: 999999999 is within the 32-bit range, while
    // ten digits could overflow.
    if (digits < 1 || digits > 9 || text.size() < size_t(digits))
        return -1;
    int32_t value = 0;
    for (char c : text.substr(text.size() - size_t(digits)))
    {
        if (c < '0' || c > '9')
            return -1;
        // For "bell_12" with two digits the value goes from 0 to 1 to 12.
        value = value * 10 + (c - '0');
    }
    return value;
}

mw::graphics::CColor ReadColor(std::string_view text)
{
    return mw::graphics::ParseColor(text);
}

std::string_view ValueOf(const mw::core::CSettingsGroup& group, const char* key)
{
    return group.GetValue(mw::core::CFixedString88(key));
}

// The document exists from the start and is only ever replaced, so Root and Element can use it
// without a null check, even before a load.
CMinigameSettings::CMinigameSettings() : m_Document(std::make_unique<mw::core::CSettings>()) {}

// Defined here because unique_ptr needs the complete CSettings to delete it, and the header only
// declares that class.
CMinigameSettings::~CMinigameSettings() = default;

// The bare folder and a path ending in a slash fail, since neither names a file. The view of the
// refused characters is given its length of 2 because the zero byte would otherwise end it.
bool CMinigameSettings::IsAllowedPath(std::string_view path)
{
    // Backslashes and zero bytes are refused outright: the resource file
    // system would read them differently from the check.
    return path.size() > kPropertiesFolder.size() && path.starts_with(kPropertiesFolder) && path.back() != '/' &&
           path.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos &&
           mw::core::IsDataRelativePath(path);
}

bool CMinigameSettings::LoadFile(std::string_view name)
{
    std::string path(kMinigamesFolder);
    path.append(name);
    // The joined path is what gets checked, so the name needs no check of its own. An empty name
    // leaves the bare folder, which is refused for its last slash.
    return LoadPath(path);
}

bool CMinigameSettings::LoadPath(std::string_view path)
{
    // Replaced before the path is checked, so a refused load drops the earlier document too.
    // Groups obtained from that document must not be used after this.
    m_Document = std::make_unique<mw::core::CSettings>();
    m_Loaded = false;
    if (!IsAllowedPath(path))
    {
        LogRefused("minigame settings path refused", path);
        return false;
    }
    // LoadXml takes a zero-terminated string, which a view does not promise.
    const std::string terminated(path);
    if (!m_Document->LoadXml(terminated.c_str()))
    {
        // Whatever a broken file added is dropped: the puzzle starts empty.
        m_Document = std::make_unique<mw::core::CSettings>();
        return false;
    }
    m_Loaded = true;
    return true;
}

const mw::core::CSettingsGroup& CMinigameSettings::Root() const
{
    return m_Document->GetFirstChild();
}

const mw::core::CSettingsGroup& CMinigameSettings::Element(const char* name) const
{
    return m_Document->GetChild(mw::core::CFixedString88(name), true);
}

bool ToScene(const qe::CSceneView* view, mw::core::CPointF screen, mw::core::CPointF& scene)
{
    if (!view || !view->GetScene())
        return false;
    const mw::core::CPointF point = view->ScreenToScene(screen.x, screen.y);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || std::fabs(point.x) > kSceneLimit ||
        std::fabs(point.y) > kSceneLimit)
        return false;
    // Written only once all checks have passed. Truncation goes toward zero, so -3.7 becomes -3
    // and not -4.
    scene = {std::trunc(point.x), std::trunc(point.y)};
    return true;
}

bool HitsObject(qe::CSceneObject* object, mw::core::CPointF scenePoint)
{
    // The limits are tested again because a point need not come from ToScene, and converting a
    // float that does not fit in an int is undefined.
    if (!object || !std::isfinite(scenePoint.x) || !std::isfinite(scenePoint.y) ||
        std::fabs(scenePoint.x) > kSceneLimit || std::fabs(scenePoint.y) > kSceneLimit)
        return false;
    return object->HitTest(int(scenePoint.x), int(scenePoint.y));
}

qe::CGroupObject* AsGroup(qe::CSceneObject* object)
{
    if (!object || object->GetKind() != qe::KindGroup)
        return nullptr;
    // The kind test above is what makes this unchecked cast valid.
    return static_cast<qe::CGroupObject*>(object);
}

qe::CSceneObject* FindChildOf(qe::CSceneObject* object, std::string_view id)
{
    qe::CGroupObject* group = AsGroup(object);
    if (!group || id.size() >= mw::core::CFixedString88().Capacity())
        return nullptr;
    return group->FindChild(mw::core::CFixedString88(id));
}

void SetShown(qe::CSceneObject* object, bool shown)
{
    if (!object)
        return;
    const uint16_t flags = object->GetStateFlags();
    // Only the hidden bit changes and the other state flags are kept: flags of 6 become 4 when
    // shown.
    object->SetStateFlags(shown ? uint16_t(flags & ~qe::StateHidden) : uint16_t(flags | qe::StateHidden));
}

bool ShowOnly(qe::CSceneObject* group, std::string_view childId)
{
    qe::CGroupObject* looks = AsGroup(group);
    if (!looks)
        return false;
    bool found = false;
    // The loop goes on after a match, because the children behind it must still be hidden. Of
    // several children with the same id only the first is shown.
    for (const auto& child : looks->GetChildren())
    {
        const mw::core::CFixedString& id = child->GetId();
        const bool match =
            !found && std::string_view(static_cast<const char*>(id.RawChars()), id.Length()) == childId;
        SetShown(child.get(), match);
        found = found || match;
    }
    return found;
}

float QuarterSine(float t, float T)
{
    // Tested before t, so a motion without duration counts as finished even at t = 0. Written as a
    // negation, the test also catches a T that is not a number.
    if (!(T > 0.0f) || t >= T)
        return 1.0f;
    if (!(t > 0.0f))
        return 0.0f;
    // Fast at first and slowing toward the end: with T = 1000, t = 500 gives sin(pi / 4), so about
    // 71% of the way is covered at half time.
    return std::sin(t / T * std::numbers::pi_v<float> * 0.5f);
}

bool CHoverLatch::Hover(int32_t part)
{
    // Compared with the old part before that is overwritten. The calls 2, 2, 3, -1, 3 answer true,
    // false, true, false, true: passing straight from one part to another counts as entering.
    const bool entered = part >= 0 && part != m_Part;
    m_Part = part < 0 ? -1 : part;
    return entered;
}

void SetMinigameCursor(bool clickable)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(clickable ? mw::gui::CCursorManager::kHand
                                                               : mw::gui::CCursorManager::kPointer);
}

void LogMinigamePart(const qe::CSceneView* view, const qe::CSceneObject* object)
{
    if (!object)
        return;
    const mw::core::CFixedString& id = object->GetId();
    LogMinigamePart(view, std::string_view(static_cast<const char*>(id.RawChars()), id.Length()),
                    object->GetPosition(), object->GetSize());
}

void LogMinigamePart(const qe::CSceneView* view, std::string_view id, mw::core::CPointF centre,
                     mw::core::CPointF size)
{
    if (!view || id.empty())
        return;
    // Both corners are mapped, so the logged size follows the view's scale. A centre of 100, 50
    // with a size of 40, 20 gives the scene corners 80, 40 and 120, 60.
    const mw::core::CPointF a = view->SceneToScreen(centre.x - size.x / 2, centre.y - size.y / 2);
    const mw::core::CPointF b = view->SceneToScreen(centre.x + size.x / 2, centre.y + size.y / 2);
    mw::core::CLog::GetInstance().Print("game", 1, "minigame part %.*s %d %d %d %d", int(id.size()), id.data(),
                                        int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y));
}

} // namespace game
