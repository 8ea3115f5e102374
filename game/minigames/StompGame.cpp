/*
 * Lets the player turn four rings whose channels carry colours from ring 0 outward, and completes
 * once the clips of all four colours show. A click takes a ring and darkens it and those outside
 * it, moves turn it, and the next click releases it; MatchRings then compares channel ends with
 * channel starts and schedules each channel's clip. Update runs these schedules, and a colour
 * starting in the last ring goes through Arrive, which restarts the clock that leads to CheckWin.
 * Angles are in radians.
 */
#include "game/minigames/StompGame.h"

#include <algorithm>
#include <cmath>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/Rotation.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"

namespace game
{
namespace
{

const mw::core::CFixedString88 kDisappear("minigames_stump_disappear");
const mw::core::CFixedString88 kRotation("minigames_stump_rotation_ring");
const mw::core::CFixedString88 kRelease("minigames_stump_release");
const mw::core::CFixedString88 kAppear("minigames_stump_appear");
// Indexed like the first ring's segments: the colour of segment 2 there shows the clip named by
// clip_red.
const char* const kColourArguments[CStompGame::kColours] = {"clip_green", "clip_blue", "clip_red", "clip_gold"};

// ((alpha x 256 + red) x 256 + green) x 256 + blue, each component's low byte.
uint32_t Packed(const mw::graphics::CColor& c)
{
    return (uint32_t(uint8_t(c.a)) << 24) | (uint32_t(uint8_t(c.r)) << 16) | (uint32_t(uint8_t(c.g)) << 8) |
           uint32_t(uint8_t(c.b));
}

// Absent means all four components are zero, as ResetSegments writes them; opaque black still
// counts as a colour.
bool IsPresent(const mw::graphics::CColor& c) { return Packed(c) != 0; }

void Report(const char* name, const char* what)
{
    mw::core::CLog::GetInstance().Print("game", 3, "stump rings %s: %s", name, what);
}

void Place(qe::CSceneObject* object, mw::core::CPointF at, float angle)
{
    if (!object)
        return;
    object->SetAngle(angle);
    object->SetPosition(at.x, at.y);
}

} // namespace

CStompGame::CStompGame() = default;

CStompGame::~CStompGame() = default;

qe::CSceneObject* CStompGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

qe::CClipObject* CStompGame::GetArgumentClip(const char* argument) const
{
    mw::core::CFixedString88 id;
    qe::CScene* scene = GetScene();
    if (!scene || !ReadName(GetBlockValue(argument), id) || id.Length() == 0)
        return nullptr;
    return scene->GetClipObject(id);
}

// The file's order is taken as innermost first, since MatchRings feeds ring q from ring q - 1.
// Scene objects without a name stay null.
void CStompGame::LoadSettings()
{
    const char* name = GetName().c_str();
    qe::CScene* scene = GetScene();
    for (int32_t c = 0; c < kColours; ++c)
    {
        m_ColourClips[size_t(c)] = GetArgumentClip(kColourArguments[c]);
        if (!m_ColourClips[size_t(c)])
            Report(name, "a colour's clip is missing; that colour cannot be shown");
    }
    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("setting_id"));
    const auto& rings = settings.Element("Rings").GetChildren();
    if (rings.size() != size_t(kRings))
        Report(name, "the file does not hold four rings; the rings it lacks are never hit and the others are left out");
    for (size_t r = 0; r < rings.size() && r < size_t(kRings); ++r)
    {
        const mw::core::CSettingsGroup& entry = *rings[r];
        SRing& ring = m_Rings[r];
        ring.Centre = ReadFloatPair(ValueOf(entry, "center"));
        ring.StartRadius = ReadInt(ValueOf(entry, "startRadius"));
        ring.EndRadius = ReadInt(ValueOf(entry, "endRadius"));
        ring.InitAngle = ring.Angle = ReadFloat(ValueOf(entry, "initAngle"));
        const CPointI offset = ReadIntPair(ValueOf(entry, "scale_offset"));
        ring.ScaleOffsetX = offset.x;
        ring.ScaleOffsetY = offset.y;
        const mw::core::CFixedString88 image = NameOf(entry, "objId"), patch = NameOf(entry, "patchId");
        ring.Image = scene && image.Length() > 0 ? scene->GetImageObject(image) : nullptr;
        ring.Patch = scene && patch.Length() > 0 ? scene->GetClipObject(patch) : nullptr;
        if (ring.Image)
            ring.Image->SetAngle(ring.Angle);
        if (ring.Patch)
            ring.Patch->SetAngle(ring.Angle);
        for (const auto& child : entry.GetChildren())
        {
            // The first ring's segments pick the colour clips by their place.
            if (r == 0 && ring.Segments.size() >= size_t(kColours))
            {
                Report(name, "the first ring holds more than four sources; the others are left out");
                break;
            }
            SSegment segment;
            const std::string_view colour = ValueOf(*child, "color");
            // A source without a colour is opaque white and counts as present; on the outer rings
            // ResetSegments clears the value.
            segment.Colour = colour.empty() ? mw::graphics::CColor{255, 255, 255, 255} : ReadColor(colour);
            segment.StartAngle = ReadFloat(ValueOf(*child, "startAngle"));
            segment.EndAngle = ReadFloat(ValueOf(*child, "endAngle"));
            const mw::core::CFixedString88 start = NameOf(*child, "startObj"), lit = NameOf(*child, "staticObj");
            segment.Start = scene && start.Length() > 0 ? scene->GetVideoObject(start) : nullptr;
            if (segment.Start)
            {
                // The clip's scene position is taken as its place at ring angle 0 and kept in
                // polar form. With the centre at (900, 500) and the clip at (1200, 900), dx = 300
                // and dy = 400 give radius 500 and base angle 0.927. The radius drops its
                // fraction.
                const mw::core::CPointF at = segment.Start->GetPosition();
                const float dx = at.x - ring.Centre.x, dy = at.y - ring.Centre.y;
                segment.BaseAngle = std::atan2(dy, dx);
                segment.Radius = int32_t(std::sqrt(dx * dx + dy * dy));
            }
            segment.Static = scene && lit.Length() > 0 ? scene->GetVideoObject(lit) : nullptr;
            if (segment.Static)
                SetShown(segment.Static, false);
            if (segment.Start && segment.Static)
            {
                // In the case above a ring angle of 0.5 puts the clip at 1.427, still 500 from the
                // centre. Both clips share the spot, so Static appears exactly where Start has
                // played.
                const float a = ring.Angle + segment.BaseAngle;
                const mw::core::CPointF at{ring.Centre.x + float(segment.Radius) * std::cos(a),
                                           ring.Centre.y + float(segment.Radius) * std::sin(a)};
                Place(segment.Static, at, ring.Angle);
                Place(segment.Start, at, ring.Angle);
            }
            const mw::core::CFixedString88 fade = NameOf(*child, "fadeClip");
            if (fade.Length() > 0)
            {
                // Owned by the segment, unlike the scene's clips. It does not follow the ring
                // itself: Render turns it with a transform.
                segment.Fade = std::make_unique<mw::misc::anim::CClip>();
                segment.Fade->Load(fade, true);
                segment.Fade->SetPosition({970.0f, 480.0f});
            }
            ring.Segments.push_back(std::move(segment));
        }
    }
    if (CGameWindow::GetInstance() && m_View)
        m_Origin = m_View->SceneToScreen(0.0f, 0.0f);
    // Must come before LogParts, which logs nothing while the flag is down.
    m_Loaded = true;
    LogParts();
}

