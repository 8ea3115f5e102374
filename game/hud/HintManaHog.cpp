/*
 * Runs the hint mana of a level: which scene group can be clicked, what a click takes, and when
 * the button gets its charge. LoadDataForLevel builds the groups from the XML, and OnSceneOpened
 * then tells them the open scene, without which they accept no click. A click on mana takes it
 * from the current group and launches the single shared flight; Update later hands the charge to
 * the button while that flight nears its end. Groups other than the current one are updated so
 * their mana can come back. The saved state is the groups' data in loading order, so saving and
 * loading need the same groups.
 */
#include "game/hud/HintManaHog.h"

#include <string_view>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/HintButton.h"
#include "game/hud/HintHost.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/story/Tutorial.h"
#include "gui/CursorManager.h"
#include "gui/XmlValues.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

constexpr const char* kFile = "properties/hint_mana.xml";
constexpr int32_t kTakeHintManaEvent = 33;
constexpr int32_t kHandCursor = 101;
constexpr int32_t kButtonFullText = 778;
// The charge is handed over this many design units before the flight's end.
constexpr float kChargeDistance = 600.0f;
// Miniscenes a main scene is asked for.
constexpr size_t kMaxMiniscenes = 32;

// A missing, unreadable or negative time is reported and stored as 0; the previous value is not
// kept.
void ReadTime(const mw::core::CSettingsGroup& settings, const char* key, uint32_t& out)
{
    int32_t value = 0;
    if (!ReadIntAttribute(settings, key, value) || value < 0)
    {
        mw::core::ShowMessageFormat("CHintManaHog::LoadDataForLevel()", "%s in '%s' is not a number of ms.", key,
                                    kFile);
        value = 0;
    }
    out = uint32_t(value);
}

} // namespace

CHintManaSceneGroup::CHintManaSceneGroup(const mw::core::CSettingsGroup& group, qe::CQuest* quest)
    : m_Miniscenes(group, quest)
{
    // A group without a main scene is reported but still built. It can then match only through its
    // miniscenes, and RefreshAvailability leaves it as it is.
    if (const mw::core::CSettingsGroup* main = group.FindChild(mw::gui::XmlName("main_scene")))
        m_MainScene.LoadData(*main, quest);
    else
        mw::core::ShowMessage("CHintManaSceneGroup::ctr()", "Scene group has no main scene!");
}

// Finds the part that lies in the open scene, the main scene before the current miniscene entry,
// or null. The scene pointers are checked for null first, since otherwise a part without a scene
// would match when no scene is open.
const CHintManaScene* CHintManaSceneGroup::CurrentPart() const
{
    if (m_MainScene.GetScene() && m_MainScene.GetScene() == m_CurrentScene)
        return &m_MainScene;
    const CHintManaScene* entry = m_Miniscenes.GetCurrentEntry();
    if (entry && entry->GetScene() && entry->GetScene() == m_CurrentScene)
        return entry;
    return nullptr;
}

bool CHintManaSceneGroup::HitTest(CPointF point)
{
    const CHintManaScene* part = CurrentPart();
    if (!part)
        return false;
    return part == &m_MainScene ? m_MainScene.HitTest(point) : m_Miniscenes.HitTest(point);
}

// Unlike HitTest, this asks the part directly and stays const, so moving the mouse cannot change
// the group.
bool CHintManaSceneGroup::HitTestHover(CPointF point) const
{
    const CHintManaScene* part = CurrentPart();
    return part && part->HitTest(point);
}

// Miniscene mana is taken through m_Miniscenes and not through the entry, so that the collection
// takes part in it. The game window is asked to serialize afterwards, when the group already holds
// the new state.
void CHintManaSceneGroup::Take()
{
    const CHintManaScene* part = CurrentPart();
    if (part == &m_MainScene)
        m_MainScene.Take();
    else if (part)
        m_Miniscenes.Take();
    if (CGameWindow* window = CGameWindow::GetInstance())
        window->Serialize();
}

CPointF CHintManaSceneGroup::GetTakePosition() const
{
    const CHintManaScene* part = CurrentPart();
    return part ? part->GetCurrentPosition() : CPointF{};
}

CFixedString88 CHintManaSceneGroup::GetFlightClipId() const
{
    const CHintManaScene* part = CurrentPart();
    return part ? part->GetCurrentFlightClipId() : CFixedString88();
}

