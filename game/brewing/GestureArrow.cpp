/*
 * Shows an arrow and judges whether a drag follows it from start to finish. LoadSettings resolves
 * the arrow through two levels of settings and builds its clip and zones; BeginDrag, TrackDrag and
 * FinishDrag or CancelDrag then handle one attempt. Zones are measured in the unscaled, unturned
 * space of the clip's template, so screen points pass through ToLocal before they are compared. A
 * drag succeeds only if it stayed near the drawn shape and the zones report completion.
 */
#include "game/brewing/GestureArrow.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/SettingsGroup.h"
#include "game/hud/DrawingHelpers.h"

namespace game
{
namespace
{

using mw::core::CPointF;
using mw::core::CSettingsGroup;

// Degrees to radians as the arrows have always been turned (not exactly pi / 180).
constexpr float kRadiansPerDegree = 0.01746f;
// Rotations up to half a degree are not undone.
constexpr float kLeastRotation = 0.0087264f;
// The full turn of the tolerance ring.
constexpr float kRingTurn = 6.2856f;

bool Has(const CSettingsGroup& group, const char* key)
{
    return group.HasValue(mw::core::CFixedString88(key));
}

// The first of the groups (nulls skipped) that has the key.
const CSettingsGroup* FirstWith(std::initializer_list<const CSettingsGroup*> groups, const char* key)
{
    // The order of the list is the order of precedence, so callers put the most specific group
    // first.
    for (const CSettingsGroup* group : groups)
        if (group && Has(*group, key))
            return group;
    return nullptr;
}

// A whole number, or 0 and a warning for any other text.
int32_t ReadErrorPixels(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    int32_t value = 0;
    if (first != std::string_view::npos)
    {
        const std::string_view number = text.substr(first, last - first + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole trimmed text must be used up: " 12 " gives 12, while "12px", an empty text or
        // a number too large for the type gives 0, which makes IsNearArrow test the bare point
        // only.
        if (error == std::errc() && end == number.data() + number.size())
            return value;
    }
    mw::core::CLog::GetInstance().Print("game", 3, "gesture arrow error_pixels \"%.*s\" is no whole number",
                                        int(text.size()), text.data());
    return 0;
}

float ReadAngle(std::string_view text)
{
    float degrees = 0.0f;
    if (ReadFloats(text, &degrees, 1) != 1)
        mw::core::CLog::GetInstance().Print("game", 3, "gesture arrow angle \"%.*s\" is no number", int(text.size()),
                                            text.data());
    return degrees;
}

CGestureRect ReadRect(std::string_view text)
{
    float v[4];
    ReadFloats(text, v, 4);
    return {v[0], v[1], v[2], v[3]};
}

// The child of that element name whose key equals the text; null for none.
const CSettingsGroup* FindByValue(const CSettingsGroup& parent, const char* element, const char* key,
                                  std::string_view text)
{
    return parent.FindChildByValue(mw::core::CFixedString88(element), mw::core::CFixedString88(key), text);
}

std::string_view TextOf(const mw::core::CFixedString& text)
{
    return std::string_view(static_cast<const char*>(text.RawChars()), text.Length());
}

} // namespace

CGestureArrow::CGestureArrow(CProgressMinigamesManager* owner, qe::CScene* scene) : m_Owner(owner), m_Scene(scene)
{
    m_Clip.Hide();
}

CGestureArrow::~CGestureArrow() = default;

// The action's arrow_id picks an entry under the station's method, and that entry's own arrow_id
// picks the general arrow with the clip and the zones. If either lookup fails, a warning is logged
// and no clip or zones are set up.
void CGestureArrow::LoadSettings(const CSettingsGroup& action, const mw::core::CFixedString& uniqueId)
{
    m_Settings.LoadPath(kSettingsPath);
    const CSettingsGroup& methods = m_Settings.Element("minigame_arrows_settings");
    const CSettingsGroup* method = FindByValue(methods, "method", "id", TextOf(uniqueId));
    const std::string_view arrowId = ValueOf(action, "arrow_id");
    const CSettingsGroup* own = nullptr;
    if (method)
    {
        own = FindByValue(*method, "arrow", "id", arrowId);
        // An entry may be named by its own id or, failing that, by the general arrow it refers to.
        if (!own)
            own = FindByValue(*method, "arrow", "arrow_id", arrowId);
    }
    if (!own)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "gesture arrow \"%.*s\" of \"%.*s\" has no settings",
                                            int(arrowId.size()), arrowId.data(), int(uniqueId.Length()),
                                            static_cast<const char*>(uniqueId.RawChars()));
        return;
    }
    const CSettingsGroup& generals = m_Settings.Element("general_arrows_settings");
    const CSettingsGroup* general = FindByValue(generals, "arrow", "id", ValueOf(*own, "arrow_id"));
    if (!general)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "gesture arrow \"%.*s\" names no general arrow",
                                            int(arrowId.size()), arrowId.data());
        return;
    }
    ReadName(ValueOf(*general, "id"), m_GeneralId);

    m_Clip.CreateRect(CSelfScalingRenderObject::PlacementScene, m_Scene);
    m_HasClip = m_Clip.Load(HashedHudName(std::string(ValueOf(*general, "clip")).c_str()));
    m_Clip.SetScene(m_Scene);
    // The action overrides the arrow entry, which overrides the wider group. That group differs:
    // the method supplies a centre, the general arrow a tolerance, and an angle has none and falls
    // back to 0.
    const CSettingsGroup* centre = FirstWith({&action, own, method}, "center_pos");
    m_Clip.SetPosition(centre ? ReadFloatPair(ValueOf(*centre, "center_pos")) : CPointF{0.0f, 0.0f});
    const CSettingsGroup* angle = FirstWith({&action, own}, "angle");
    // An angle of 90 becomes 90 * 0.01746 = 1.5714 radians.
    m_Clip.SetRotation(angle ? ReadAngle(ValueOf(*angle, "angle")) * kRadiansPerDegree : 0.0f);
    const CSettingsGroup* error = FirstWith({&action, own, general}, "error_pixels");
    m_ErrorPixels = error ? ReadErrorPixels(ValueOf(*error, "error_pixels")) : kDefaultErrorPixels;
    // The arrow stays hidden until Show fades it in.
    m_Clip.Hide();

    const CGestureRect start = ReadRect(ValueOf(*general, "start_rect"));
    const CGestureRect finish = ReadRect(ValueOf(*general, "finish_rect"));
    std::vector<CGestureRect> zones;
    // Each child counts as a zone whatever its element name, and the zones keep the order of the
    // settings.
    for (const auto& child : general->GetChildren())
        zones.push_back(ReadRect(ValueOf(*child, "rect")));
    if (ReadTrue(ValueOf(*general, "bidirectional")))
        m_Zones = std::make_shared<CGestureZonesBidirectional>(start, finish, std::move(zones));
    else
        m_Zones = std::make_shared<CGestureZones>(start, finish, std::move(zones));
}