// Both radii are exclusive: with 100 and 200, a point at exactly 100 misses. Where rings overlap,
// the lowest index wins.
int32_t CStompGame::HitTestRing(mw::core::CPointF scene) const
{
    for (int32_t r = 0; r < kRings; ++r)
    {
        const SRing& ring = m_Rings[size_t(r)];
        const float dx = scene.x - ring.Centre.x, dy = scene.y - ring.Centre.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (float(ring.StartRadius) < distance && distance < float(ring.EndRadius))
            return r;
    }
    return -1;
}

float CStompGame::GetCursorAngle(mw::core::CPointF point) const
{
    // With nothing held m_Held is -1, which must not index the array, so ring 0 is used.
    const SRing& ring = m_Rings[size_t(std::max(m_Held, 0))];
    mw::core::CPointF c = m_View ? m_View->SceneToScreen(ring.Centre.x, ring.Centre.y) : ring.Centre;
    c = {std::trunc(c.x), std::trunc(c.y)};
    return std::atan2(point.y - c.y, point.x - c.x);
}

// Skip sets m_Solved before its show time runs, so no ring can be taken out of the shown
// arrangement meanwhile.
bool CStompGame::TakesInput() const
{
    return m_View && m_Loaded && !m_Solved && AreConditionsMet() && CGameWindow::GetInstance() &&
           m_View->GetScene();
}