void CHintManaSceneGroup::SetCurrentScene(qe::CScene* scene)
{
    m_CurrentScene = scene;
    m_Miniscenes.OnSceneOpened(scene);
}

void CHintManaSceneGroup::Update(uint32_t elapsedMs)
{
    // Only a running countdown is ticked, so Respawn comes once, on the step that reaches 0, and
    // not on every later frame.
    if (m_MainScene.GetCountdown() > 0)
    {
        m_MainScene.Tick(elapsedMs);
        if (m_MainScene.GetCountdown() == 0)
            m_MainScene.Respawn();
    }
    if (!m_Miniscenes.IsShowing())
        m_Miniscenes.Update(elapsedMs);
}

void CHintManaSceneGroup::RefreshAvailability()
{
    qe::CScene* main = m_MainScene.GetScene();
    if (!main)
        return;
    qe::CScene* scenes[kMaxMiniscenes] = {};
    const size_t count = main->GetAvailableMiniscenes(scenes, kMaxMiniscenes);
    // The count is capped at the array size, so a report of 40 miniscenes would pass on 32 and not
    // read past the end.
    m_Miniscenes.SetAvailable(scenes, std::min(count, kMaxMiniscenes));
}

void CHintManaSceneGroup::Respawn()
{
    m_MainScene.Respawn();
    m_Miniscenes.Respawn();
}

void CHintManaSceneGroup::SaveState(qe::CStateWriter& writer) const
{
    m_MainScene.SaveState(writer);
    m_Miniscenes.SaveState(writer);
}

bool CHintManaSceneGroup::LoadState(qe::CStateReader& reader)
{
    return m_MainScene.LoadState(reader) && m_Miniscenes.LoadState(reader);
}

// A null scene means that the name is tried in all parts. The search ends at the first part that
// accepts it, the main scene being asked before the miniscenes.
bool CHintManaSceneGroup::SetPlaceEnabled(const mw::core::CFixedString& name, qe::CScene* scene, bool enable)
{
    if (!scene || m_MainScene.GetScene() == scene)
        if (m_MainScene.SetPlaceEnabled(name, enable))
            return true;
    for (CHintManaScene& entry : m_Miniscenes.GetEntries())
        if (!scene || entry.GetScene() == scene)
            if (entry.SetPlaceEnabled(name, enable))
                return true;
    return false;
}

CHintManaHog::CHintManaHog()
{
    // The flight settings are read once here and not again per level. If the file or its settings
    // element is missing, the flight keeps its defaults: no trail, no clip of its own and 700
    // units per second.
    mw::core::CSettings document;
    if (document.LoadXml(kFile))
        if (const mw::core::CSettingsGroup* settings = document.FindChild(mw::gui::XmlName("settings")))
            m_Flight.ReadSettings(*settings);
}

CHintManaHog::~CHintManaHog() = default;

void CHintManaHog::SetHintButton(CHintButton* button)
{
    m_Button = button;
    m_Flight.SetHintButton(button);
}

void CHintManaHog::LoadDataForLevel(qe::CQuest* quest, qe::CScene* scene)
{
    // The old groups go before anything can fail, so a failed load leaves no mana of the previous
    // level. With no groups, index 0 already means that none is current.
    m_Groups.clear();
    m_CurrentGroup = 0;
    if (!quest)
        return;
    mw::core::CSettings document;
    if (!document.LoadXml(kFile))
        return;
    LoadDataForLevel(document, quest, scene);
}

