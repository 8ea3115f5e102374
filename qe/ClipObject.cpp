/*
 * Places a library animation in a scene and controls when it is posed, advanced, drawn and hit.
 * Prepare poses the clip once, guarded by kPrepared, and playing, stopping, updating, drawing and
 * restoring all pass through it. The kPlaying flag decides both which pose Prepare picks and
 * whether Update advances the clip. HitTest maps a scene point into template coordinates and, with
 * kUseAlpha, hands it to ClipPixelsHit, which recurses through nested clips down to single surface
 * pixels.
 */
#include "qe/ClipObject.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "anim/ClipTemplate.h"
#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "graphics/Surface.h"
#include "qe/ImageObject.h"
#include "qe/QuestImage.h"
#include "qe/StateBuffer.h"

namespace qe
{
namespace
{

using mw::core::CPointF;

// Turns an offset by minus the angle, which undoes a rotation: (0,1) with an angle of pi/2 becomes
// (1,0). Angles smaller than kMinAngle leave the offset as it is.
CPointF Rotated(CPointF d, float angle)
{
    if (std::fabs(angle) < kMinAngle)
        return d;
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

float Distance(CPointF a, CPointF b)
{
    return std::sqrt(mw::core::DistanceSquared(a, b));
}

// Whether a visible picture of the clip, or of a clip nested in it, is hit
// at the point, given in the clip's template coordinates.
bool ClipPixelsHit(const mw::misc::anim::CClip& clip, CPointF point, int depth)
{
    if (std::fabs(clip.GetSize().Width) < 0.1f || std::fabs(clip.GetSize().Height) < 0.1f)
        return false;
    for (const auto& object : clip.GetObjects())
    {
        if (!object->IsVisible())
            continue;
        // By text: the same constant may stand at more than one address.
        const std::string_view type = object->GetTypeName();
        if (type == mw::misc::anim::kClipTypeName)
        {
            // The outermost clip has depth 0. At kMaxNesting the pictures are still tested but no
            // further clip is entered, which bounds the recursion.
            if (depth >= mw::misc::anim::CClip::kMaxNesting || !object->HitTest(point))
                continue;
            const auto& nested = static_cast<const mw::misc::anim::CClipViewObject&>(*object).GetClip();
            const mw::graphics::RectF& rect = nested.GetTemplateRect();
            const mw::misc::anim::ClipSize& size = nested.GetSize();
            if (size.Width == 0.0f || size.Height == 0.0f)
                continue;
            // From the parent's coordinates to the nested template's: take the offset from the
            // nested clip's position, which is its centre, scale it to template size, turn it
            // back, then count from the template's corner. For a 100x50 clip at (200,100) with
            // template (0,0,200,100) and no rotation, the point (225,100) gives (25,0), then
            // (50,0), then (150,50).
            CPointF d = point - nested.GetPosition();
            d = {d.x * rect.Width / size.Width, d.y * rect.Height / size.Height};
            d = Rotated(d, nested.GetRotation());
            const CPointF inner{d.x + rect.Width / 2.0f + rect.X, d.y + rect.Height / 2.0f + rect.Y};
            if (ClipPixelsHit(nested, inner, depth + 1))
                return true;
        }
        else if (type == mw::misc::anim::kImageTypeName)
        {
            const auto& picture = static_cast<const mw::misc::anim::CImageObject&>(*object);
            mw::graphics::CSurface* surface = picture.GetSurface();
            if (!surface || !picture.GetPlacement().Contains(point))
                continue;
            CPointF quad[4];
            picture.GetQuad(quad);
            // Measured between corners of the quad, so the drawn size comes out the same whatever
            // the rotation. Both values are divisors below, hence the lower limit.
            const float width = Distance(quad[0], quad[1]);
            const float height = Distance(quad[0], quad[3]);
            if (width <= 0.1f || height <= 0.1f)
                continue;
            const float sw = surface->GetWidth();
            const float sh = surface->GetHeight();
            CPointF d = point - picture.GetPosition();
            d = {d.x * sw / width, d.y * sh / height};
            d = Rotated(d, picture.GetRotation());
            CPointF pixel{d.x + sw / 2.0f, d.y + sh / 2.0f};
            // Written as a negated range so that a NaN coordinate is rejected too.
            if (!(pixel.x >= 0.0f && pixel.x < sw && pixel.y >= 0.0f && pixel.y < sh))
                continue;
            if (picture.GetFlipFlags() & mw::misc::anim::kFlipHorizontal)
                pixel.x = sw - pixel.x;
            if (picture.GetFlipFlags() & mw::misc::anim::kFlipVertical)
                pixel.y = sh - pixel.y;
            // An animated surface is tested in the frame that belongs to the picture's elapsed
            // time, so the hit area changes along with the animation.
            const int frame = surface->GetFrameCount() >= 2 ? surface->GetFrameAtTime(picture.GetElapsed()) : -1;
            if (IsSurfacePixelVisible(surface, int(pixel.x), int(pixel.y), frame))
                return true;
        }
    }
    return false;
}

} // namespace

CClipObject::CClipObject(CScene* scene, const uint8_t* record) : CSceneObject(scene, record)
{
    if (!record)
        return;
    const uint8_t* body = ObjectBody(record);
    m_Clip.Load(ReadName(body + field::kClipId), true);
    if (ReadU32(body + field::kClipUseAlpha) != 0)
        m_ClipFlags |= kUseAlpha;
    if (ReadU32(body + field::kClipPlaying) != 0)
        m_ClipFlags |= kPlaying;
    m_Clip.SetColor(ReadColor(body + field::kClipColor));
    m_Clip.SetPosition(ReadPoint(body + field::kClipPosition));
    const mw::core::CPointF size = ReadPoint(body + field::kClipSize);
    m_Clip.SetSize({size.x, size.y});
    m_Clip.SetRotation(ReadF32(body + field::kClipAngle));
    uint32_t flips = 0;
    if (ReadU32(body + field::kClipFlipH) != 0)
        flips |= mw::misc::anim::kFlipHorizontal;
    if (ReadU32(body + field::kClipFlipV) != 0)
        flips |= mw::misc::anim::kFlipVertical;
    m_Clip.SetFlipFlags(flips);
}

// The flags are copied with the clip, kPrepared included, so a copy of a prepared clip is not
// posed a second time.
CClipObject::CClipObject(const CClipObject& other)
    : CSceneObject(other), m_Clip(other.m_Clip), m_ClipFlags(other.m_ClipFlags)
{
}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CClipObject(*this));
}