// While a ring is held, a click anywhere releases it, even over another ring. The click is taken
// whether or not it hit one.
bool CStompGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    const int32_t ring = HitTestRing(scene);
    if (m_Held < 0 && ring >= 0)
        TakeRing(ring, point);
    else
        ReleaseRing();
    return true;
}

bool CStompGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!TakesInput() || !ToScene(m_View, point, scene))
        return false;
    if (m_Held >= 0)
    {
        // Subtracting the grab angle keeps the ring from jumping to the pointer: taken at pointer
        // angle 2.0 with the ring at 0.5 it is 1.5, and a move to 2.3 turns the ring to 0.8.
        m_Rotation = GetCursorAngle(point) - m_GrabAngle;
        RotateHeldRing();
        mw::gui::CCursorManager::GetInstance().SetCursor(CGameCursor::kCursorHandFist);
        return true;
    }
    const bool over = HitTestRing(scene) >= 0;
    SetMinigameCursor(over);
    return over;
}

// Darkens this ring and those outside it, whose colours came through it. Dropping the lit flags
// also halts their timers in Update, but the stored colours stay until the fade clock runs out or
// the ring is released.
void CStompGame::TakeRing(int32_t r, mw::core::CPointF point)
{
    m_FadeMs = 0;
    bool disappeared = false;
    for (int32_t q = r; q < kRings; ++q)
        for (SSegment& segment : m_Rings[size_t(q)].Segments)
        {
            if (!segment.Lit)
                continue;
            if (segment.Fade)
            {
                segment.Fade->Stop();
                segment.Fade->Play();
            }
            disappeared = true;
            if (segment.Start && segment.Static)
            {
                SetShown(segment.Start, false);
                SetShown(segment.Static, false);
            }
            segment.Lit = false;
        }
    // Has to precede the next line: GetCursorAngle measures round the held ring's centre and would
    // otherwise use ring 0's.
    m_Held = r;
    m_GrabAngle = WrapPositive(GetCursorAngle(point) - m_Rings[size_t(r)].Angle);
    m_SoundAngle = m_Rings[size_t(r)].Angle;
    // Whichever ring is taken, each colour has to pass it to reach the last one, so all the clips
    // go dark.
    for (qe::CClipObject* clip : m_ColourClips)
        SetShown(clip, false);
    m_WinMs = -1;
    if (disappeared)
        PlaySound(kDisappear);
}

void CStompGame::RotateHeldRing()
{
    if (m_Held < 0)
        return;
    m_Rotation = WrapPositive(m_Rotation);
    // The reference moves only when the sound plays: from 1.0, a turn to 1.15 is silent, and one
    // to 1.25 sounds and becomes the new reference.
    if (std::fabs(m_SoundAngle - m_Rotation) > 0.2f)
    {
        m_SoundAngle = m_Rotation;
        PlaySound(kRotation);
    }
    SetRingAngle(m_Held, m_Rotation);
}