void CHintManaHog::LoadDataForLevel(const mw::core::CSettingsGroup& document, qe::CQuest* quest, qe::CScene* scene)
{
    m_Groups.clear();
    m_CurrentGroup = 0;
    if (!quest)
        return;
    if (const mw::core::CSettingsGroup* settings = document.FindChild(mw::gui::XmlName("settings")))
    {
        ReadTime(*settings, "hint_mana_regeneration_time_easy", m_RegenerationEasy);
        ReadTime(*settings, "hint_mana_regeneration_time_hard", m_RegenerationHard);
        int32_t amount = 0;
        if (!ReadIntAttribute(*settings, "hint_mana_recharge_amount", amount) || amount < 0)
            mw::core::ShowMessageFormat("CHintManaHog::LoadDataForLevel()",
                                        "hint_mana_recharge_amount in '%s' is not a number of ms.", kFile);
        // An amount of 0 also falls back to the default, but without a message.
        m_RechargeAmount = amount > 0 ? amount : kDefaultRechargeMs;
    }
    // A level entered on hard keeps the hard time.
    ApplyRegenerationTime();

    // The first level element whose id equals the quest's id is used; later ones with the same id
    // are ignored.
    const mw::core::CSettingsGroup* level = nullptr;
    for (const auto& child : document.GetChildren())
        if (child->GetName().Equals(1, mw::gui::XmlName("level")) &&
            mw::gui::GetValueText(*child, "id") == quest->GetId().view())
        {
            level = child.get();
            break;
        }
    if (!level)
    {
        mw::core::ShowMessageFormat("CHintManaHog::LoadDataForLevel()", "Couldn't find level '%s' in '%s.'",
                                    quest->GetId().c_str(), kFile);
        return;
    }
    size_t saveBytes = 0;
    for (const mw::core::CSettingsGroup* element = level->FindChild(mw::gui::XmlName("scene_group")); element;
         element = element->NextSibling())
    {
        auto group = std::make_unique<CHintManaSceneGroup>(*element, quest);
        // The saved section has a fixed size: what does not fit is left out.
        if (saveBytes + group->GetSaveBytes() > size_t(kSaveSize))
        {
            mw::core::ShowMessageFormat("CHintManaHog::LoadDataForLevel()",
                                        "The scene groups of level '%s' need more than %d bytes of saved state; "
                                        "the groups from the %zu. on are left out.",
                                        quest->GetId().c_str(), kSaveSize, m_Groups.size() + 1);
            // Loading stops here even if a later, smaller group would fit. The groups kept are
            // therefore the first ones of the level, in file order.
            break;
        }
        saveBytes += group->GetSaveBytes();
        m_Groups.push_back(std::move(group));
    }
    // An index equal to the number of groups stands for no current group, and the click and mouse
    // handlers test for it. Only main scenes are compared, so a miniscene passed in here selects
    // nothing.
    m_CurrentGroup = m_Groups.size();
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (scene && m_Groups[i]->GetMainScene().GetScene() == scene)
        {
            m_CurrentGroup = i;
            break;
        }
}

// The time is set on the class and not on one scene, so a single value serves all groups. It has
// to be applied again whenever the times or the difficulty change.
void CHintManaHog::ApplyRegenerationTime()
{
    CHintManaScene::SetRegenerationTime(m_Difficulty == 1 ? m_RegenerationHard : m_RegenerationEasy);
}

void CHintManaHog::SetDifficulty(int32_t difficulty)
{
    if (difficulty != 0 && difficulty != 1)
        return;
    m_Difficulty = difficulty;
    ApplyRegenerationTime();
}

void CHintManaHog::Resize(int32_t width, int32_t height, float scale)
{
    m_Flight.Resize(width, height, scale);
}

void CHintManaHog::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Flight.IsRunning())
        m_Flight.Render(renderer);
}

void CHintManaHog::Update(uint32_t elapsedMs)
{
    if (!m_Flight.IsRunning())
    {
        // While idle this keeps the flight's view of the button's place up to date for the next
        // Launch.
        m_Flight.Update(elapsedMs);
        m_ChargeGiven = false;
    }
    else
    {
        m_Flight.Update(elapsedMs);
        // Tested after the flight has moved, so a flight that lands in this step still gives its
        // charge. With a path of 1000 units at 700 per second, the charge comes just after 400
        // units, about 0.57 s into the flight. A path shorter than 600 gives it on the first
        // update.
        if (!m_ChargeGiven && m_Flight.GetRemainingDistance() < kChargeDistance)
        {
            m_ChargeGiven = true;
            if (m_Button)
            {
                m_Button->OnManaArriving();
                m_Button->AddCharge(m_RechargeAmount);
            }
        }
    }
    // The current group is skipped, so its countdowns stand still while the player is in its main
    // scene or one of its miniscenes.
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (i != m_CurrentGroup)
            m_Groups[i]->Update(elapsedMs);
}

