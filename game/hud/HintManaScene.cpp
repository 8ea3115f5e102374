/*
 * Moves a hint pickup between the places of a scene, and between the miniscenes of a group, by
 * switching state flags on clips the scenes own. A place resolves its objects once, a scene entry
 * keeps the current place and a countdown, and the list keeps the current entry. Taking hides the
 * current place and starts the countdown; the list's update ticks it and, at zero, draws a new
 * entry and place. An index equal to the container's size means "none" throughout. Load the data
 * before restoring a saved state, because saved indices are checked against the loaded counts.
 */
#include "game/hud/HintManaScene.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "gui/XmlValues.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

// The hash is refreshed after the text is set, so the ids that go into the scene and group lookups
// below carry a current one.
CFixedString88 Hashed(std::string_view text)
{
    CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// The scene of the element's scene_id; null without a quest or such a scene.
qe::CScene* FindScene(const mw::core::CSettingsGroup& element, qe::CQuest* quest)
{
    if (!quest)
        return nullptr;
    return quest->FindScene(Hashed(mw::gui::GetValueText(element, "scene_id")));
}

// The element's first child of the name and every later sibling, whatever its name.
template <typename F>
void ForEachFrom(const mw::core::CSettingsGroup& element, const char* name, F&& f)
{
    for (const mw::core::CSettingsGroup* child = element.FindChild(mw::gui::XmlName(name)); child;
         child = child->NextSibling())
        f(*child);
}

} // namespace

// Set this above 0 before the first Take: with 0 the countdown is already over, and the list's
// Update sees nothing to wait for and draws no new place.
uint32_t CHintManaScene::s_RegenerationMs = 0;

// Lookups run from scene to group to clip and area, and a failure leaves later pointers null
// instead of throwing. The caller has to test IsValid before keeping the object.
CHintManaHogObject::CHintManaHogObject(const mw::core::CSettingsGroup& place, qe::CScene* scene)
{
    const std::string& groupObjectId = mw::gui::GetValueText(place, "group_object_id");
    qe::CGroupObject* group = nullptr;
    bool found = false;
    if (scene)
    {
        found = scene->TryGetGroupObject(Hashed(groupObjectId), group);
        if (found)
        {
            // The id is copied from the group itself, with its explicit length. SetPlaceEnabled
            // later matches against this text.
            m_GroupId = Hashed(std::string_view(static_cast<const char*>(group->GetId().RawChars()), group->GetId().Length()));
            // These two checks only report; the place stays usable. They matter because Show and
            // Enable change the clip's flags alone and so can't undo a flag set on the group.
            if (group->HasStateFlag(qe::StateHidden))
                mw::core::ShowMessageFormat(
                    "CHintManaHogObject::ctr()",
                    "Hint mana group '%s' is erroneously hidden. Only the clip within it should be hidden.",
                    m_GroupId.c_str());
            if (group->HasStateFlag(qe::StateNotClickable))
                mw::core::ShowMessageFormat("CHintManaHogObject::ctr()",
                                            "Hint mana group '%s' is erroneously disabled. Only the clip within it "
                                            "should be disabled if necessary.",
                                            m_GroupId.c_str());
        }
        else
            mw::core::ShowMessageFormat("CHintManaHogObject::ctr()", "Couldn't find group '%s/%s'",
                                        scene->GetId().c_str(), groupObjectId.c_str());
    }
    bool hasClip = false;
    if (group)
    {
        hasClip = group->TryGetClipObject(Hashed("clip"), m_Clip);
        m_HasArea = group->TryGetAreaObject(Hashed("area"), m_Area);
    }
    // The pointers are forced to null after a failed lookup, so the other methods can rely on a
    // null test.
    if (!hasClip)
        m_Clip = nullptr;
    if (!m_HasArea)
        m_Area = nullptr;
    m_FlightClipId = Hashed(mw::gui::GetValueText(place, "flight_clip_id"));
    // The area is left out on purpose: without it the clip itself is hit-tested.
    m_Valid = scene && found && hasClip;
}

void CHintManaHogObject::Hide()
{
    // The flag is added to the existing ones, so a disabled clip stays disabled while hidden.
    if (m_Clip)
        m_Clip->SetStateFlags(m_Clip->GetStateFlags() | qe::StateHidden);
}