// Places each channel afresh from its base angle, so rounding errors do not add up over many
// turns.
void CStompGame::SetRingAngle(int32_t r, float angle)
{
    SRing& ring = m_Rings[size_t(r)];
    ring.Angle = angle;
    if (ring.Image)
        ring.Image->SetAngle(angle);
    if (ring.Patch)
        ring.Patch->SetAngle(angle);
    for (SSegment& segment : ring.Segments)
    {
        const float a = segment.BaseAngle + angle;
        const mw::core::CPointF at{ring.Centre.x + float(segment.Radius) * std::cos(a),
                                   ring.Centre.y + float(segment.Radius) * std::sin(a)};
        Place(segment.Static, at, angle);
        Place(segment.Start, at, angle);
    }
}

void CStompGame::ReleaseRing()
{
    // Released before the fade ran out: the clearing Update would have done at its end is done
    // now.
    if (m_FadeMs >= 0)
    {
        m_FadeMs = -1;
        ResetSegments(m_Held);
    }
    // Needs m_Held still set; the rings inside it did not move and keep their colours.
    MatchRings(m_Held);
    m_Held = -1;
    PlaySound(kRelease);
    mw::core::CLog::GetInstance().Print("game", 1, "stump rings %.3f %.3f %.3f %.3f", double(m_Rings[0].Angle),
                                        double(m_Rings[1].Angle), double(m_Rings[2].Angle), double(m_Rings[3].Angle));
}

// Turns and releases in one step without TakeRing, so no fade plays and MatchRings does the
// clearing.
void CStompGame::TurnRingTo(int32_t ring, float angle)
{
    if (ring < 0 || ring >= kRings)
        return;
    m_Held = ring;
    m_FadeMs = -1;
    m_Rotation = angle;
    RotateHeldRing();
    ReleaseRing();
}

// An index out of range, including -1 for nothing held, clears nothing.
void CStompGame::ResetSegments(int32_t r)
{
    if (r < 0 || r >= kRings)
        return;
    for (int32_t q = r; q < kRings; ++q)
        for (SSegment& segment : m_Rings[size_t(q)].Segments)
        {
            // The first ring's colours are its own: nothing brings them back.
            if (q > 0)
                segment.Colour = {0, 0, 0, 0};
            segment.Lit = false;
            segment.DelayTimer = segment.AnimTimer = -1;
        }
}

// Moves a channel from waiting to running. DelayTimer at -2 keeps Update from starting it twice;
// AnimTimer counts from 0 to the DurationMs that MatchRings set beforehand.
void CStompGame::StartSegment(SSegment& segment)
{
    SetShown(segment.Start, true);
    if (segment.Start)
    {
        segment.Start->Stop();
        segment.Start->Play();
    }
    segment.AnimTimer = 0;
    segment.DelayTimer = -2;
    segment.DelayMs = 0;
}

