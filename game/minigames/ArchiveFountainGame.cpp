/*
 * Plays a button-order puzzle in which m_Presses judges the order and each button's Lit flag
 * decides what is drawn and what can still be pressed. A click lights a button; the fourth starts
 * exactly one of two timers, and Update then lets the light timer darken the buttons or the final
 * timer complete the game. LoadSettings builds the buttons from the settings file, using the
 * screen size last given to Resize.
 */
#include "game/minigames/ArchiveFountainGame.h"

#include <algorithm>
#include <array>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

CArchiveFountainGame::CArchiveFountainGame()
{
    // These are seq values from the settings, not positions in m_Buttons, so the file may list the
    // buttons in any order.
    m_Presses.SetWanted({1, 2, 3, 4});
}

CArchiveFountainGame::~CArchiveFountainGame() = default;

qe::CSceneObject* CArchiveFountainGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CArchiveFountainGame::Skip()
{
    // Both timers are stopped before completing, so a skip made while one runs leaves nothing to
    // fire in a later Update.
    m_FinalTimer.Stop();
    m_LightTimer.Stop();
    Complete();
}

void CArchiveFountainGame::LoadSettings()
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    CMinigameSettings settings;
    settings.LoadFile(kSettingsFile);
    const mw::core::CSettingsGroup& root = settings.Element("Settings");
    m_TimeLightMs = ReadInt(ValueOf(root, "time_light"));
    m_FinalClipMs = ReadInt(ValueOf(root, "final_clip_time"));
    ReadName(ValueOf(root, "sound_on_move"), m_SoundOnMove);
    ReadName(ValueOf(root, "sound_on_click"), m_SoundOnClick);
    ReadName(ValueOf(root, "reset_sound_move"), m_ResetSoundMove);
    ReadName(ValueOf(root, "reset_sound_click"), m_ResetSoundClick);

    qe::CScene* scene = GetScene();
    // Cleared first so that a missing scene or group name leaves the reset button absent instead
    // of keeping pointers from an earlier load.
    m_ResetNormal = m_ResetOn = nullptr;
    mw::core::CFixedString88 resetGroup;
    if (scene && ReadName(ValueOf(root, "reset_button_group"), resetGroup))
    {
        qe::CGroupObject* group = scene->GetGroupObject(resetGroup);
        m_ResetNormal = FindChildOf(group, "normal");
        m_ResetOn = FindChildOf(group, "on");
    }

    // Exactly four buttons: with fewer the order cannot be pressed, and a
    // fifth could be lit and would never go dark again.
    std::vector<const mw::core::CSettingsGroup*> elements;
    for (const auto& child : root.GetChildren())
        if (mw::core::CFixedString88("button").Equals(child->GetName()))
            elements.push_back(child.get());
    m_Buttons.clear();
    if (elements.size() < kButtons)
    {
        log.Print("game", 3, "archive fountain: %s holds %zu buttons, not %zu; the fountain has none", kSettingsFile,
                  elements.size(), kButtons);
        elements.clear();
    }
    else if (elements.size() > kButtons)
    {
        log.Print("game", 3, "archive fountain: %s holds %zu buttons; only the first %zu are used", kSettingsFile,
                  elements.size(), kButtons);
        elements.resize(kButtons);
    }
    // Indexed by seq itself, so slot 0 is spare. With values 1, 2, 2, 4 the second 2 finds its
    // slot taken and is logged; the button is still added, but no set of presses can then give 1,
    // 2, 3, 4.
    std::array<bool, kButtons + 1> seqSeen{};
    for (const mw::core::CSettingsGroup* element : elements)
    {
        CButton button;
        button.Normal = std::make_unique<CSelfScalingTexture>();
        button.On = std::make_unique<CSelfScalingClip>();
        button.Animation = std::make_unique<CSelfScalingClip>();
        const mw::core::CPointF centre{ReadFloat(ValueOf(*element, "art_pos_center_x")),
                                       ReadFloat(ValueOf(*element, "art_pos_center_y"))};
        const std::pair<CSelfScalingRenderObject*, const char*> looks[] = {
            {button.Normal.get(), "clip_normal"}, {button.On.get(), "clip_on"}, {button.Animation.get(), "clip_animation"}};
        for (const auto& [look, key] : looks)
        {
            look->CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
            mw::core::CFixedString88 name;
            if (ReadName(ValueOf(*element, key), name))
                look->Load(name);
            look->SetScreen(m_Width, m_Height, m_Scale);
            look->SetPosition(centre);
        }
        mw::core::CFixedString88 area;
        if (scene && ReadName(ValueOf(*element, "area"), area))
            button.Area = scene->GetAreaObject(area);
        button.Seq = ReadInt(ValueOf(*element, "seq"));
        if (button.Seq >= 1 && button.Seq <= int32_t(kButtons) && !seqSeen[size_t(button.Seq)])
            seqSeen[size_t(button.Seq)] = true;
        else
            log.Print("game", 3, "archive fountain: the seq values of %s are not 1 to %zu each once; the order cannot be pressed",
                      kSettingsFile, kButtons);
        m_Buttons.push_back(std::move(button));
    }
    LogParts();
}