// Repeating objects have no end and are left out: lengths 500 and 1200 without repeat beside a
// repeating 3000 give 1200.
int32_t CClipObject::GetDuration() const
{
    int32_t longest = -1;
    for (const auto& object : m_Clip.GetObjects())
    {
        if (object->GetRepeat() == 0)
            longest = std::max(longest, object->GetDuration());
    }
    return longest;
}

void CClipObject::Prepare()
{
    if (m_ClipFlags & kPrepared)
        return;
    m_ClipFlags |= kPrepared;
    const bool muted = m_Clip.IsMuted();
    m_Clip.SetMuted(true);
    m_Clip.Seek(0);
    const int32_t duration = GetDuration();
    // A clip with only repeating objects has duration -1 and stays at time 0 even when marked
    // playing.
    if ((m_ClipFlags & kPlaying) && duration > 0)
        m_Clip.SetTime(duration);
    // Sounds are stopped while the clip is still muted; only then does the caller's mute setting
    // come back.
    m_Clip.StopSounds();
    m_Clip.SetMuted(muted);
}

void CClipObject::Play()
{
    // Prepared first, so that a later first update does not pose the clip at its end.
    Prepare();
    m_ClipFlags |= kPlaying;
    m_Clip.Stop();
    m_Clip.Seek(0);
    m_Clip.Play();
}

void CClipObject::Stop()
{
    // Uses up the one-time pose now; otherwise the next Update or draw would still run it on the
    // stopped clip.
    Prepare();
    m_ClipFlags &= uint8_t(~kPlaying);
    m_Clip.Stop();
}

void CClipObject::Update()
{
    Prepare();
    if (m_ClipFlags & kPlaying)
        m_Clip.Update();
}

void CClipObject::DrawSelf(mw::graphics::CRenderer& renderer)
{
    // A clip can be drawn before its first Update, so the pose has to be ensured here as well.
    Prepare();
    m_Clip.Render(renderer);
}

bool CClipObject::HitTest(int x, int y)
{
    const mw::misc::anim::ClipSize& size = m_Clip.GetSize();
    const mw::graphics::RectF& rect = m_Clip.GetTemplateRect();
    // The sizes are divisors below, and an empty clip or template has nothing to hit.
    if (size.Width == 0.0f || size.Height == 0.0f || rect.Width == 0.0f || rect.Height == 0.0f)
        return false;
    CPointF local = ToLocalPoint(float(x), float(y), m_Clip.GetPosition(), m_Clip.GetRotation(),
                                 {size.Width, size.Height});
    // Compared as whole numbers, so a difference such as 100.4 against 100 is not scaled. A
    // 200x100 clip with a 100x50 template turns (150,40) into (75,20).
    if (int(rect.Width) != int(size.Width) || int(rect.Height) != int(size.Height))
        local = {local.x * rect.Width / size.Width, local.y * rect.Height / size.Height};
    if (!(local.x >= 0.0f && local.x < rect.Width && local.y >= 0.0f && local.y < rect.Height))
        return false;
    if (!(m_ClipFlags & kUseAlpha))
        return true;
    // The pixel test depends on the current pose, which may not have been set yet.
    Prepare();
    return ClipPixelsHit(m_Clip, {local.x + rect.X, local.y + rect.Y}, 0);
}

void CClipObject::SaveState(CStateWriter& writer) const
{
    // Only whether the clip plays is added here, not its current time.
    WriteState(writer, (m_ClipFlags & kPlaying) ? kSavedPlayingBit : 0);
}

bool CClipObject::LoadState(CStateReader& reader)
{
    uint32_t word = 0;
    if (!ReadState(reader, word))
        return false;
    if (word & kSavedPlayingBit)
        m_ClipFlags |= kPlaying;
    else
        m_ClipFlags &= uint8_t(~kPlaying);
    // Runs after the flag is restored, because the flag selects the start or end pose. On a clip
    // that is already prepared it does nothing, and the pose stays as it was.
    Prepare();
    return true;
}

} // namespace qe