// Recolours ring r and those outside it in rising order, because each ring reads the colours,
// waits and durations just settled for the ring inside it.
void CStompGame::MatchRings(int32_t r)
{
    if (r < 0 || r >= kRings)
        return;
    ResetSegments(r);
    bool appeared = false;
    // Ring 0 holds the sources and has no ring inside it to match against.
    for (int32_t q = std::max(r, 1); q < kRings; ++q)
    {
        SRing& ring = m_Rings[size_t(q)];
        const SRing& inner = m_Rings[size_t(q - 1)];
        for (SSegment& j : ring.Segments)
        {
            j.Lit = false;
            for (const SSegment& k : inner.Segments)
            {
                // The inner channel's turned end minus the outer one's turned start. End 1.0,
                // inner angle 0.5, ring angle 1.2 and start 0.3 give 0, so they meet. Wrapping
                // lets a raw difference of 6.25 count as about -0.03.
                const float d = WrapSigned(k.EndAngle + inner.Angle - ring.Angle - j.StartAngle);
                if (std::fabs(d) >= kTolerance)
                    continue;
                // The search goes on after a match, so the last inner channel within the tolerance
                // decides the colour.
                j.Colour = k.Colour;
                if (j.Start && IsPresent(j.Colour))
                {
                    j.Start->SetColor(j.Colour);
                    if (j.Static)
                        j.Static->SetColor(j.Colour);
                    if (j.Fade)
                        j.Fade->SetColor(j.Colour);
                    j.Start->Stop();
                    j.Start->Play();
                    // The colour runs on once the channel before has run:
                    // what is left of its wait and of its own animation.
                    const int32_t waitLeft = k.DelayTimer >= 0 ? std::max(k.DelayMs - k.DelayTimer, 0) : 0;
                    // An inner channel just scheduled with a wait of 500 and a clip of 800 gives
                    // 1300; one that is 200 into its 800 gives 600; a finished one (-2) gives 0,
                    // and this channel starts at once.
                    const int32_t runLeft = k.AnimTimer == -2 ? 0 : k.DurationMs - std::max(k.AnimTimer, 0);
                    j.DelayMs = std::max(waitLeft + runLeft, 0);
                    j.DurationMs = int32_t(j.Start->GetDuration());
                    j.DelayTimer = 0;
                    j.AnimTimer = -1;
                    if (j.DelayMs == 0)
                    {
                        StartSegment(j);
                        appeared |= m_View != nullptr;
                        if (q == kRings - 1)
                            Arrive(j);
                    }
                }
                // Set even when the inner channel has no colour: the flag says that the channels
                // meet, not that a colour flows.
                j.Lit = true;
            }
        }
    }
    if (appeared)
        PlaySound(kAppear);
}

int32_t CStompGame::FindSourceSegmentByColor(const mw::graphics::CColor& colour) const
{
    const std::vector<SSegment>& sources = m_Rings[0].Segments;
    for (size_t i = 0; i < sources.size() && i < size_t(kColours); ++i)
        if (Packed(sources[i].Colour) == Packed(colour))
            return int32_t(i);
    return -1;
}

// Called when a last-ring channel starts, not when its clip ends. Each known colour sets the win
// clock back to 0, so the wait counts from the latest arrival.
void CStompGame::Arrive(const SSegment& target)
{
    if (!IsPresent(target.Colour))
        return;
    const int32_t source = FindSourceSegmentByColor(target.Colour);
    if (source < 0)
        return;
    if (qe::CClipObject* clip = m_ColourClips[size_t(source)])
    {
        clip->Play();
        SetShown(clip, true);
    }
    m_WinMs = 0;
}

bool CStompGame::IsColourShown(int32_t colour) const
{
    const qe::CClipObject* clip = colour >= 0 && colour < kColours ? m_ColourClips[size_t(colour)] : nullptr;
    return clip && !clip->HasStateFlag(qe::StateHidden);
}

// The clips' visibility is the record of which colours have arrived. If one is hidden or missing,
// the clock stays idle until the next Arrive.
void CStompGame::CheckWin()
{
    m_WinMs = -1;
    for (int32_t c = 0; c < kColours; ++c)
        if (!IsColourShown(c))
            return;
    for (qe::CClipObject* clip : m_ColourClips)
        SetShown(clip, false);
    Complete();
}