void CHintManaHogObject::Show()
{
    if (!m_Clip)
        return;
    // A disabled clip keeps its hidden flag here. To bring a disabled place back, call Enable
    // first and Show second, as SetPlaceEnabled does.
    if (!m_Clip->HasStateFlag(qe::StateNotClickable))
        m_Clip->SetStateFlags(uint16_t(m_Clip->GetStateFlags() & ~qe::StateHidden));
    m_Clip->Play();
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const qe::CScene* scene = m_Clip->GetScene();
    log.Print("game", 1, "hint mana shown %s/%s", scene ? scene->GetId().c_str() : "-", m_GroupId.c_str());
    log.Flush();
}

void CHintManaHogObject::Disable()
{
    if (!m_Clip)
        return;
    // A repeated call is reported but still harmless to the flags, since setting the bit twice
    // gives the same value.
    if (m_Clip->HasStateFlag(qe::StateNotClickable))
        mw::core::ShowMessageFormat("CHintManaHogObject::Enable()", "Object '%s' isn't enabled!", m_GroupId.c_str());
    m_Clip->SetStateFlags(m_Clip->GetStateFlags() | qe::StateNotClickable);
}

void CHintManaHogObject::Enable()
{
    if (!m_Clip)
        return;
    if (!m_Clip->HasStateFlag(qe::StateNotClickable))
        mw::core::ShowMessageFormat("CHintManaHogObject::Enable()", "Object '%s' isn't disabled!", m_GroupId.c_str());
    m_Clip->SetStateFlags(uint16_t(m_Clip->GetStateFlags() & ~qe::StateNotClickable));
}

bool CHintManaHogObject::HitTest(CPointF point) const
{
    if (!m_Clip || m_Clip->HasStateFlag(qe::StateNotClickable | qe::StateHidden | qe::StateRemoved))
        return false;
    // The area replaces the clip's shape rather than adding to it. Coordinates are cut toward
    // zero, so 10.7 is tested as 10.
    if (m_HasArea && m_Area)
        return m_Area->HitTest(int(point.x), int(point.y));
    return m_Clip->HitTest(int(point.x), int(point.y));
}

CPointF CHintManaHogObject::GetPosition() const
{
    return m_Clip ? m_Clip->GetPosition() : CPointF{};
}

CFixedString88 CHintManaHogObject::GetFlightClipId() const
{
    if (m_FlightClipId.Length() > 0)
        return m_FlightClipId;
    if (m_Clip)
        return m_Clip->GetClip().GetTemplateName();
    return CFixedString88();
}

// Places are appended, so call this once per object. Without a quest the object stays empty, and
// index 0 over no places also counts as no current place.
void CHintManaScene::LoadData(const mw::core::CSettingsGroup& element, qe::CQuest* quest)
{
    if (!quest)
        return;
    m_Scene = FindScene(element, quest);
    if (m_Scene)
    {
        ForEachFrom(element, "place", [this](const mw::core::CSettingsGroup& place) {
            CHintManaHogObject object(place, m_Scene);
            // Invalid places are dropped, so indices count the valid ones and not the elements in
            // the settings.
            if (object.IsValid())
                m_Places.push_back(object);
        });
        if (m_Scene->HasFlag(qe::SceneFlagMiniscene) && m_Places.empty())
            mw::core::ShowMessageFormat("CHintManaScene::LoadData()", "No hint mana on miniscene '%s'!",
                                        m_Scene->GetId().c_str());
    }
    // One past the last place means none is current, so nothing shows until ShowPlace or Respawn
    // runs.
    m_CurrentIndex = uint32_t(m_Places.size());
    m_CountdownMs = 0;
}

// The current index is kept while the countdown runs, so the next draw can avoid the place just
// taken.
void CHintManaScene::Take()
{
    m_CountdownMs = s_RegenerationMs;
    if (HasCurrentPlace())
        m_Places[m_CurrentIndex].Hide();
}

