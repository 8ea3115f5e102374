#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CAreaObject;
class CClipObject;
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// One place where hint mana can show: a group object of a scene whose child
// "clip" is the visible mana and whose optional child "area" is hit instead
// of the clip. The place only shows, hides, enables and disables the clip
// through its state flags; the scene draws it.
class CHintManaHogObject
{
public:
    // A place element (group_object_id, flight_clip_id) of the scene.
    CHintManaHogObject(const mw::core::CSettingsGroup& place, qe::CScene* scene);

    void Enable();
    void Disable();
    void Show();
    void Hide();
    // The clip's position in scene units; (0, 0) without a clip.
    mw::core::CPointF GetPosition() const;
    // The place's own flight clip, else the clip's template name, else empty.
    mw::core::CFixedString88 GetFlightClipId() const;
    // Scene units; never a hidden, disabled or removed clip.
    bool HitTest(mw::core::CPointF point) const;

    // The scene exists and so do the group object and its clip.
    bool IsValid() const { return m_Valid; }
    const mw::core::CFixedString88& GetGroupId() const { return m_GroupId; }
    qe::CClipObject* GetClipObject() const { return m_Clip; }

private:
    // Not owned; the scene's.
    qe::CClipObject* m_Clip = nullptr;
    qe::CAreaObject* m_Area = nullptr;
    mw::core::CFixedString88 m_GroupId;
    bool m_HasArea = false;
    mw::core::CFixedString88 m_FlightClipId;
    bool m_Valid = false;
};

// The mana places of one scene, of which at most one shows at a time. A taken
// mana comes back at another place after the regeneration time.
class CHintManaScene
{
public:
    // The time a taken mana needs to come back; one value for every scene.
    static void SetRegenerationTime(uint32_t ms) { s_RegenerationMs = ms; }
    static uint32_t GetRegenerationTime() { return s_RegenerationMs; }

    // A main_scene or miniscene element (scene_id and its places) of the quest.
    void LoadData(const mw::core::CSettingsGroup& element, qe::CQuest* quest);
    // Hides the current place and starts the countdown.
    void Take();
    // Shows another place than the current one when there are two or more.
    void Respawn();
    void Tick(uint32_t elapsedMs);
    bool HitTest(mw::core::CPointF point) const;
    mw::core::CPointF GetCurrentPosition() const;
    mw::core::CFixedString88 GetCurrentFlightClipId() const;
    // name: a group id, or this scene's id, a slash and a group id.
    bool SetPlaceEnabled(const mw::core::CFixedString& name, bool enable);
    void SaveState(qe::CStateWriter& writer) const;
    // False for an index past the place count.
    bool LoadState(qe::CStateReader& reader);

    qe::CScene* GetScene() const { return m_Scene; }
    size_t GetPlaceCount() const { return m_Places.size(); }
    // The place count when none.
    uint32_t GetCurrentIndex() const { return m_CurrentIndex; }
    uint32_t GetCountdown() const { return m_CountdownMs; }
    bool HasCurrentPlace() const { return m_CurrentIndex < m_Places.size(); }
    // An index drawn as Respawn draws it, the current one avoided where possible.
    uint32_t DrawPlace() const;
    // Makes the index current and shows it.
    void ShowPlace(uint32_t index);

private:
    static uint32_t s_RegenerationMs;

    std::vector<CHintManaHogObject> m_Places;
    uint32_t m_CurrentIndex = 0;
    // Ms until the mana comes back; 0 when nothing is pending.
    uint32_t m_CountdownMs = 0;
    // Not owned; null when the scene id was not found.
    qe::CScene* m_Scene = nullptr;
};

// The miniscenes of one scene group, of which at most one shows mana: the one
// chosen among those the main scene can open now.
class CHintManaMinisceneList
{
public:
    // A scene_group element of the quest.
    CHintManaMinisceneList(const mw::core::CSettingsGroup& group, qe::CQuest* quest);

    // The miniscenes that can be opened now.
    void SetAvailable(qe::CScene* const* scenes, size_t count);
    void Respawn();
    void Take();
    void Update(uint32_t elapsedMs);
    void OnSceneOpened(qe::CScene* scene);
    // The current entry's mana shows.
    bool IsShowing() const;
    // A hit clears a pending take.
    bool HitTest(mw::core::CPointF point);
    bool HitTestHover(mw::core::CPointF point) const;

    std::vector<CHintManaScene>& GetEntries() { return m_Entries; }
    const std::vector<CHintManaScene>& GetEntries() const { return m_Entries; }
    // Null when none.
    CHintManaScene* GetCurrentEntry();
    const CHintManaScene* GetCurrentEntry() const;
    uint32_t GetCurrentEntryIndex() const { return m_CurrentEntry; }
    bool IsTakePending() const { return m_TakePending; }
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);

private:
    bool IsAvailable(const qe::CScene* scene) const;

    std::vector<CHintManaScene> m_Entries;
    // The entry count when none.
    uint32_t m_CurrentEntry = 0;
    // Not owned.
    std::vector<qe::CScene*> m_Available;
    qe::CScene* m_CurrentScene = nullptr;
    bool m_TakePending = false;
    bool m_Initialised = false;
    qe::CScene* m_MainScene = nullptr;
};

} // namespace game
