/*
 * Tests whether a point hits a visible pixel of an animation clip, and offers small helpers that
 * move scene objects, set clip texts, play sounds and place GUI rectangles. A hit test enters
 * through HitTestClipPixels or HitTestClipLocal, walks the clip's objects in HitTestLocal, which
 * calls itself for nested clips, and ends at one texel in HitTestImage. Each step down first
 * converts the point into the frame of the nested clip or the surface. Names handed to a child
 * lookup, a clip loader or the audio manager are hashed first.
 */
#include "game/hud/DrawingHelpers.h"

#include <cmath>
#include <cstring>

#include "anim/Clip.h"
#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "anim/TextObject.h"
#include "core/Matrix3.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "gui/TexturesAlpha.h"
#include "qe/GroupObject.h"
#include "qe/SceneObject.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

bool IsType(const mw::misc::anim::CClipObject& object, const char* type)
{
    return std::strcmp(object.GetTypeName(), type) == 0;
}

// The image's texel under the clip-local point: the drawn quad mapped onto
// the surface. False off the surface, so the look-ups never see a texel
// outside it.
bool HitTestImage(const mw::misc::anim::CImageObject& image, mw::core::CPointF local)
{
    const mw::graphics::CSurface* surface = image.GetSurface();
    if (!surface)
        return false;
    mw::core::CPointF quad[4];
    image.GetQuad(quad);
    // Side lengths rather than coordinate differences, so they hold for a rotated image too. The
    // check below keeps a zero or tiny side out of the divisions.
    const float drawnW = std::sqrt(mw::core::DistanceSquared(quad[0], quad[1]));
    const float drawnH = std::sqrt(mw::core::DistanceSquared(quad[0], quad[3]));
    if (drawnW <= 0.1f || drawnH <= 0.1f)
        return false;
    const int surfaceW = surface->GetWidth();
    const int surfaceH = surface->GetHeight();
    // Turning back by the image's rotation gives the offset from its centre along the surface's
    // own axes. With a surface 64 wide drawn 128 wide, d.x = -64 becomes -32 + 32 = 0 and d.x = 10
    // becomes 5 + 32 = 37.
    const mw::core::CPointF d =
        mw::core::MakeRotationMatrix(-image.GetRotation()).Transform(local - image.GetPosition());
    const float tx = d.x * float(surfaceW) / drawnW + float(surfaceW / 2);
    const float ty = d.y * float(surfaceH) / drawnH + float(surfaceH / 2);
    // The negated form also turns away NaN, for which every comparison is false, so the
    // conversions to int get values in range.
    if (!(tx >= 0.0f && ty >= 0.0f && tx < float(surfaceW) && ty < float(surfaceH)))
        return false;
    const int x = int(tx), y = int(ty);
    const mw::gui::CTexturesAlpha& masks = mw::gui::CTexturesAlpha::GetInstance();
    if (masks.IsLoaded())
        return masks.HitTest(surface, x, y);
    auto* pixels = const_cast<mw::graphics::CSurface*>(surface);
    // Without loaded masks the texels have to be read back from the texture; the buffer must exist
    // before ReadPixels fills it.
    if (pixels->GetTexture() && !pixels->GetTexture()->GetPixelCopy())
    {
        pixels->CreatePixelBuffer();
        pixels->ReadPixels();
    }
    // The image's elapsed time picks the frame, so an animated surface is tested on the picture of
    // that moment. The top byte is the alpha: 0x01000000 is a hit, 0x00FFFFFF is not.
    const uint32_t* pixel = surface->GetPixel(x, y, surface->GetFrameAtTime(image.GetElapsed()));
    return pixel && (*pixel >> 24) != 0;
}