uint32_t CHintManaScene::DrawPlace() const
{
    const uint32_t count = uint32_t(m_Places.size());
    // With one place the loop below could never leave the current index, and with none the modulo
    // would divide by zero. ShowPlace tolerates the 0 returned for an empty list.
    if (count < 2)
        return 0;
    uint32_t index = m_CurrentIndex;
    // Draws until the index differs. With 3 places and 1 current, the result is 0 or 2; with 3
    // current, meaning none, the first draw is accepted.
    while (index == m_CurrentIndex)
        index = uint32_t(std::rand()) % count;
    return index;
}

void CHintManaScene::ShowPlace(uint32_t index)
{
    m_CurrentIndex = index;
    if (HasCurrentPlace())
        m_Places[m_CurrentIndex].Show();
}

void CHintManaScene::Respawn()
{
    ShowPlace(DrawPlace());
}

void CHintManaScene::Tick(uint32_t elapsedMs)
{
    // Subtracting at most what is left keeps the unsigned value from wrapping: 30 left and 50
    // elapsed gives 0. Reaching 0 shows nothing by itself; the caller has to respawn.
    m_CountdownMs -= std::min(m_CountdownMs, elapsedMs);
}

bool CHintManaScene::HitTest(CPointF point) const
{
    return HasCurrentPlace() && m_Places[m_CurrentIndex].HitTest(point);
}

CPointF CHintManaScene::GetCurrentPosition() const
{
    return HasCurrentPlace() ? m_Places[m_CurrentIndex].GetPosition() : CPointF{};
}

CFixedString88 CHintManaScene::GetCurrentFlightClipId() const
{
    return HasCurrentPlace() ? m_Places[m_CurrentIndex].GetFlightClipId() : CFixedString88();
}

bool CHintManaScene::SetPlaceEnabled(const mw::core::CFixedString& name, bool enable)
{
    std::string_view text(static_cast<const char*>(name.RawChars()), name.Length());
    // With "room/mana1" the part before the first slash must equal this scene's id and "mana1" is
    // then searched. A name without a slash is searched directly, without a scene check.
    if (const size_t slash = text.find('/'); slash != std::string_view::npos)
    {
        if (!m_Scene || m_Scene->GetId().view() != text.substr(0, slash))
            return false;
        text.remove_prefix(slash + 1);
    }
    for (uint32_t i = 0; i < m_Places.size(); ++i)
    {
        if (m_Places[i].GetGroupId().view() != text)
            continue;
        // The flag changes for any matching place, but visibility follows only for the current
        // one, so enabling another place doesn't reveal a second mana.
        if (enable)
        {
            m_Places[i].Enable();
            if (i == m_CurrentIndex)
                m_Places[i].Show();
        }
        else
        {
            m_Places[i].Disable();
            if (i == m_CurrentIndex)
                m_Places[i].Hide();
        }
        return true;
    }
    return false;
}

void CHintManaScene::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteUInt(m_CurrentIndex);
    writer.WriteUInt(m_CountdownMs);
}

bool CHintManaScene::LoadState(qe::CStateReader& reader)
{
    // Both values are read before the check, and nothing is stored on failure. An index equal to
    // the place count is valid and means none: with 3 places, 0 to 3 pass. The clip's flags are
    // not touched here.
    const uint32_t index = reader.ReadUInt();
    const uint32_t countdown = reader.ReadUInt();
    if (reader.Failed() || index > m_Places.size())
        return false;
    m_CurrentIndex = index;
    m_CountdownMs = countdown;
    return true;
}

CHintManaMinisceneList::CHintManaMinisceneList(const mw::core::CSettingsGroup& group, qe::CQuest* quest)
{
    ForEachFrom(group, "miniscene", [this, quest](const mw::core::CSettingsGroup& element) {
        // An entry is kept even when its scene isn't found, which keeps entry indices in step with
        // the settings. Its null scene is never available, so it is never drawn.
        m_Entries.emplace_back();
        m_Entries.back().LoadData(element, quest);
    });
    m_CurrentEntry = uint32_t(m_Entries.size());
    if (const mw::core::CSettingsGroup* main = group.FindChild(mw::gui::XmlName("main_scene")))
        m_MainScene = FindScene(*main, quest);
}

CHintManaScene* CHintManaMinisceneList::GetCurrentEntry()
{
    return m_CurrentEntry < m_Entries.size() ? &m_Entries[m_CurrentEntry] : nullptr;
}

