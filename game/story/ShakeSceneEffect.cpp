/*
 * Reads shake templates from XML and moves a scene's drawing by two offsets that swing back and
 * forth and die away. An effect alternates between Waiting, where Update runs down a delay, and
 * Shaking, where Update steps each axis and BeginRender applies the offsets. Start draws the
 * random values of a cycle and adds a zoom effect through the owner; EndCycle either finishes the
 * effect or returns it to Waiting. The owner has to be set before SetTemplate, which looks the id
 * up in the owner's templates.
 */
#include "game/story/ShakeSceneEffect.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "core/TimeManager.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/AttributeReaders.h"
#include "game/story/SceneEffectManager.h"
#include "gui/GUIManager.h"
#include "graphics/Renderer.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{
namespace
{

// The seed belongs to the whole process, so this also restarts the sequence for other users of
// std::rand. Two calls within the same millisecond start the same sequence.
void ReseedRandom()
{
    std::srand(unsigned(int64_t(mw::core::GetMilliseconds())));
}

// One number of a "%i %i" text from `cursor` on (decimal, "0x" hexadecimal,
// leading-"0" octal); false when there is none. Saturates at 32 bits.
bool ReadScanInt(const char*& cursor, int32_t& value)
{
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the radix: "16", "0x10" and "020" all read as 16. Leading
    // blanks are skipped, so after "10 20" yields 10 the next call continues at " 20".
    const long long read = std::strtoll(cursor, &end, 0);
    if (end == cursor)
        return false;
    cursor = end;
    value = int32_t(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
    return true;
}

// A two-number attribute applied through Set; a missing number reads as 0.
// A range left with its maximum below its minimum would divide by zero when
// drawn: the maximum is raised to the minimum.
void ReadRange(const mw::core::CSettingsGroup& node, const char* key, const mw::core::CFixedString88& id,
               CRandomRange& range)
{
    const std::string text(ValueOf(node, key));
    const char* cursor = text.c_str();
    int32_t min = 0;
    int32_t max = 0;
    if (ReadScanInt(cursor, min))
        ReadScanInt(cursor, max);
    // Set ignores negative bounds, so those keep the value the range had. On a range of 10..10 the
    // text "-1 3" leaves 10..3, which becomes 10..10 below; the text "5" gives 5..0 and then 5..5.
    range.Set(min, max);
    if (range.GetMax() < range.GetMin())
    {
        mw::core::CLog::GetInstance().Print("game", 2, "shake template '%s': %s max %d below min %d, taken as %d",
                                            id.c_str(), key, range.GetMax(), range.GetMin(), range.GetMin());
        range = CRandomRange(range.GetMin(), range.GetMin());
    }
}

// A whole decimal number; any other text reads as 0 and is logged.
int32_t ReadWhole(const mw::core::CSettingsGroup& node, const char* key, const mw::core::CFixedString88& id)
{
    int32_t value = 0;
    if (!ReadIntAttribute(node, key, value))
    {
        mw::core::CLog::GetInstance().Print("game", 2, "shake template '%s': %s '%s' is not a whole number",
                                            id.c_str(), key, std::string(ValueOf(node, key)).c_str());
        value = 0;
    }
    return value;
}

CShakeTemplate ReadTemplate(const mw::core::CSettingsGroup& node)
{
    CShakeTemplate shake;
    // The id is read first because the readers below name it in their log messages.
    ReadName(ValueOf(node, "id"), shake.id);
    CShakeParams& p = shake.params;
    p.oneShot = !ReadTrue(ValueOf(node, "cycled"));
    p.frequencyHoriz = float(ReadWhole(node, "frequency_horiz", shake.id));
    p.frequencyVert = float(ReadWhole(node, "frequency_vert", shake.id));
    // A missing range becomes 0..0 rather than keeping the default of CShakeParams; those defaults
    // serve effects that have no template.
    ReadRange(node, "amplitude_horiz", shake.id, p.amplitudeHoriz);
    ReadRange(node, "amplitude_vert", shake.id, p.amplitudeVert);
    ReadRange(node, "rand_addition_horiz", shake.id, p.randAdditionHoriz);
    ReadRange(node, "rand_addition_vert", shake.id, p.randAdditionVert);
    ReadRange(node, "main_duration", shake.id, p.mainDuration);
    ReadRange(node, "fade_time", shake.id, p.fadeTime);
    ReadRange(node, "initial_delay", shake.id, p.initialDelay);
    ReadRange(node, "repeat_delay", shake.id, p.repeatDelay);
    p.zoomInTime = ReadWhole(node, "zoom_in_time", shake.id);
    p.zoomOutTime = ReadWhole(node, "zoom_out_time", shake.id);
    return shake;
}

} // namespace

// ---- CRandomRange

CRandomRange::CRandomRange(int32_t min, int32_t max) : m_Min(min), m_Max(max)
{
    ReseedRandom();
}

// Written out, like the assignment, because a copy has to reseed as well as take the bounds.
CRandomRange::CRandomRange(const CRandomRange& other) : m_Min(other.m_Min), m_Max(other.m_Max)
{
    ReseedRandom();
}

CRandomRange& CRandomRange::operator=(const CRandomRange& other)
{
    m_Min = other.m_Min;
    m_Max = other.m_Max;
    ReseedRandom();
    return *this;
}

void CRandomRange::Set(int32_t min, int32_t max)
{
    // The bounds are not compared with each other, so the maximum may end up below the minimum;
    // Draw then returns the minimum.
    if (min >= 0)
        m_Min = min;
    if (max >= 0)
        m_Max = max;
}

int32_t CRandomRange::Draw() const
{
    if (m_Max < m_Min)
        return m_Min;
    // Both ends can be drawn: 2000..3000 has a span of 1001. The span is 64 bits wide because
    // 0..INT32_MAX would overflow 32, and it is at least 1 here, so the remainder is defined.
    const int64_t span = int64_t(m_Max) - int64_t(m_Min) + 1;
    return int32_t(int64_t(m_Min) + int64_t(std::rand()) % span);
}

// ---- CShakeTemplates

bool CShakeTemplates::Load()
{
    mw::core::CSettings settings;
    // Cleared before the read, so a failed load leaves no templates. Pointers handed out by Find
    // are invalid from here on.
    m_Templates.clear();
    if (!settings.LoadXml(kPath))
        return false;
    ReadDocument(settings);
    return true;
}

bool CShakeTemplates::LoadFromMemory(std::string_view xml)
{
    mw::core::CSettings settings;
    m_Templates.clear();
    if (!settings.LoadXmlFromMemory(xml.data(), xml.size()))
        return false;
    ReadDocument(settings);
    return true;
}

void CShakeTemplates::ReadDocument(const mw::core::CSettings& settings)
{
    // The first "template" of the top element and every element after it.
    const mw::core::CSettingsGroup* root = settings.FirstChild();
    const mw::core::CSettingsGroup* node = root ? root->FindChild(mw::core::CFixedString88("template")) : nullptr;
    for (; node; node = node->NextSibling())
        m_Templates.push_back(ReadTemplate(*node));
}

const CShakeParams* CShakeTemplates::Find(const mw::core::CFixedString& id) const
{
    for (const CShakeTemplate& shake : m_Templates)
        if (shake.id.Equals(id))
            return &shake.params;
    return nullptr;
}

// ---- CShakeSceneEffect

CShakeSceneEffect::CShakeSceneEffect(qe::CScene* scene) : CSceneEffectBase(scene) {}

bool CShakeSceneEffect::SetScene(qe::CScene* scene)
{
    if (!scene)
        return false;
    MoveTo(scene);
    return true;
}

bool CShakeSceneEffect::SetTemplate(const mw::core::CFixedString& id)
{
    // The id is stored before the lookup, so an unknown one is still reported by GetTemplate and
    // written to the save.
    m_TemplateId.AssignN(static_cast<const char*>(id.RawChars()), id.Length());
    const CShakeParams* params = GetOwner() ? GetOwner()->GetShakeTemplates().Find(m_TemplateId) : nullptr;
    if (!params)
        return false;
    m_Params = *params;
    return true;
}

void CShakeSceneEffect::SetOwner(CSceneEffectManager* manager)
{
    SetManager(manager);
    // Drawn from the parameters held at this moment; a later SetTemplate does not draw the
    // countdown again.
    m_Countdown = m_Params.initialDelay.Draw();
}

void CShakeSceneEffect::Update(uint32_t elapsedMs)
{
    if (IsFinished())
        return;
    if (m_State == Waiting)
    {
        // Signed 64-bit arithmetic is needed because elapsedMs is unsigned. With 10 ms left and a
        // frame of 16 ms the result is -6: the cycle starts now and the extra 6 ms are dropped.
        const int64_t left = int64_t(m_Countdown) - int64_t(elapsedMs);
        m_Countdown = int32_t(std::max<int64_t>(left, INT32_MIN));
        if (m_Countdown <= 0)
        {
            m_Countdown = 0;
            Start();
        }
    }
    if (m_JustStarted)
    {
        // Start sets the flag earlier in this same call, so the time that ended the delay is not
        // also used to move the axes.
        m_JustStarted = false;
        return;
    }
    if (m_State != Shaking)
        return;
    StepAxis(m_Horiz, m_Vert, m_Params.frequencyHoriz, elapsedMs);
    // A cycle ended by the horizontal axis leaves the vertical one at rest.
    if (m_State == Shaking && !IsFinished())
        StepAxis(m_Vert, m_Horiz, m_Params.frequencyVert, elapsedMs);
    // Reduced after both axes have moved, so they judge the fade and the end by the time left
    // before this frame. The floor of 0 is what OnAxisEdge waits for.
    if (m_State == Shaking)
        m_TimeLeft = int32_t(std::max<int64_t>(int64_t(m_TimeLeft) - int64_t(elapsedMs), 0));
}

void CShakeSceneEffect::Start()
{
    // The real-window tests watch for the shake by this line: it goes out at once.
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "scene shake %s on %s label %s", m_TemplateId.c_str(),
              GetScene() ? GetScene()->GetId().c_str() : "", GetLabel().c_str());
    log.Flush();
    m_State = Shaking;
    // NewSwing compares the time left with the fade time, and AddZoom uses the time left, so these
    // values have to be set before those calls. A main part of 150 ms and a fade of 1200 ms give a
    // cycle of 1350 ms, whose last 1200 ms fade.
    m_TimeLeft = m_Params.mainDuration.Draw();
    const int32_t fade = m_Params.fadeTime.Draw();
    m_TimeLeft = int32_t(std::min<int64_t>(int64_t(m_TimeLeft) + fade, INT32_MAX));
    m_FadeTime = fade;
    m_Horiz.offset = 0.0f;
    m_Horiz.direction = 1;
    m_Horiz.baseAmplitude = m_Params.amplitudeHoriz.Draw();
    NewSwing(m_Horiz, m_Params.randAdditionHoriz);
    m_Vert.offset = 0.0f;
    m_Vert.direction = 1;
    m_Vert.baseAmplitude = m_Params.amplitudeVert.Draw();
    NewSwing(m_Vert, m_Params.randAdditionVert);
    AddZoom();
    m_JustStarted = true;
}

