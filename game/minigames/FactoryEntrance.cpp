/*
 * Runs a matching puzzle of worms and lizards as a small state machine. LoadSettings fills the
 * five records; m_LizardCount stays 0 unless all five are there, and input depends on it.
 * OnMouseClick takes a worm from its place to the pointer, then either into a flight back or into
 * a lure, with m_Carried and m_Luring naming the lizard concerned. Update advances flights, clips
 * and faders, and once the lure fader is hidden calls EndLure, then TestFinish, which starts
 * m_FinishMs when no lizard is left. A skip takes the same route with all the remaining lizards at
 * once.
 */
#include "game/minigames/FactoryEntrance.h"

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/SceneDrawables.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

const mw::core::CFixedString88 kGearClip("mg_factory_caterpillar_gear");
const mw::core::CFixedString88 kLampClip("mg_factory_lamp_light02");
const mw::core::CFixedString88 kTextsClip("mg_lizards_texts");
const mw::core::CFixedString88 kSceneGear("clip_gear");
const mw::core::CFixedString88 kGearSound("ambient_gear_01");
const mw::core::CFixedString88 kSparksSound("ambient_sparks_01");
const mw::core::CFixedString88 kMechanismSound("ambient_mechanism_02_2");
// A looping sound's repeat count: without end.
constexpr int kForever = 2147483647;

void SetCursor(int32_t id)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

// Draws the clip under the renderer's colour with its alpha replaced.
void RenderWithAlpha(mw::graphics::CRenderer& renderer, CSelfScalingClip& clip, int32_t alpha)
{
    renderer.PushColor();
    mw::graphics::CColor color = renderer.GetColor();
    color.a = int16_t(std::clamp(alpha, 0, 255));
    renderer.SetColor(color);
    clip.Render(renderer);
    renderer.PopColor();
}

} // namespace

CFactoryEntrance::CFactoryEntrance() = default;
CFactoryEntrance::~CFactoryEntrance() = default;

qe::CSceneObject* CFactoryEntrance::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CFactoryEntrance::LoadSettings()
{
    qe::CScene* scene = GetScene();
    const mw::core::CPointF centre = SceneCentre(scene);
    LoadOnScene(m_Gear, scene, kGearClip, m_Width, m_Height, m_Scale);
    LoadOnScene(m_Lamp, scene, kLampClip, m_Width, m_Height, m_Scale);
    LoadOnScene(m_Texts, scene, kTextsClip, m_Width, m_Height, m_Scale);
    for (CSelfScalingClip* clip : {&m_Gear, &m_Lamp, &m_Texts})
        clip->SetPosition(centre);
    CMinigameSettings settings;
    settings.LoadFile(kSettingsFile);
    const auto& children = settings.Root().GetChildren();
    auto first = std::find_if(children.begin(), children.end(), [](const auto& child) {
        return mw::core::CFixedString88("lizard").Equals(child->GetName());
    });
    // Everything from the first lizard to the end counts, whatever its name: seven children with
    // the first lizard at index 2 give 5 and pass, while one more at the end gives 6 and fails.
    // With no lizard the count is 0.
    const size_t count = size_t(children.end() - first);
    m_LizardCount = 0;
    m_Carried = -1;
    m_Luring = -1;
    if (count != size_t(kLizards))
    {
        // Each lizard needs its own record, and the machine starts only with all five gone.
        mw::core::CLog::GetInstance().Print("game", 3, "factory entrance: %s holds %zu lizards; exactly %d are needed",
                                            kSettingsFile, count, kLizards);
        return;
    }
    for (int32_t i = 0; i < kLizards; ++i, ++first)
    {
        const mw::core::CSettingsGroup& element = **first;
        SLizard& lizard = m_Lizards[size_t(i)];
        lizard = SLizard();
        LoadOnScene(lizard.resting, scene, NameOf(element, "lizard_normal"), m_Width, m_Height, m_Scale);
        LoadOnScene(lizard.running, scene, NameOf(element, "lizard_run"), m_Width, m_Height, m_Scale);
        lizard.resting.SetPosition(centre);
        lizard.running.SetPosition(centre);
        lizard.lizardArea = scene ? scene->GetAreaObject(NameOf(element, "lizard_area")) : nullptr;
        LoadOnScene(lizard.wormInPlace, scene, NameOf(element, "worm_on_place"), m_Width, m_Height, m_Scale);
        LoadOnScene(lizard.wormCarried, scene, NameOf(element, "worm_on_cursor"), m_Width, m_Height, m_Scale);
        lizard.rest = ReadFloatPair(ValueOf(element, "worm_end_pos"));
        lizard.wormInPlace.SetPosition(centre);
        // The carried worm is placed by its own rest point, where its flights end, not at the
        // centre like the clips that cover the scene.
        lizard.wormCarried.SetPosition(lizard.rest);
        lizard.offset = ReadFloatPair(ValueOf(element, "worm_offset_from_cursor"));
        lizard.wormArea = scene ? scene->GetAreaObject(NameOf(element, "worm_area")) : nullptr;
    }
    // Set before Resize, which walks m_LizardCount records and would otherwise pass over the new
    // clips.
    m_LizardCount = kLizards;
    Resize(m_Width, m_Height, m_Scale);
    // Every clip that is drawn later has its first frame ready.
    for (int32_t i = 0; i < kLizards; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        lizard.resting.Update(1);
        lizard.running.Update(1);
        lizard.wormCarried.Update(1);
        m_Gear.Update(1);
        m_Lamp.Update(1);
    }
}