void CStompGame::Update(int32_t ms)
{
    StartMusic(m_View != nullptr);
    const int32_t step = std::max(ms, 0);
    for (int32_t q = 0; q < kRings; ++q)
        for (SSegment& segment : m_Rings[size_t(q)].Segments)
        {
            if (!segment.Lit)
                continue;
            // The run is handled before the wait, so a channel started below begins counting in
            // the next frame. The frame that reaches the duration also ends the run: 800 ms in
            // frames of 16 ends on the 50th.
            if (segment.AnimTimer >= 0)
            {
                if (segment.AnimTimer < segment.DurationMs)
                    segment.AnimTimer += step;
                if (segment.AnimTimer >= segment.DurationMs)
                {
                    segment.DelayTimer = -1;
                    // Tells MatchRings that nothing is left to run, so a ring matched later need
                    // not wait for this channel.
                    segment.AnimTimer = -2;
                    segment.DurationMs = 0;
                    SetShown(segment.Static, true);
                }
            }
            if (segment.DelayTimer >= 0)
            {
                if (segment.DelayTimer < segment.DelayMs)
                    segment.DelayTimer += step;
                if (segment.DelayTimer >= segment.DelayMs)
                {
                    StartSegment(segment);
                    if (q == kRings - 1)
                        Arrive(segment);
                }
            }
        }
    // ReleaseRing stops this clock, so m_Held still names a ring when it runs out. Unlike the
    // channel timers, this clock and the two below act one frame after reaching their limit.
    if (m_FadeMs >= 0)
    {
        if (m_FadeMs < kFadeMs)
            m_FadeMs += step;
        else
        {
            m_FadeMs = -1;
            ResetSegments(m_Held);
        }
    }
    for (SRing& ring : m_Rings)
        for (SSegment& segment : ring.Segments)
            if (segment.Fade)
                segment.Fade->Update();
    if (m_WinMs >= 0)
    {
        if (m_WinMs < kWinMs)
            m_WinMs += step;
        else
            CheckWin();
    }
    // Completes without asking CheckWin, so a skip does not depend on every colour arriving.
    if (m_SkipMs >= 0)
    {
        if (m_SkipMs < kSkipShowMs)
            m_SkipMs += step;
        else
        {
            m_SkipMs = -1;
            Complete();
        }
    }
}

// Changes no ring and never goes back to revise an inner ring's angle, so false means only that
// this search fell short. The angles are filled in either way.
bool CStompGame::FindSolvedAngles(std::array<float, kRings>& angles) const
{
    // Each ring in turn takes the angle that carries the most colours on from
    // the ring inside it; ring 0 keeps its own.
    angles[0] = m_Rings[0].Angle;
    std::vector<mw::graphics::CColor> colours;
    for (const SSegment& s : m_Rings[0].Segments)
        colours.push_back(s.Colour);
    for (int32_t q = 1; q < kRings; ++q)
    {
        const SRing& ring = m_Rings[size_t(q)];
        const SRing& inner = m_Rings[size_t(q - 1)];
        float best = ring.Angle;
        size_t bestCount = 0;
        // Sized to the ring even if nothing fits, because the next pass indexes these colours by
        // this ring's segments.
        std::vector<mw::graphics::CColor> bestColours(ring.Segments.size(), {0, 0, 0, 0});
        for (size_t k0 = 0; k0 < inner.Segments.size(); ++k0)
            for (const SSegment& j0 : ring.Segments)
            {
                // The angle that makes the difference in MatchRings zero for this pair: end 1.0,
                // inner angle 0.5 and start 2.0 give -0.5, wrapped to about 5.783.
                const float candidate = WrapPositive(inner.Segments[k0].EndAngle + angles[size_t(q - 1)] - j0.StartAngle);
                std::vector<mw::graphics::CColor> got(ring.Segments.size(), {0, 0, 0, 0});
                size_t count = 0;
                for (size_t j = 0; j < ring.Segments.size(); ++j)
                    for (size_t k = 0; k < inner.Segments.size(); ++k)
                        if (IsPresent(colours[k]) &&
                            std::fabs(WrapSigned(inner.Segments[k].EndAngle + angles[size_t(q - 1)] - candidate -
                                                 ring.Segments[j].StartAngle)) < kTolerance)
                        {
                            got[j] = colours[k];
                            ++count;
                            break;
                        }
                // Ties keep the earlier candidate, and a ring that can carry nothing keeps its
                // present angle.
                if (count > bestCount)
                {
                    bestCount = count;
                    best = candidate;
                    bestColours = got;
                }
            }
        angles[size_t(q)] = best;
        colours = bestColours;
    }
    std::vector<uint32_t> reached;
    for (const auto& c : colours)
        if (IsPresent(c))
            reached.push_back(Packed(c));
    // unique drops only equal neighbours, so the sort is needed to count each colour once.
    std::sort(reached.begin(), reached.end());
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    return !reached.empty() && reached.size() >= std::min<size_t>(m_Rings[0].Segments.size(), kColours);
}