// Sets how far the axis travels before it turns. The base amplitude is drawn once per cycle, while
// the addition is drawn anew for each swing. With base 10, addition 15 and 600 ms left of a 1200
// ms fade, the factor is sin(1.5 * pi / 2), about 0.707, and the swing about 17.7.
void CShakeSceneEffect::NewSwing(SAxis& axis, const CRandomRange& addition)
{
    const int32_t extra = addition.Draw();
    float factor = 1.0f;
    if (m_TimeLeft <= m_FadeTime)
    {
        // The sine falls from 1 at the start of the fade to 0 at its end; a
        // fade of no time is over at once (the quotient would be 0 / 0).
        factor = m_FadeTime > 0
                     ? float(std::sin((double(m_FadeTime - m_TimeLeft) / double(m_FadeTime) + 1.0) * 1.5707964))
                     : 0.0f;
    }
    axis.swing = float(int64_t(axis.baseAmplitude) + extra) * factor;
}

// With a swing of 25, a frequency of 30 and frames of 16 ms, the offset grows by 12 a frame: 12,
// 24, then 36, which is cut to 25 before the axis turns. A swing of 0 counts as being at its edge
// on every step.
void CShakeSceneEffect::StepAxis(SAxis& axis, SAxis& other, float frequency, uint32_t elapsedMs)
{
    // The offset travels the swing amplitude `frequency` times a second.
    axis.offset += axis.swing * frequency / 1000.0f * float(elapsedMs) * float(axis.direction);
    if (std::fabs(axis.offset) < axis.swing)
        return;
    axis.offset = float(axis.direction) * axis.swing;
    // An axis stopped here keeps its direction, so its next step passes the edge again and
    // OnAxisEdge is asked once more.
    if (OnAxisEdge(axis, other))
        return;
    // The address tells which axis this is, so the argument must be one of the two members and not
    // a copy.
    NewSwing(axis, &axis == &m_Horiz ? m_Params.randAdditionHoriz : m_Params.randAdditionVert);
    axis.direction = -axis.direction;
}

