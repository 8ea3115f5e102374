#pragma once

#include <string>

#include "core/FixedString.h"
#include "core/Point.h"

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CSceneObject;
}

namespace game
{

// Whether a visible pixel of the clip lies under the point. The point is
// divided by the divisor and taken relative to the clip's top-left corner;
// nested clips are entered, images are tested texel by texel through the
// alpha masks when they are loaded, else through the surface's pixel copy
// (made on the first test that needs it). A clip without size is never hit.
bool HitTestClipPixels(mw::misc::anim::CClip& clip, mw::core::CPointF point, float divisor);
// The same test for a point already in the clip's template frame, measured
// from its top-left corner in template units.
bool HitTestClipLocal(mw::misc::anim::CClip& clip, mw::core::CPointF local);

// The position of an area, image, clip or video object; false (and out
// untouched) for a group.
bool GetSceneObjectPosition(mw::core::CPointF& out, const qe::CSceneObject& object);
// Moves an image, clip or video object; other kinds stay.
void SetSceneObjectPosition(qe::CSceneObject& object, int x, int y);
void SetSceneObjectPositionF(qe::CSceneObject& object, float x, float y);

// Every text object of the clip of that name gets the text (string-table
// references expanded); true when at least one did.
bool SetTextOfNamedTextObjects(mw::misc::anim::CClip& clip, const char* name, const std::string& text);

// A group's child "__inv", the picture that stands for the group in the
// inventory and on the pointer; null for a group without one and for any
// other kind.
qe::CSceneObject* FindInventoryChild(const qe::CSceneObject& group);

// Plays the sound type of the name at its defaults.
void PlayHudSound(const char* type);

class CSelfScalingClip;
class CSelfScalingGUIRect;

// A name as the lookups take it: hashed.
mw::core::CFixedString88 HashedHudName(const char* text);
// The clip template of the name on a GUI placement at the design centre,
// its position marked known (the placement waits for a screen).
void LoadGuiClip(CSelfScalingClip& clip, const char* name);
// The placement at the offset from the design centre, of the design size,
// both marked known and recomputed.
void PlaceGuiRect(CSelfScalingGUIRect& rect, mw::core::CPointF offset, float width, float height);

} // namespace game