void CStompGame::Skip()
{
    if (m_Solved)
        return;
    // Also stops the fade clock, which would otherwise clear the held ring's colours during the
    // show.
    if (m_Held >= 0)
        ReleaseRing();
    std::array<float, kRings> angles{};
    FindSolvedAngles(angles);
    for (int32_t q = 1; q < kRings; ++q)
        SetRingAngle(q, angles[size_t(q)]);
    MatchRings(1);
    m_Solved = true;
    // The colours show flowing a moment; the block then completes whatever the
    // rings' data lets through.
    m_SkipMs = 0;
}

void CStompGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    if (CGameWindow::GetInstance())
        m_Origin = view.SceneToScreen(0.0f, 0.0f);
    MatchRings(1);
    LogParts();
}

void CStompGame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    // The fades are drawn by Render and not by the scene, so they have to be moved for the new
    // size here.
    for (SRing& ring : m_Rings)
        for (SSegment& segment : ring.Segments)
            if (segment.Fade)
                segment.Fade->SetPosition({float(width) * 0.5f, 480.0f * scale});
    if (m_View && CGameWindow::GetInstance())
        m_Origin = m_View->SceneToScreen(0.0f, 0.0f);
    LogParts();
}

void CStompGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Loaded || !AreConditionsMet() || !m_View)
        return;
    for (SRing& ring : m_Rings)
    {
        mw::core::CPointF c = m_View->SceneToScreen(ring.Centre.x, ring.Centre.y);
        c = {std::trunc(c.x), std::trunc(c.y)};
        {
            renderer.PushState();
            mw::graphics::CRenderStateScope scope(renderer);
            // Supplies the turn that the fade clips lack. The ring's own offset shifts the point
            // it turns round, while the scaling has a separate fixed point near the centre.
            renderer.MultiplyTransform(
                mw::core::MakeScaleMatrixAround(m_Scale, m_Scale, c.x + 2.0f, c.y + 1.0f) *
                mw::core::MakeRotationMatrixAround(ring.Angle, c.x + float(ring.ScaleOffsetX), c.y + float(ring.ScaleOffsetY)));
            for (SSegment& segment : ring.Segments)
                if (segment.Fade)
                    segment.Fade->Render(renderer);
        }
        if (ring.Patch)
        {
            // The patch already has its angle from SetRingAngle, so it gets scale and sideways
            // origin but no rotation.
            renderer.PushState();
            mw::graphics::CRenderStateScope scope(renderer);
            renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(m_Scale, m_Scale, 0.0f, 0.0f) *
                                       mw::core::MakeTranslationMatrix(m_Origin.x, 0.0f));
            ring.Patch->Draw(renderer);
        }
    }
}

void CStompGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    // Each ring by a point on it to the right of the centre, halfway between its radii.
    for (int32_t r = 0; r < kRings; ++r)
    {
        const SRing& ring = m_Rings[size_t(r)];
        if (ring.EndRadius <= ring.StartRadius)
            continue;
        mw::core::CFixedString88 id;
        FormatId(id, "stump_ring_%d", int(r));
        // Radii 100 and 200 give 150, strictly between them as HitTestRing requires.
        const float middle = float(ring.StartRadius + ring.EndRadius) * 0.5f;
        LogMinigamePart(m_View, id.view(), {ring.Centre.x + middle, ring.Centre.y}, {20.0f, 20.0f});
    }
}

} // namespace game