bool CShakeSceneEffect::OnAxisEdge(SAxis& axis, const SAxis& other)
{
    // While time is left an edge is just a turning point.
    if (m_TimeLeft > 0 || IsFinished())
        return false;
    if (!axis.edgeReached)
    {
        axis.edgeReached = true;
        return true;
    }
    // The first arrival only marks the axis. The cycle ends on a later arrival of a marked axis,
    // provided the other one is marked too.
    if (other.edgeReached)
        EndCycle();
    return true;
}

void CShakeSceneEffect::EndCycle()
{
    if (m_Params.oneShot)
    {
        mw::core::CLog::GetInstance().Print("game", 1, "scene shake %s ended", m_TemplateId.c_str());
        mw::core::CLog::GetInstance().Flush();
        // m_State stays Shaking after this, which is why Update tests IsFinished as well as the
        // state.
        Finish();
        return;
    }
    // The offsets go back to 0 so that the scene rests in place, and the next Start draws fresh
    // values after the repeat delay.
    m_State = Waiting;
    m_Countdown = m_Params.repeatDelay.Draw();
    m_Horiz.offset = 0.0f;
    m_Vert.offset = 0.0f;
}

// Runs for each cycle, so a cycled shake adds a new zoom every time it starts. The zoom holds for
// the whole time left, fade included.
void CShakeSceneEffect::AddZoom()
{
    CSceneEffectManager* owner = GetOwner();
    if (!owner)
        return;
    auto zoom = std::make_shared<CDrawAttentionEffect>(GetScene());
    CDrawAttentionEffect::SParameters& p = zoom->GetParameters();
    p.timeIn = m_Params.zoomInTime;
    p.timeStop = m_TimeLeft;
    p.timeOut = m_Params.zoomOutTime;

    int width = 1920;
    int height = 1080;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
            renderer->GetSourceSize(width, height);
    // The width is brought to a design height of 768: 1920 x 1080 gives about 1365.3, and a 4:3
    // screen gives 1024.
    const float wide = height > 0 ? float(width) / (float(height) / 768.0f) : 1024.0f;
    // The largest possible offset counts twice, once for each side. With the default ranges this
    // is 25 * 2 / 1365.3 + 1, about 1.037, or about 1.049 at a width of 1024; the vertical zoom is
    // 17 * 2 / 768 + 1, about 1.044.
    const float zoomH =
        float(int64_t(m_Params.amplitudeHoriz.GetMax()) + m_Params.randAdditionHoriz.GetMax()) * 2.0f / wide + 1.0f;
    const float zoomV =
        float(int64_t(m_Params.amplitudeVert.GetMax()) + m_Params.randAdditionVert.GetMax()) * 2.0f / 768.0f + 1.0f;
    // The horizontal zoom is considered only at a width of 1024. With the defaults a 4:3 screen
    // takes 1.049 and a 1920 x 1080 one takes 1.044.
    p.enlargeCoef = std::fabs(1024.0f - wide) < 0.01f && zoomH > zoomV ? zoomH : zoomV;
    // The zoom goes into the owner's pending list, so adding it from within an Update does not
    // alter the active list being advanced.
    owner->AddEffect(zoom);
}