void CGestureArrow::Show() { m_Clip.GetFader().FadeIn(kShowMs); }

CGestureArrow::Frame CGestureArrow::GetFrame() const
{
    // GetClip can't be called on a const clip, hence the cast; the clip is only read here.
    const mw::misc::anim::CClip& clip = *const_cast<CSelfScalingClip&>(m_Clip).GetClip();
    Frame f{clip.GetPosition(), clip.GetSize().Width, clip.GetSize().Height, clip.GetTemplateRect().Width,
            clip.GetTemplateRect().Height, clip.GetRotation()};
    // The template's scale applies only when the drawn size differs in its whole parts.
    f.scaled = (int32_t(f.w) != int32_t(f.tw) || int32_t(f.h) != int32_t(f.th)) && f.w != 0.0f && f.h != 0.0f &&
               f.tw != 0.0f && f.th != 0.0f;
    f.turned = std::fabs(f.r) > kLeastRotation;
    return f;
}

// Turns a screen point into template coordinates with the origin at the top left corner. For a
// clip at (400, 300), drawn 200 by 100 from a 100 by 50 template and not turned, the point (450,
// 325) becomes (50, 25) from the centre, (150, 75) from the corner and (75, 37.5) in the template.
CPointF CGestureArrow::ToLocal(CPointF point) const
{
    const Frame f = GetFrame();
    CPointF d = point - f.position;
    // The position is the clip's centre, so the turn must be undone before the origin moves to the
    // corner.
    if (f.turned)
        d = mw::core::MakeRotationMatrix(-f.r).Transform(d);
    d = d + CPointF{f.w / 2.0f, f.h / 2.0f};
    return f.scaled ? CPointF{f.tw / f.w * d.x, f.th / f.h * d.y} : d;
}

// The exact reverse of ToLocal, with its steps in opposite order: (75, 37.5) in that example leads
// back to (450, 325). A change to one needs the same change in the other.
CPointF CGestureArrow::LocalToScreen(CPointF local) const
{
    const Frame f = GetFrame();
    CPointF d = f.scaled ? CPointF{f.w / f.tw * local.x, f.h / f.th * local.y} : local;
    d = d - CPointF{f.w / 2.0f, f.h / 2.0f};
    if (f.turned)
        d = mw::core::MakeRotationMatrix(f.r).Transform(d);
    return d + f.position;
}

bool CGestureArrow::IsInStartZone(CPointF point)
{
    return m_Zones && m_HasClip && m_Zones->IsInStart(ToLocal(point));
}

bool CGestureArrow::IsInFinishZone(CPointF point) const
{
    return m_Zones && m_HasClip && m_Zones->IsInFinish(ToLocal(point));
}

