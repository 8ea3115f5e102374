/*
 * Moves the pupils of a scene clip toward the pointer. Loading finds the clip and packs the usable
 * eyes at the front of a fixed array; each pointer move is then turned into scene units and gives
 * every stored eye a new pupil position. The count of stored eyes is what keeps half-read entries
 * out of that loop.
 */
#include "game/minigames/WatchEyes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "anim/ImageObject.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/minigames/MinigameKit.h"
#include "qe/ClipObject.h"
#include "qe/Placeholders.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

// A data error of the settings file, on the game's channel.
void ReportSettings(const char* file, const std::string& what)
{
    mw::core::CLog::GetInstance().Print("game", 3, "watch_eyes %s: %s", file, what.c_str());
}

std::string EyeText(size_t index)
{
    return "eye " + std::to_string(index + 1);
}

// The image object of the clip with that template name; null when none.
mw::misc::anim::CImageObject* FindPupil(qe::CClipObject& clip, const mw::core::CFixedString88& name)
{
    // The type name is compared first because the cast is static: an object of another type that
    // bears the wanted name must not get through.
    for (const auto& object : clip.GetClip().GetObjects())
        if (std::strcmp(object->GetTypeName(), mw::misc::anim::kImageTypeName) == 0 && name == object->GetName())
            return static_cast<mw::misc::anim::CImageObject*>(object.get());
    return nullptr;
}

} // namespace

mw::core::CPointF CWatchEyes::PupilPosition(const SEye& eye, mw::core::CPointF point)
{
    // Written as a negation so that a NaN is caught as well as zero and negative values, all of
    // which would spoil the division below.
    if (!(eye.maxRadius > 0.0f))
        return eye.centre;
    const float dx = point.x - eye.centre.x;
    const float dy = point.y - eye.centre.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx);
    // With radius 10 and maxRadius 200, a pointer 100 straight below the centre gives 100 / 200 *
    // 10 = 5, so the pupil moves 5 down. From 200 on it stays at 10.
    const float r = std::min(distance, eye.maxRadius) / eye.maxRadius * eye.radius;
    return {eye.centre.x + r * std::cos(angle), eye.centre.y + r * std::sin(angle)};
}

void CWatchEyes::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogClip();
}

void CWatchEyes::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogClip();
}

bool CWatchEyes::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!ToScene(m_View, point, scenePoint))
        return false;
    // Pupils need no null test here, as LoadSettings stores an eye only after finding its pupil.
    for (size_t i = 0; i < m_EyeCount; ++i)
        m_Eyes[i].pupil->MoveTo(PupilPosition(m_Eyes[i], scenePoint));
    return false;
}

void CWatchEyes::LogClip() const
{
    LogMinigamePart(m_View, m_Clip);
}

void CWatchEyes::LoadSettings()
{
    // Cleared first, so that any early return below leaves no eye to move.
    m_Clip = nullptr;
    m_EyeCount = 0;
    const char* file = GetBlockValue("settings");
    CMinigameSettings settings;
    settings.LoadFile(file);
    const mw::core::CSettingsGroup& root = settings.Root();

    qe::CScene* scene = GetScene();
    mw::core::CFixedString88 clipId;
    qe::CClipObject* clip = nullptr;
    if (!scene || !ReadName(ValueOf(root.GetChild(mw::core::CFixedString88("settings")), "object_id"), clipId))
        return;
    if (!scene->TryGetClipObject(clipId, clip))
    {
        qe::ReportMissingObject(clipId, qe::KindClip, scene->GetId());
        ReportSettings(file, "no clip object '" + std::string(clipId.view()) + "' for the eyes");
        return;
    }
    m_Clip = clip;

    // The first element named "eye" and the ones after it, whatever their names.
    const mw::core::CSettingsGroup* element = root.FindChild(mw::core::CFixedString88("eye"));
    // The elements are siblings, so after one is missing the rest are too: the loop reports the
    // first gap and stops. A faulty eye is merely passed over.
    for (size_t i = 0; i < kEyeCount; ++i, element = element ? element->NextSibling() : nullptr)
    {
        if (!element)
        {
            ReportSettings(file, EyeText(i) + " missing: three are wanted");
            break;
        }
        SEye eye;
        eye.centre = ReadFloatPair(ValueOf(*element, "center_pos"));
        eye.radius = ReadFloat(ValueOf(*element, "radius"));
        eye.maxRadius = ReadFloat(ValueOf(*element, "max_radius"));
        mw::core::CFixedString88 pupilId;
        const std::string_view pupilText = ValueOf(*element, "eye_clip_id");
        if (ReadName(pupilText, pupilId))
            eye.pupil = FindPupil(*clip, pupilId);
        if (!eye.pupil)
        {
            ReportSettings(file, EyeText(i) + ": no pupil '" + std::string(pupilText.substr(0, 90)) + "' in the clip");
            continue;
        }
        if (!(eye.maxRadius > 0.0f))
        {
            ReportSettings(file, EyeText(i) + ": max_radius must be above 0");
            continue;
        }
        // Packs the good eyes: if the second is faulty, the third lands at index 1, so an index
        // here need not match the number in the reports.
        m_Eyes[m_EyeCount++] = eye;
    }
    LogClip();
}

} // namespace game
