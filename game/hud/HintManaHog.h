#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/HintManaFlight.h"
#include "game/hud/HintManaScene.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CHintButton;
class CHintHost;

// One main scene and its miniscenes, as hint mana sees them: one mana in the
// main scene and one among the miniscenes it can open.
class CHintManaSceneGroup
{
public:
    // A scene_group element of the level quest.
    CHintManaSceneGroup(const mw::core::CSettingsGroup& group, qe::CQuest* quest);

    // Scene units of the current scene; a hit in a miniscene clears its pending take.
    bool HitTest(mw::core::CPointF point);
    bool HitTestHover(mw::core::CPointF point) const;
    // Takes the mana of the current scene and asks the game to save.
    void Take();
    mw::core::CPointF GetTakePosition() const;
    mw::core::CFixedString88 GetFlightClipId() const;
    void SetCurrentScene(qe::CScene* scene);
    void Update(uint32_t elapsedMs);
    void RefreshAvailability();
    void Respawn();
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);
    bool SetPlaceEnabled(const mw::core::CFixedString& name, qe::CScene* scene, bool enable);
    // Bytes of its saved state: 12 and 8 for each miniscene.
    size_t GetSaveBytes() const { return 12 + 8 * m_Miniscenes.GetEntries().size(); }

    CHintManaScene& GetMainScene() { return m_MainScene; }
    CHintManaMinisceneList& GetMiniscenes() { return m_Miniscenes; }
    qe::CScene* GetCurrentScene() const { return m_CurrentScene; }

private:
    // The part whose scene is the current one; null when neither is.
    const CHintManaScene* CurrentPart() const;

    CHintManaScene m_MainScene;
    CHintManaMinisceneList m_Miniscenes;
    // Not owned.
    qe::CScene* m_CurrentScene = nullptr;
};

// The hint mana of a level: animated mana objects placed in its scenes that
// the player collects to recharge the hint button. A taken mana flies to the
// button and comes back at another place of its scene after the regeneration
// time, but only while the player is away from its group of scenes. The HUD
// owns one and forwards frames, input, scene changes and saving to it.
class CHintManaHog
{
public:
    static constexpr int32_t kSaveSize = 17152;
    static constexpr int32_t kDefaultRechargeMs = 15000;

    // Reads the flight's settings from "properties/hint_mana.xml".
    CHintManaHog();
    virtual ~CHintManaHog();
    CHintManaHog(const CHintManaHog&) = delete;
    CHintManaHog& operator=(const CHintManaHog&) = delete;

    void SetHintButton(CHintButton* button);
    // The running game (not owned; null: none).
    void SetHost(CHintHost* host) { m_Host = host; }
    // Rebuilds the groups of the level quest from "properties/hint_mana.xml"
    // and selects the scene's group.
    void LoadDataForLevel(qe::CQuest* quest, qe::CScene* scene);
    // The same from documents already read: their top-level elements.
    void LoadDataForLevel(const mw::core::CSettingsGroup& document, qe::CQuest* quest, qe::CScene* scene);
    void Resize(int32_t width, int32_t height, float scale);
    void Render(mw::graphics::CRenderer& renderer);
    void Update(uint32_t elapsedMs);
    // Points of the top scene; true when the click took a mana.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    // The mana follows the scene that the view now shows on top.
    virtual void OnSceneOpened(qe::CSceneView& view);
    void RefreshAvailability();
    void RespawnAll();
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing changed, when the section does not fit the level's data.
    bool LoadState(qe::CStateReader& reader);
    int32_t GetSaveSize() const { return kSaveSize; }
    // 0 easy, 1 hard; other values change nothing.
    void SetDifficulty(int32_t difficulty);
    // name: a group id (then the scene must be given) or scene id/group id.
    bool EnableObject(const mw::core::CFixedString88& name, qe::CScene* scene);
    bool DisableObject(const mw::core::CFixedString88& name, qe::CScene* scene);

    size_t GetGroupCount() const { return m_Groups.size(); }
    CHintManaSceneGroup& GetGroup(size_t index) { return *m_Groups[index]; }
    // The group count when none.
    size_t GetCurrentGroupIndex() const { return m_CurrentGroup; }
    CHintManaFlight& GetFlight() { return m_Flight; }
    uint32_t GetRegenerationTimeEasy() const { return m_RegenerationEasy; }
    uint32_t GetRegenerationTimeHard() const { return m_RegenerationHard; }
    int32_t GetRechargeAmount() const { return m_RechargeAmount; }

private:
    bool SetObjectEnabled(const mw::core::CFixedString88& name, qe::CScene* scene, bool enable);
    void ApplyRegenerationTime();

    // Not owned.
    CHintButton* m_Button = nullptr;
    CHintHost* m_Host = nullptr;
    std::vector<std::unique_ptr<CHintManaSceneGroup>> m_Groups;
    size_t m_CurrentGroup = 0;
    CHintManaFlight m_Flight;
    // Set once the running flight has handed its charge to the button.
    bool m_ChargeGiven = false;
    uint32_t m_RegenerationEasy = 0;
    uint32_t m_RegenerationHard = 0;
    // Ms of hint charge.
    int32_t m_RechargeAmount = kDefaultRechargeMs;
    // The last difficulty set; -1 before the first. A level loaded later keeps it.
    int32_t m_Difficulty = -1;
};

} // namespace game