void CShakeSceneEffect::BeginRender(mw::graphics::CRenderer& renderer, bool clipToScene)
{
    if (m_State != Shaking)
        return;
    renderer.PushState();
    // The clip is set before the translation is multiplied in, so the frame is taken without this
    // effect's offset.
    if (clipToScene)
        ClipToScene(renderer);
    const float scale = GetOwner() ? GetOwner()->GetScreenScale() : 1.0f;
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(m_Horiz.offset * scale, m_Vert.offset * scale));
}

void CShakeSceneEffect::EndRender(mw::graphics::CRenderer& renderer)
{
    // Tests the same state as BeginRender to keep push and pop paired; m_State must not change
    // between the two calls.
    if (m_State == Shaking)
        renderer.PopState();
}

void CShakeSceneEffect::OnTopSceneChanged(qe::CSceneView& view)
{
    // Unlike Interrupt this does not look at the state: a one-shot still waiting finishes too, and
    // a waiting cycled shake draws a new delay.
    if (view.GetScene() != GetScene())
        EndCycle();
}

void CShakeSceneEffect::Interrupt()
{
    if (m_State == Shaking)
        EndCycle();
}

void CShakeSceneEffect::Abort(int32_t argument)
{
    (void)argument;
    Interrupt();
}

void CShakeSceneEffect::SaveState(qe::CStateWriter& writer)
{
    // The order is fixed, as the type and scene are read back by the manager and the other two by
    // LoadState. The state, countdown and time left are not written, so a restored shake begins in
    // Waiting.
    writer.WriteString(mw::core::CFixedString88(kTypeName));
    // An empty name is written when there is no scene, so the entry still has its four names.
    writer.WriteString(GetScene() ? GetScene()->GetId() : mw::core::CFixedString88(""));
    writer.WriteString(m_TemplateId);
    writer.WriteString(GetLabel());
}

bool CShakeSceneEffect::LoadState(qe::CStateReader& reader)
{
    mw::core::CFixedString88 id;
    mw::core::CFixedString88 label;
    // Both names are read before anything is changed, so a failed read leaves the effect as it
    // was.
    if (!qe::ReadNameRecord(reader, id) || !qe::ReadNameRecord(reader, label))
        return false;
    // The result is ignored: with an unknown template the effect keeps its present parameters and
    // the load still succeeds.
    SetTemplate(id);
    SetLabel(label);
    return true;
}

} // namespace game