bool CFactoryEntrance::TakesInput() const
{
    // A refused settings file leaves the count at 0, so the puzzle then takes no mouse input at
    // all, though Skip still ends it.
    return m_View && m_LizardCount == kLizards && !IsWon() && CGameWindow::GetInstance();
}

int32_t CFactoryEntrance::FreeWormAt(mw::core::CPointF scenePoint) const
{
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        const SLizard& lizard = m_Lizards[size_t(i)];
        if (!lizard.lured && !lizard.carried && lizard.flight.IsResting() && HitsObject(lizard.wormArea, scenePoint))
            return i;
    }
    return -1;
}

mw::core::CPointF CFactoryEntrance::GetWormPosition(int32_t lizard) const
{
    return PositionOf(m_Lizards[size_t(lizard)].wormCarried);
}

int CFactoryEntrance::PlayForever(const mw::core::CFixedString88& name, int playing)
{
    // The old loop has no end of its own, so it must be stopped before its handle is overwritten.
    StopSound(playing);
    const int handle = PlaySound(name);
    if (handle != 0)
        mw::sound::CAudioManager::GetInstance().SetSoundRepeat(handle, kForever);
    return handle;
}

void CFactoryEntrance::StopGears()
{
    for (SLizard& lizard : m_Lizards)
    {
        StopSound(lizard.gearSound);
        lizard.gearSound = 0;
    }
}

void CFactoryEntrance::Attach(qe::CSceneView& view)
{
    m_View = &view;
    m_Carried = -1;
    // A lure cut short by leaving the scene is dropped: the lizard waits for its worm again.
    m_Luring = -1;
    // Carrying and flights do not outlast a visit: each worm is back at rest, and the gear sounds
    // that Detach stopped start again for the lizards already lured.
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        lizard.carried = false;
        lizard.flight.Land();
        lizard.wormCarried.SetPosition(lizard.rest);
        if (lizard.lured)
            lizard.gearSound = PlayForever(kGearSound, lizard.gearSound);
    }
    m_LureFader.Show();
    m_WormFader.Show();
    // A skip cut short by leaving the scene fades on from the start.
    if (m_Skipped && m_FinishMs == 0)
        FadeLure();
    LogParts();
}

// m_FinishMs is kept, and Update does nothing without a view, so a machine already started goes on
// from the same millisecond after the next Attach.
void CFactoryEntrance::Detach()
{
    m_View = nullptr;
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        lizard.wormCarried.SetPosition(PositionOf(lizard.wormCarried));
    }
    StopGears();
    StopSound(m_SparksSound);
    StopSound(m_MechanismSound);
    m_SparksSound = m_MechanismSound = 0;
}

void CFactoryEntrance::FadeLure()
{
    // The worm is gone halfway through the cross-fade, after 300 of 600 ms; only the longer lure
    // fader decides when EndLure runs.
    m_LureFader.FadeOut(kLureMs);
    m_WormFader.FadeOut(kWormFadeMs);
}

void CFactoryEntrance::Skip()
{
    // Once the machine runs (or the puzzle is over) the finish comes by itself.
    if (IsWon() || m_FinishMs > 0)
        return;
    // Only the flag and the fade are set here. Update calls EndLure when the fade is over, and
    // Attach starts the fade again if the scene was left before that.
    m_Skipped = true;
    FadeLure();
}

