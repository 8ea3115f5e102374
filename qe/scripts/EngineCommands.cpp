/*
 * Implements the built-in leaf commands. Each does its first step in its constructor; those that
 * take time keep a remaining count, which Update lowers by the frame's delta until the command
 * finishes. A constructor with nothing to do or wait for calls SetFinished itself. The helpers at
 * the top bring times and lengths into range before they are stored, so that the countdowns can
 * work on plain integers.
 */
#include "qe/scripts/EngineCommands.h"

#include <cmath>
#include <limits>
#include <memory>

#include "anim/ClipObject.h"
#include "core/TimeManager.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/VideoObject.h"
#include "qe/scripts/CommandFactory.h"
#include "sound/AudioManager.h"

namespace qe::scripts
{

namespace
{

constexpr int32_t kMinMs = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxMs = std::numeric_limits<int32_t>::max();

// A real time in milliseconds without its fraction, kept within 32 bits (not a number: 0).
int32_t Milliseconds(double ms)
{
    // Settled before the cast, because converting a double that does not fit an int32_t is
    // undefined. 250.9 gives 250 and 1e12 gives 2147483647.
    if (std::isnan(ms))
        return 0;
    return int32_t(ms < kMinMs ? kMinMs : ms > kMaxMs ? kMaxMs : ms);
}

int32_t Saturate(int64_t ms)
{
    return int32_t(ms < kMinMs ? kMinMs : ms > kMaxMs ? kMaxMs : ms);
}

// The frame's elapsed milliseconds taken off the remaining time, stopping at 0.
uint32_t CountDown(uint32_t remainingMs)
{
    const int32_t elapsed = GetCommandTimeManager().GetLastDelta();
    // A negative delta cast to unsigned would look huge and end the wait at once, so it leaves the
    // time alone. With 40 left, a delta of 16 gives 24 and one of 50 gives 0.
    if (elapsed <= 0)
        return remainingMs;
    return uint32_t(elapsed) >= remainingMs ? 0 : remainingMs - uint32_t(elapsed);
}

// The optional time of a fade: the second argument when there are two, else -1.
int32_t FadeTime(const CArgumentList& arguments)
{
    return arguments.GetCount() == 2 ? Milliseconds(arguments.GetFloat(1)) : -1;
}

// A length of -1 (nothing that ends) counts as 0.
uint32_t Length(int64_t ms)
{
    return ms < 0 ? 0 : uint32_t(ms);
}

} // namespace

void RegisterEngineCommands(CCommandFactory& factory)
{
    factory.RegisterCommand<CHideCommand>("hide");
    factory.RegisterCommand<CShowCommand>("show");
    factory.RegisterCommand<CSleepCommand>("sleep");
    factory.RegisterCommand<CPlaySoundCommand>("play_sound");
    factory.RegisterCommand<CPlayAnimationCommand>("play_animation");
    factory.RegisterCommand<CStopVideoCommand>("stop_video");
}

mw::core::CTimeManager& GetCommandTimeManager()
{
    return mw::misc::anim::GetClipTimeManager();
}

mw::sound::CAudioManager& GetCommandAudioManager()
{
    return mw::misc::anim::GetClipAudioManager();
}

// ---- hide and show

CFadeCommand::CFadeCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow, bool showing)
    : CCommandBase(scene, gameWindow), m_Showing(showing)
{
    const uint32_t count = arguments.GetCount();
    if (count == 1 || count == 2)
        m_Object = FindObject(arguments.GetText(0));
    // Hiding needs a shown object, showing a hidden one.
    if (!m_Object || m_Object->HasStateFlag(StateHidden) != showing)
    {
        m_Object = nullptr;
        SetFinished();
        return;
    }
    // Done before the immediate path below as well, since Finish sets the hidden flag when hiding
    // but does not clear it when showing.
    if (showing)
        m_Object->SetStateFlags(uint16_t(m_Object->GetStateFlags() & ~StateHidden));
    const int32_t fadeMs = FadeTime(arguments);
    // Takes in a missing time (-1) and one such as 0.6, which is cut to 0. Past this point
    // m_FadeMs is above 0, which the division in Update relies on.
    if (fadeMs <= 0)
    {
        Finish();
        return;
    }
    m_FadeMs = m_RemainingMs = uint32_t(fadeMs);
    m_Object->SetAlpha(showing ? 0.0f : 1.0f);
}

void CFadeCommand::Update()
{
    // Must come before the object is used, as m_Object is null once the command has finished.
    if (IsFinished())
        return;
    m_RemainingMs = CountDown(m_RemainingMs);
    if (m_RemainingMs == 0)
    {
        Finish();
        return;
    }
    // With 300 of 400 ms left, done is 0.25, so showing sets alpha 0.25 and hiding 0.75.
    const double done = double(m_FadeMs - m_RemainingMs) / double(m_FadeMs);
    m_Object->SetAlpha(float(m_Showing ? done : 1.0 - done));
}