bool CGestureArrow::HitTest(CPointF point) const
{
    if (!m_HasClip)
        return false;
    mw::misc::anim::CClip& clip = *const_cast<CSelfScalingClip&>(m_Clip).GetClip();
    const float w = clip.GetSize().Width;
    const float h = clip.GetSize().Height;
    const mw::graphics::RectF& templ = clip.GetTemplateRect();
    if (w == 0.0f || h == 0.0f || templ.Width == 0.0f || templ.Height == 0.0f)
        return false;
    const CPointF local = ToLocal(point);
    // Written as a negated test so that a coordinate that is not a number is rejected too. The
    // right and bottom edges lie outside.
    if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < templ.Width && local.y < templ.Height))
        return false;
    if (std::fabs(w) <= 0.1f || std::fabs(h) <= 0.1f)
        return false;
    // ToLocal counts from the template's corner, while the clip test expects the template's own
    // offset to be included.
    return HitTestClipLocal(clip, local + CPointF{templ.X, templ.Y});
}

bool CGestureArrow::IsNearArrow(CPointF point) const
{
    if (HitTest(point))
        return true;
    // A radius of 0 or less tests only the point itself: the ring's step
    // would be endless or backwards.
    if (m_ErrorPixels <= 0)
        return false;
    const float radius = float(m_ErrorPixels) * m_Scale;
    // The number of samples grows with the tolerance, which keeps their spacing even. A tolerance
    // of 20 at scale 1.5 gives a radius of 30 and about 50 samples, some 3.8 screen pixels apart.
    const float step = kRingTurn / (float(m_ErrorPixels) * 2.5f);
    for (float angle = 0.0f; angle < kRingTurn; angle += step)
        if (HitTest(point + CPointF{radius * std::cos(angle), radius * std::sin(angle)}))
            return true;
    return false;
}

// Zone progress is left as it is; CancelDrag is what resets it.
void CGestureArrow::BeginDrag(CPointF point)
{
    m_Trail.Start(point);
    m_Dragging = true;
    m_OnPath = true;
}

bool CGestureArrow::TrackDrag(CPointF point)
{
    if (m_Zones)
    {
        const CPointF local = ToLocal(point);
        // Zones are tracked even after the drag has left the path, but that can't rescue it:
        // m_OnPath stays false until the next BeginDrag.
        m_Zones->Track(local);
        // The start and finish rectangles are exempt because they may reach beyond the drawn
        // shape. The shape test comes last, as it may sample a whole ring of points.
        if (m_OnPath && !m_Zones->IsInStartOrFinishRect(local) && !IsNearArrow(point))
            m_OnPath = false;
    }
    m_Trail.Move(point);
    return m_OnPath;
}

// On success the arrow fades out and the trail ends. On failure the trail, the dragging flag and
// the zone progress remain for CancelDrag to clear.
bool CGestureArrow::FinishDrag()
{
    if (m_OnPath && m_Zones && m_Zones->IsComplete())
    {
        m_Clip.GetFader().FadeOut(kFinishFadeMs);
        m_Trail.Finish();
        m_Dragging = false;
        return true;
    }
    m_OnPath = false;
    return false;
}

void CGestureArrow::CancelDrag()
{
    m_Trail.Cancel();
    m_Dragging = false;
    m_OnPath = false;
    // Zones already passed must not count towards the next attempt.
    if (m_Zones)
        m_Zones->Reset();
}

void CGestureArrow::Update(uint32_t elapsedMs)
{
    m_Clip.Update(elapsedMs);
    m_Trail.Update();
}

void CGestureArrow::Render(mw::graphics::CRenderer& renderer)
{
    if (m_HasClip)
        m_Clip.Render(renderer);
    // Drawn after the arrow so that the trail lies on top of it, and drawn even when there is no
    // clip.
    m_Trail.Render(renderer);
}

void CGestureArrow::Resize(int32_t width, int32_t height, float scale)
{
    // Kept as well as passed on, because IsNearArrow scales its tolerance to the screen with it.
    m_Scale = scale;
    m_Clip.SetScreen(width, height, scale);
    m_Trail.SetScale(scale);
}

CPointF CGestureArrow::GetStartOnScreen() const
{
    if (!m_Zones)
        return {};
    const CGestureRect& r = m_Zones->GetStart();
    // The centre of the start rectangle, placed by the clip's present position, size and turn: an
    // X of 10 and a width of 40 give a local x of 30. The result is outdated once the clip is
    // moved or resized.
    return LocalToScreen({r.X + r.Width / 2.0f, r.Y + r.Height / 2.0f});
}

CPointF CGestureArrow::GetFinishOnScreen() const
{
    if (!m_Zones)
        return {};
    const CGestureRect& r = m_Zones->GetFinish();
    return LocalToScreen({r.X + r.Width / 2.0f, r.Y + r.Height / 2.0f});
}

} // namespace game