bool CFactoryEntrance::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    // While a lizard is lured (or the skip's fade runs) the worm is on its way: clicks wait.
    if (!TakesInput() || m_Luring >= 0 || m_Skipped || m_FinishMs > 0 || !ToScene(m_View, point, scenePoint))
        return false;
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        if (!lizard.carried || !HitsObject(lizard.lizardArea, scenePoint))
            continue;
        // The lizard's carried flag and m_Carried stay set through the lure, because Render draws
        // the fading worm by m_Carried; EndLure clears both.
        FadeLure();
        m_Luring = i;
        SetCursor(CGameCursor::kCursorArrow);
        lizard.gearSound = PlayForever(kGearSound, lizard.gearSound);
        return true;
    }
    if (m_Carried >= 0)
    {
        SLizard& lizard = m_Lizards[size_t(m_Carried)];
        // Letting go uses up the click, even over another worm, so picking that one up takes a
        // second click.
        lizard.flight.Launch();
        lizard.carried = false;
        m_Carried = -1;
        return true;
    }
    const int32_t worm = FreeWormAt(scenePoint);
    if (worm < 0)
        return false;
    // The worm's clip stays at its rest point until OnMouseMove first places it.
    m_Lizards[size_t(worm)].carried = true;
    m_Carried = worm;
    return true;
}

bool CFactoryEntrance::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!TakesInput() || !ToScene(m_View, point, scenePoint))
        return false;
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        if (!lizard.carried)
            continue;
        // Outside the band the worm stays where it last was and the move is treated as plain
        // hovering. Inside it, a pointer at (500, 300) with an offset of (-20, 10) puts the clip
        // at (480, 310).
        if (IsInCarryBand(scenePoint.x))
        {
            lizard.wormCarried.SetPosition(scenePoint + lizard.offset);
            SetCursor(CGameCursor::kCursorHandFist);
            return true;
        }
        break;
    }
    const bool over = FreeWormAt(scenePoint) >= 0;
    SetMinigameCursor(over);
    return over;
}

void CFactoryEntrance::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    // A negative time counts as 0; cast directly to uint32_t, -1 would become 4294967295.
    const uint32_t elapsed = uint32_t(std::max(ms, 0));
    if (m_FinishMs > 0)
    {
        if (IsWon())
            return;
        // The clock starts at 1. With frames of 16 ms it stands at 2993 after 187 frames; the next
        // would make it 3009, so it is capped at 3000 and the puzzle completes.
        m_FinishMs = std::min(m_FinishMs + int32_t(elapsed), kFinishMs);
        if (m_FinishMs >= kFinishMs)
        {
            // The machine's own sounds go on until the puzzle is gone.
            StopGears();
            Complete();
            return;
        }
    }
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        (lizard.lured ? lizard.running : lizard.resting).Update(elapsed);
        lizard.wormInPlace.Update(elapsed);
        lizard.wormCarried.Update(elapsed);
        if (!lizard.flight.IsResting())
            lizard.wormCarried.SetPosition(lizard.flight.Advance(ms, PositionOf(lizard.wormCarried), lizard.rest));
    }
    // The loop above moves only the resting clip of a lizard not yet lured. Its run has to move
    // too, as Render blends both during a lure.
    if (m_Luring >= 0)
        m_Lizards[size_t(m_Luring)].running.Update(elapsed);
    else if (m_Skipped)
        for (int32_t i = 0; i < m_LizardCount; ++i)
            if (!m_Lizards[size_t(i)].lured)
                m_Lizards[size_t(i)].running.Update(elapsed);
    m_LureFader.Update(elapsed);
    m_WormFader.Update(elapsed);
    if ((m_Luring >= 0 || m_Skipped) && m_LureFader.GetState() == CFader::Hidden)
        EndLure();
    // Tested again because EndLure may have started the machine within this call.
    if (m_FinishMs > 0)
    {
        m_Gear.Update(elapsed);
        m_Lamp.Update(elapsed);
    }
}

void CFactoryEntrance::EndLure()
{
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        // A skip takes every lizard still there, including one whose lure was running; otherwise
        // only the lizard being lured goes.
        if (m_Skipped ? !lizard.lured : i == m_Luring)
        {
            lizard.lured = true;
            lizard.carried = false;
        }
    }
    m_Carried = -1;
    m_Luring = -1;
    // m_Skipped stays set after a skip, so the lure fader has to leave its hidden state here, or
    // Update would call EndLure on each frame.
    m_LureFader.Show();
    m_WormFader.Show();
    TestFinish();
}