const CHintManaScene* CHintManaMinisceneList::GetCurrentEntry() const
{
    return m_CurrentEntry < m_Entries.size() ? &m_Entries[m_CurrentEntry] : nullptr;
}

bool CHintManaMinisceneList::IsAvailable(const qe::CScene* scene) const
{
    return scene && std::find(m_Available.begin(), m_Available.end(), scene) != m_Available.end();
}

// Doesn't hide the old place, so the previous mana must have been taken before this runs.
void CHintManaMinisceneList::Respawn()
{
    const uint32_t count = uint32_t(m_Entries.size());
    const auto available =
        uint32_t(std::count_if(m_Entries.begin(), m_Entries.end(),
                               [this](const CHintManaScene& entry) { return IsAvailable(entry.GetScene()); }));
    uint32_t index = count;
    if (available > 0)
    {
        // Redraws until the entry is available and, if there is a choice, not the current one.
        // With 4 entries, 1 and 3 available and 1 current, only 3 ends the loop; if 1 alone is
        // available, it is drawn again. The check on the count above guarantees an end.
        do
            index = uint32_t(std::rand()) % count;
        while (!IsAvailable(m_Entries[index].GetScene()) || (index == m_CurrentEntry && available > 1));
    }
    m_CurrentEntry = index;
    if (CHintManaScene* entry = GetCurrentEntry())
        entry->ShowPlace(entry->DrawPlace());
}

void CHintManaMinisceneList::Take()
{
    if (CHintManaScene* entry = GetCurrentEntry())
        entry->Take();
}

bool CHintManaMinisceneList::IsShowing() const
{
    const CHintManaScene* entry = GetCurrentEntry();
    return entry && entry->GetCountdown() == 0;
}

// Only the current entry's countdown runs. If no entry is available when it ends, the list has no
// current entry and waits for SetAvailable to draw one.
void CHintManaMinisceneList::Update(uint32_t elapsedMs)
{
    CHintManaScene* entry = GetCurrentEntry();
    if (!entry || entry->GetCountdown() == 0)
        return;
    entry->Tick(elapsedMs);
    if (entry->GetCountdown() == 0)
        Respawn();
}

void CHintManaMinisceneList::OnSceneOpened(qe::CScene* scene)
{
    m_CurrentScene = scene;
    // A take put off by SetAvailable happens here, once the open scene changes, so the mana
    // doesn't vanish before the player's eyes.
    if (m_TakePending)
    {
        m_TakePending = false;
        Take();
    }
}

// The first call records the set without drawing an entry. Later calls draw one when none is
// current and the set isn't empty.
void CHintManaMinisceneList::SetAvailable(qe::CScene* const* scenes, size_t count)
{
    m_Available.assign(scenes, scenes + count);
    if (const CHintManaScene* entry = GetCurrentEntry(); entry && !IsAvailable(entry->GetScene()))
    {
        // It can no longer be reached: taken now, or when the player leaves it.
        if (entry->GetScene() == m_CurrentScene)
            m_TakePending = true;
        else
            Take();
        m_Initialised = true;
        return;
    }
    if (m_Initialised && !GetCurrentEntry() && !m_Available.empty())
        Respawn();
    m_Initialised = true;
}

bool CHintManaMinisceneList::HitTest(CPointF point)
{
    const CHintManaScene* entry = GetCurrentEntry();
    if (!entry || !entry->HitTest(point))
        return false;
    m_TakePending = false;
    return true;
}

// Same test as HitTest, but pointing at the mana leaves a pending take in place.
bool CHintManaMinisceneList::HitTestHover(CPointF point) const
{
    const CHintManaScene* entry = GetCurrentEntry();
    return entry && entry->HitTest(point);
}

// No entry count is written, so loading needs the same entries in the same order.
void CHintManaMinisceneList::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteUInt(m_CurrentEntry);
    for (const CHintManaScene& entry : m_Entries)
        entry.SaveState(writer);
}

bool CHintManaMinisceneList::LoadState(qe::CStateReader& reader)
{
    const uint32_t index = reader.ReadUInt();
    if (reader.Failed() || index > m_Entries.size())
        return false;
    m_CurrentEntry = index;
    for (CHintManaScene& entry : m_Entries)
        if (!entry.LoadState(reader))
            return false;
    return true;
}

} // namespace game
