/*
 * Shared behaviour of the brewing stations: it reads a station's id and hint clips from its script
 * block, then shows or hides those clips as the station is switched on or off. The manager has to
 * be set before Init, because hint clips are looked up through it. The kind's own hooks run last
 * in Init, Activate and Deactivate, so they find the base state already updated.
 */
#include "game/brewing/ProgressMinigame.h"

#include <algorithm>
#include <string_view>

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "anim/ClipTemplate.h"
#include "core/Log.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/MemberCalls.h"
#include "qe/ClipObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

int32_t GetClipDuration(const mw::misc::anim::CClip& clip)
{
    int32_t longest = 0;
    // Play-once objects of 400 and 900 ms beside a looping one of 2000 ms give 900.
    for (const auto& object : clip.GetObjects())
        if (object->GetRepeat() == mw::misc::anim::RepeatOnce)
            longest = std::max(longest, object->GetDuration());
    return longest;
}

CProgressMinigame::~CProgressMinigame() = default;

void CProgressMinigame::Init()
{
    if (!m_Manager)
        return;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const std::string_view key = CallText(arguments.GetKey(i));
        const std::string_view value = CallText(arguments.GetValue(i));
        if (key == "minigame_unique_id")
        {
            ReadName(value, m_UniqueId);
        }
        else if (key == "hint_clip_full_id")
        {
            mw::core::CFixedString88 path;
            // A bare name such as steam becomes ms_witches_house_fireplace/steam; a value with a
            // slash is kept as it stands.
            if (value.find('/') == std::string_view::npos)
            {
                path.Assign(kProgressBrewingScene);
                path.AppendText("/");
            }
            // A path that does not fit is skipped, and the remaining arguments are still read.
            if (path.AppendText(qe::scripts::CharsOf(arguments.GetValue(i))) != 0)
            {
                mw::core::CLog::GetInstance().Print("game", 3, "hint clip path too long: %s", path.c_str());
                continue;
            }
            qe::CSceneObject* object = m_Manager->FindObject(path);
            // The kind check is what makes the static_cast valid; other objects are ignored.
            if (object && object->GetKind() == qe::KindClip)
                m_HintClips.push_back(static_cast<qe::CClipObject*>(object));
        }
    }
    ReadBlockKeys();
}

qe::CSceneObject* CProgressMinigame::GetHintObject(const mw::core::CFixedString& item)
{
    return m_Active && CanGiveHint(item) ? m_HintObject : nullptr;
}

void CProgressMinigame::Skip() { CompleteMethod(); }

bool CProgressMinigame::IsOnCurrentScene() const
{
    // Without the null check, a missing block scene would equal a missing top scene.
    return m_Manager && GetScene() && GetScene() == m_Manager->GetTopScene();
}

void CProgressMinigame::Activate()
{
    m_Active = true;
    for (qe::CClipObject* clip : m_HintClips)
    {
        SetShown(clip, true);
        clip->Play();
    }
    OnActivated();
}

void CProgressMinigame::Deactivate()
{
    m_Active = false;
    for (qe::CClipObject* clip : m_HintClips)
        SetShown(clip, false);
    OnDeactivated();
}

} // namespace game