// Lights and recorded presses are cleared together. If only the lights went, the buttons could be
// clicked again while the sequence still held the old presses.
void CArchiveFountainGame::Darken()
{
    for (CButton& button : m_Buttons)
        button.Lit = false;
    m_Presses.Clear();
}

void CArchiveFountainGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    Darken();
    m_LightTimer.Stop();
    LogParts();
}

void CArchiveFountainGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    // A negative step is cut to 0, since as an unsigned number -1 would become 4294967295 ms.
    const uint32_t elapsed = uint32_t(std::max(ms, 0));
    for (CButton& button : m_Buttons)
    {
        // Both clips run even while they are not drawn, which is why OnMouseClick restarts them at
        // the moment they come into view.
        button.On->Update(elapsed);
        button.Animation->Update(elapsed);
    }
    if (m_LightTimer.Advance(ms, m_TimeLightMs))
        Darken();
    if (m_FinalTimer.Advance(ms, m_FinalClipMs))
        Skip();
}

void CArchiveFountainGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View)
        return;
    const bool solved = m_Presses.IsSolved();
    for (CButton& button : m_Buttons)
    {
        // With all four lit in the wrong order IsSolved is false, so the buttons keep their On
        // look until the light timer ends.
        if (!button.Lit)
            button.Normal->Render(renderer);
        else if (solved)
            button.Animation->Render(renderer);
        else
            button.On->Render(renderer);
    }
}

int32_t CArchiveFountainGame::ButtonAt(mw::core::CPointF point) const
{
    mw::core::CPointF scenePoint;
    if (!ToScene(m_View, point, scenePoint))
        return -1;
    // Skipping lit buttons keeps a button from being recorded twice, and once all four are lit no
    // button can be found until Darken runs.
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (!m_Buttons[i].Lit && HitsObject(m_Buttons[i].Area, scenePoint))
            return int32_t(i);
    return -1;
}

bool CArchiveFountainGame::IsOverReset(mw::core::CPointF scenePoint) const
{
    return HitsObject(m_ResetNormal, scenePoint);
}

bool CArchiveFountainGame::OnMouseClick(mw::core::CPointF point)
{
    if (!m_View || IsWon())
        return false;
    const int32_t found = ButtonAt(point);
    if (found >= 0)
    {
        CButton& button = m_Buttons[size_t(found)];
        // The sequence can refuse the press; leaving before Lit is set keeps the lights in step
        // with it.
        if (!m_Presses.Press(button.Seq))
            return false;
        button.Lit = true;
        button.On->Restart();
        // Only a full sequence is judged: 2, 1 is already wrong but gives no sign until two more
        // buttons are lit.
        if (m_Presses.IsFull())
        {
            if (m_Presses.IsInOrder())
            {
                for (CButton& each : m_Buttons)
                    each.Animation->Restart();
                m_FinalTimer.Start();
            }
            else
                m_LightTimer.Start();
        }
        PlaySound(m_SoundOnClick);
        return true;
    }
    mw::core::CPointF scenePoint;
    if (ToScene(m_View, point, scenePoint) && IsOverReset(scenePoint))
    {
        Darken();
        PlaySound(m_ResetSoundClick);
        return true;
    }
    return false;
}

bool CArchiveFountainGame::OnMouseMove(mw::core::CPointF point)
{
    if (!m_View)
        return false;
    const bool overButton = ButtonAt(point) >= 0;
    // Every button maps to index 0, so one latch covers them as a group, and a lit button counts
    // as no button.
    if (m_ButtonHover.Hover(overButton ? 0 : -1))
        PlaySound(m_SoundOnMove);
    mw::core::CPointF scenePoint;
    const bool overReset = ToScene(m_View, point, scenePoint) && IsOverReset(scenePoint);
    if (m_ResetHover.Hover(overReset ? 0 : -1))
        PlaySound(m_ResetSoundMove);
    // The two images swap places, but the hit test stays on the normal one, which is hidden while
    // the pointer is over it.
    SetShown(m_ResetOn, overReset);
    SetShown(m_ResetNormal, !overReset);
    SetMinigameCursor(overButton || overReset);
    return overButton || overReset;
}

void CArchiveFountainGame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (CButton& button : m_Buttons)
    {
        button.Normal->SetScreen(width, height, scale);
        button.On->SetScreen(width, height, scale);
        button.Animation->SetScreen(width, height, scale);
    }
    LogParts();
}

void CArchiveFountainGame::LogParts() const
{
    for (const CButton& button : m_Buttons)
        LogMinigamePart(m_View, button.Area);
    LogMinigamePart(m_View, m_ResetNormal);
}

} // namespace game