bool CHintManaHog::OnClick(CPointF point)
{
    if (m_CurrentGroup >= m_Groups.size() || !m_Groups[m_CurrentGroup]->HitTest(point))
        return false;
    CHintManaSceneGroup& group = *m_Groups[m_CurrentGroup];
    // Read before the event goes out, because the tutorial may move to another step when it
    // receives the event.
    const bool tutorialTakesMana = m_Host && m_Host->GetTutorialStepName().view() == "take_hint_mana";

    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(kTakeHintManaEvent);
    if (CTutorial* tutorial = dispatcher.GetTutorial())
    {
        tutorial->OnGameEvent(event);
        tutorial->RecordGameEvent(event);
    }
    dispatcher.Fire(event);
    CFixedString88 sound("hint_energy_click");
    sound.UpdateHash();
    mw::sound::CAudioManager::GetInstance().Play(sound);

    // With a full button the mana stays where it is and only the text is shown, yet the click
    // counts as handled. The tutorial step that teaches taking mana is exempt, as it could not be
    // completed otherwise. The event and the sound have already gone out in both cases.
    if (m_Button && m_Button->IsFull() && !tutorialTakesMana)
    {
        if (m_Host)
            m_Host->ShowDescription(kButtonFullText);
        return true;
    }
    group.Take();
    m_Flight.Launch(group.GetFlightClipId(), group.GetTakePosition());
    return true;
}

bool CHintManaHog::OnMouseMove(CPointF point)
{
    if (m_CurrentGroup >= m_Groups.size() || !m_Groups[m_CurrentGroup]->HitTestHover(point))
        return false;
    mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
    return true;
}

void CHintManaHog::OnSceneOpened(qe::CSceneView& view)
{
    qe::CScene* scene = view.GetScene();
    // Opening a miniscene keeps the current group, so its mana can be clicked there as part of the
    // same group. A main scene without a group clears the choice.
    if (scene && !scene->HasFlag(qe::SceneFlagMiniscene))
    {
        m_CurrentGroup = m_Groups.size();
        for (size_t i = 0; i < m_Groups.size(); ++i)
            if (m_Groups[i]->GetMainScene().GetScene() == scene)
            {
                m_CurrentGroup = i;
                break;
            }
    }
    for (auto& group : m_Groups)
        group->SetCurrentScene(scene);
    // The flight keeps this pointer and uses it to convert its start point, so the view has to
    // outlive that use or be replaced by another call.
    m_Flight.SetSceneView(&view);
}

void CHintManaHog::RefreshAvailability()
{
    for (auto& group : m_Groups)
        group->RefreshAvailability();
}

void CHintManaHog::RespawnAll()
{
    for (auto& group : m_Groups)
    {
        // Availability is refreshed first, so that the respawn works with the miniscenes open at
        // this moment.
        group->RefreshAvailability();
        group->Respawn();
    }
}

// No count or name is written between the groups; LoadState relies on their order alone.
void CHintManaHog::SaveState(qe::CStateWriter& writer) const
{
    for (const auto& group : m_Groups)
        group->SaveState(writer);
}

bool CHintManaHog::LoadState(qe::CStateReader& reader)
{
    // What the groups hold now, put back when the section does not fit.
    qe::CStateWriter before;
    // The limit applied when the groups were loaded ensures that their state fits into this
    // buffer.
    before.Allocate(size_t(kSaveSize));
    SaveState(before);
    for (auto& group : m_Groups)
        if (!group->LoadState(reader))
        {
            // Groups before the failing one have already taken new data, so all of them are
            // restored, not just the last.
            qe::CStateReader restore(before.GetData(), before.GetLength());
            for (auto& restored : m_Groups)
                restored->LoadState(restore);
            return false;
        }
    return true;
}

bool CHintManaHog::SetObjectEnabled(const CFixedString88& name, qe::CScene* scene, bool enable)
{
    // A name with a slash is looked up in all scenes and the given scene is ignored. A plain name
    // needs a scene, and without one nothing is changed and the result is false.
    const bool qualified = name.view().find('/') != std::string_view::npos;
    if (!qualified && !scene)
        return false;
    for (auto& group : m_Groups)
        if (group->SetPlaceEnabled(name, qualified ? nullptr : scene, enable))
            return true;
    return false;
}

bool CHintManaHog::EnableObject(const CFixedString88& name, qe::CScene* scene)
{
    return SetObjectEnabled(name, scene, true);
}

bool CHintManaHog::DisableObject(const CFixedString88& name, qe::CScene* scene)
{
    return SetObjectEnabled(name, scene, false);
}

} // namespace game