// The clip's objects under a point of its template, measured from its
// top-left corner; nested clips are entered with the point in their own
// template.
bool HitTestLocal(mw::misc::anim::CClip& clip, mw::core::CPointF local)
{
    // One hit settles the answer, so the order of the objects does not affect it. Objects that are
    // neither clips nor images, such as texts, are passed over.
    for (const auto& object : clip.GetObjects())
    {
        if (!object->IsVisible())
            continue;
        if (IsType(*object, mw::misc::anim::kClipTypeName))
        {
            if (!object->HitTest(local))
                continue;
            mw::misc::anim::CClip& nested = static_cast<mw::misc::anim::CClipViewObject&>(*object).GetClip();
            const mw::misc::anim::ClipSize& nestedSize = nested.GetSize();
            const mw::graphics::RectF& templ = nested.GetTemplateRect();
            // Both sizes are divisors below. The absolute value lets a negative size through,
            // which mirrors the point on that axis.
            if (std::fabs(nestedSize.Width) <= 0.1f || std::fabs(nestedSize.Height) <= 0.1f)
                continue;
            const mw::core::CPointF d =
                mw::core::MakeRotationMatrix(-nested.GetRotation()).Transform(local - nested.GetPosition());
            // Scales the offset from drawn size to template size, then moves the origin from the
            // centre to the top-left corner. With a template 200 wide drawn 100 wide, d.x = 25
            // becomes 50 + 100 = 150.
            if (HitTestLocal(nested, {d.x * templ.Width / nestedSize.Width + templ.Width / 2.0f,
                                      d.y * templ.Height / nestedSize.Height + templ.Height / 2.0f}))
                return true;
        }
        else if (IsType(*object, mw::misc::anim::kImageTypeName))
        {
            // The placement is checked first, which spares the texel look-up for images away from
            // the point.
            if (object->GetPlacement().Contains(local) &&
                HitTestImage(static_cast<const mw::misc::anim::CImageObject&>(*object), local))
                return true;
        }
    }
    return false;
}

} // namespace

bool HitTestClipLocal(mw::misc::anim::CClip& clip, mw::core::CPointF local)
{
    return HitTestLocal(clip, local);
}

bool HitTestClipPixels(mw::misc::anim::CClip& clip, mw::core::CPointF point, float divisor)
{
    const mw::misc::anim::ClipSize& size = clip.GetSize();
    if (std::fabs(size.Width) <= 0.1f || std::fabs(size.Height) <= 0.1f || divisor == 0.0f)
        return false;
    const mw::core::CPointF position = clip.GetPosition();
    // The size is divided like the point, while the position is taken as already divided. With
    // divisor 2, point 1000, position 480 and size 100, x is 500 - 480 + 25 = 45. The result
    // matches the template frame when size / divisor equals the template's size.
    return HitTestLocal(clip, {point.x / divisor - position.x + size.Width / 2.0f / divisor,
                               point.y / divisor - position.y + size.Height / 2.0f / divisor});
}

bool GetSceneObjectPosition(mw::core::CPointF& out, const qe::CSceneObject& object)
{
    if (object.GetKind() == qe::KindGroup)
        return false;
    out = object.GetPosition();
    return true;
}

void SetSceneObjectPositionF(qe::CSceneObject& object, float x, float y)
{
    const int kind = object.GetKind();
    if (kind == qe::KindImage || kind == qe::KindClip || kind == qe::KindVideo)
        object.SetPosition(x, y);
}

void SetSceneObjectPosition(qe::CSceneObject& object, int x, int y)
{
    SetSceneObjectPositionF(object, float(x), float(y));
}

bool SetTextOfNamedTextObjects(mw::misc::anim::CClip& clip, const char* name, const std::string& text)
{
    bool set = false;
    // Goes on after a match, so several texts sharing the name are all set.
    for (const auto& object : clip.GetObjects())
        if (IsType(*object, mw::misc::anim::kTextTypeName) && object->GetName().CompareText(1, name) == 0)
        {
            static_cast<mw::misc::anim::CTextObject&>(*object).SetText(text);
            set = true;
        }
    return set;
}

qe::CSceneObject* FindInventoryChild(const qe::CSceneObject& group)
{
    // The kind check is what makes the cast to CGroupObject below valid.
    if (group.GetKind() != qe::KindGroup)
        return nullptr;
    // Built and hashed once, on the first call, and reused by later ones.
    static const mw::core::CFixedString88 kInventoryChild = [] {
        mw::core::CFixedString88 name("__inv");
        name.UpdateHash();
        return name;
    }();
    return static_cast<const qe::CGroupObject&>(group).FindChild(kInventoryChild);
}

void PlayHudSound(const char* type)
{
    mw::core::CFixedString88 name(type);
    name.UpdateHash();
    mw::sound::CAudioManager::GetInstance().Play(name);
}

mw::core::CFixedString88 HashedHudName(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

void LoadGuiClip(CSelfScalingClip& clip, const char* name)
{
    clip.Load(HashedHudName(name));
    clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    clip.GetRect()->SetRelativePosition({0.0f, 0.0f});
    clip.GetRect()->SetPositionKnown();
}

void PlaceGuiRect(CSelfScalingGUIRect& rect, mw::core::CPointF offset, float width, float height)
{
    rect.SetRelativePosition(offset);
    rect.SetPositionKnown();
    rect.GetLogical().width = width;
    rect.GetLogical().height = height;
    rect.SetSizeKnown();
    // Comes last so that it works with the new position and size together.
    rect.Recompute();
}

} // namespace game