void CFactoryEntrance::TestFinish()
{
    if (m_FinishMs > 0)
        return;
    for (int32_t i = 0; i < m_LizardCount; ++i)
        if (!m_Lizards[size_t(i)].lured)
            return;
    // A skip of a puzzle that could not be read ends it all the same.
    if (m_LizardCount == 0)
    {
        Complete();
        return;
    }
    SetCursor(CGameCursor::kCursorArrow);
    // Starts at 1 rather than 0, since 0 means not started wherever this clock is tested.
    m_FinishMs = 1;
    m_Gear.Restart();
    m_Lamp.Restart();
    // Render draws m_Gear from now on, so the scene's own gear clip is hidden.
    if (qe::CScene* scene = GetScene())
        SetShown(scene->GetClipObject(kSceneGear), false);
    m_SparksSound = PlayForever(kSparksSound, m_SparksSound);
    m_MechanismSound = PlayForever(kMechanismSound, m_MechanismSound);
}

void CFactoryEntrance::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View)
        return;
    // The order of drawing is the depth: the gear lies under the lizards, the lamp and the texts
    // over them, and a carried or flying worm on top.
    if (m_FinishMs > 0)
        m_Gear.Render(renderer);
    if (!m_FirstDrawDone)
    {
        // Every picture drawn once unseen, so that none waits for its textures when it first shows.
        m_FirstDrawDone = true;
        renderer.PushColor();
        renderer.SetColor({0, 0, 0, 1});
        for (int32_t i = 0; i < m_LizardCount; ++i)
        {
            SLizard& lizard = m_Lizards[size_t(i)];
            lizard.resting.Render(renderer);
            lizard.running.Render(renderer);
            lizard.wormCarried.Render(renderer);
        }
        m_Gear.Render(renderer);
        m_Lamp.Render(renderer);
        renderer.PopColor();
    }
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        if (i == m_Luring)
        {
            // The two alphas add up to 255: with the fader at 200 the resting clip is drawn at 200
            // and the run at 55.
            RenderWithAlpha(renderer, lizard.resting, m_LureFader.GetAlpha());
            RenderWithAlpha(renderer, lizard.running, 255 - m_LureFader.GetAlpha());
        }
        else
            (lizard.lured ? lizard.running : lizard.resting).Render(renderer);
    }
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        // A worm being lured is left to the m_Carried block below, which fades it; drawn here as
        // well, it would show through at full strength.
        if (lizard.lured || i == m_Luring)
            continue;
        if (lizard.carried || !lizard.flight.IsResting())
            lizard.wormCarried.Render(renderer);
        else
            lizard.wormInPlace.Render(renderer);
    }
    if (m_FinishMs > 0)
        m_Lamp.Render(renderer);
    m_Texts.Render(renderer);
    if (m_Carried >= 0)
    {
        SLizard& lizard = m_Lizards[size_t(m_Carried)];
        if (m_Carried == m_Luring)
            RenderWithAlpha(renderer, lizard.wormCarried, m_WormFader.GetAlpha());
        else
            lizard.wormCarried.Render(renderer);
    }
    for (int32_t i = 0; i < m_LizardCount; ++i)
        if (!m_Lizards[size_t(i)].flight.IsResting())
            m_Lizards[size_t(i)].wormCarried.Render(renderer);
}

void CFactoryEntrance::Resize(int32_t width, int32_t height, float scale)
{
    // Kept for LoadSettings, which loads its clips at the last size given.
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (CSelfScalingClip* clip : {&m_Gear, &m_Lamp, &m_Texts})
        clip->SetScreen(width, height, scale);
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        SLizard& lizard = m_Lizards[size_t(i)];
        for (CSelfScalingClip* clip : {&lizard.wormInPlace, &lizard.wormCarried, &lizard.resting, &lizard.running})
            clip->SetScreen(width, height, scale);
    }
    LogParts();
}

void CFactoryEntrance::LogParts() const
{
    if (!m_View)
        return;
    for (int32_t i = 0; i < m_LizardCount; ++i)
    {
        LogMinigamePart(m_View, m_Lizards[size_t(i)].wormArea);
        LogMinigamePart(m_View, m_Lizards[size_t(i)].lizardArea);
    }
}

} // namespace game