void CFadeCommand::Finish()
{
    // Takes the fade's alpha off the object, so that one hidden by a fade does not keep a value
    // near 0 for when its flag is cleared again.
    m_Object->SetAlpha(-1.0f);
    if (!m_Showing)
        m_Object->SetStateFlags(uint16_t(m_Object->GetStateFlags() | StateHidden));
    m_Object = nullptr;
    SetFinished();
}

// ---- waits

CSleepCommand::CSleepCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
    : CWaitCommand(scene, gameWindow)
{
    const double ms = arguments.GetCount() == 1 ? arguments.GetFloat(0) : 0.0;
    // Not a number is no time either.
    if (!(ms >= 0.1))
    {
        SetFinished();
        return;
    }
    // A time from 0.1 to below 1 becomes 0 here; the command is still unfinished and ends on its
    // first Update.
    m_RemainingMs = uint32_t(Milliseconds(ms));
}

void CWaitCommand::Update()
{
    if (IsFinished())
        return;
    m_RemainingMs = CountDown(m_RemainingMs);
    if (m_RemainingMs == 0)
        SetFinished();
}

// ---- play_sound

CPlaySoundCommand::CPlaySoundCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    const uint32_t count = arguments.GetCount();
    if (count != 1 && count != 2)
    {
        SetFinished();
        return;
    }
    if (count == 2)
        m_RemainingMs = Saturate(arguments.GetInt(0));
    // The sound type is the last argument in both forms.
    m_Sound = GetCommandAudioManager().Play(arguments.GetValue(count - 1));
    // A time of 0 is not the unlimited case: the command stays unfinished, and the first Update
    // with a delta of 0 or more stops the sound.
    if (count == 1 || m_RemainingMs == -1)
    {
        m_RemainingMs = -1;
        SetFinished();
    }
}

void CPlaySoundCommand::Update()
{
    if (IsFinished())
        return;
    // Signed: a long frame takes it below 0.
    m_RemainingMs = Saturate(int64_t(m_RemainingMs) - GetCommandTimeManager().GetLastDelta());
    // With 30 left, a delta of 50 gives -20 and stops the sound. Reaching -1 this way is not
    // mistaken for "no limit", because that case already finished in the constructor.
    if (m_RemainingMs > 0)
        return;
    GetCommandAudioManager().StopSound(m_Sound, kStopFadeMs);
    SetFinished();
}

// ---- play_animation

CPlayAnimationCommand::CPlayAnimationCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
    : CWaitCommand(scene, gameWindow)
{
    const uint32_t count = arguments.GetCount();
    CSceneObject* object = count == 1 || count == 2 ? FindObject(arguments.GetText(0)) : nullptr;
    if (!object)
    {
        SetFinished();
        return;
    }
    const bool timed = count == 2;
    // A time below 0 waits no longer than 0 would.
    const uint32_t givenMs = timed ? Length(Milliseconds(arguments.GetFloat(1))) : 0;
    // A wait of 0 set below does not finish the command here; CWaitCommand::Update does that on
    // its first call.
    switch (object->GetKind())
    {
    case KindClip:
    {
        auto* clip = static_cast<CClipObject*>(object);
        m_RemainingMs = timed ? givenMs : Length(clip->GetDuration());
        clip->Play();
        break;
    }
    case KindImage:
    {
        auto* image = static_cast<CImageObject*>(object);
        m_RemainingMs = timed ? givenMs : Length(image->GetDuration());
        image->Rewind();
        break;
    }
    case KindVideo:
    {
        auto* video = static_cast<CVideoObject*>(object);
        // Started before the loop test, so a looping video plays although the command ends here,
        // and a given time is ignored for it.
        video->Play();
        if (video->IsLooping())
        {
            SetFinished();
            return;
        }
        // A length of all ones is -1.
        m_RemainingMs = timed ? givenMs : Length(int32_t(video->GetDuration()));
        break;
    }
    default: SetFinished(); break;
    }
}

// ---- stop_video

CStopVideoCommand::CStopVideoCommand(const CArgumentList& arguments, CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    // The whole argument is taken as an id, without FindObject, so "scene/" and "group." prefixes
    // are not split off.
    CSceneObject* object =
        arguments.GetCount() == 1 && scene ? scene->FindObject(arguments.GetValue(0)) : nullptr;
    if (object && object->GetKind() == KindVideo)
        static_cast<CVideoObject*>(object)->Stop();
    SetFinished();
}

} // namespace qe::scripts
