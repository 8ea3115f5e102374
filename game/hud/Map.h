#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/hud/HudPiece.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CFont;
class CSurface;
} // namespace mw::graphics

namespace mw::misc::anim
{
class CClip;
}

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

namespace qe
{
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameWindow;
class CInventoryInterface;

// The notepad's map page: the level's locations drawn on a map, where the
// player is, which places he has visited and where something is left to do.
// A click on a visited location travels there. Two counters (morph objects
// found, notes) and a progress slider share the page. The locations come
// from "properties/map_settings.xml"; points are screen pixels.
class CMap : public CHudPiece
{
public:
    static constexpr int32_t kMaxLocations = 64;
    static constexpr int32_t kMaxMembers = 32;
    // 64 location slots of four u32, then morphs found, progress, not-yet.
    static constexpr int32_t kSaveSize = 1036;

    // One place of the map and the scenes that belong to it.
    struct CLocation
    {
        // The level (quest) id; "CE" for the bonus chapter's places.
        mw::core::CFixedString88 level;
        mw::core::CFixedString88 sceneId;
        // Bound by SetLevel; null for another level or a missing scene.
        qe::CScene* scene = nullptr;
        // Design units of the location's centre.
        int32_t posX = 0;
        int32_t posY = 0;
        // Its placement is the anchor: hover distance, scaling centre, pling.
        CSelfScalingTexture small;
        CSelfScalingTexture big;
        std::u16string name;
        bool hasArrows = false;
        CSelfScalingClip arrows;
        // Set only by a loaded game: neither drawn, hovered nor reachable.
        bool hidden = false;
        bool visited = false;
        // Something can be done here now (Refresh).
        bool hasTask = false;
        // Not visited, reachable from a visited place and leads to a task (Refresh).
        bool newTask = false;
        // The miniscenes and side scenes of the place, at most kMaxMembers;
        // an unbound member (null) never matches.
        std::vector<mw::core::CFixedString88> memberIds;
        std::vector<qe::CScene*> memberScenes;
        // String id shown on a click while locked.
        int32_t lockedText = 0;
        bool locked = false;
        CSelfScalingClip sign;
    };

    // Reads "properties/map_settings.xml"; a missing file leaves no locations.
    explicit CMap(bool bonusChapter = false);
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Replaces the locations by the entries of a settings document (what
    // the constructor reads from the file): the first kMaxLocations kept
    // entries and kMaxMembers members of each; the rest is reported.
    void LoadSettings(const mw::core::CSettingsGroup& document);

    // A level begins: the quest, the inventory and the game window (not
    // owned; the last two may be null), then the scenes of the locations.
    void SetLevel(qe::CQuest& quest, CInventoryInterface* inventory, CGameWindow* window);
    // Where the player is, what is left to do, the notes counter.
    void Refresh();
    void Open();
    bool IsOpen() const { return m_Open; }
    // The last click sent the player to a location.
    bool HasTravelled() const { return m_Travelled; }

    void Resize(int32_t width, int32_t height, float scale) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update(int32_t ms) override;
    // Both take every click and move while the map shows.
    bool OnClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;

    // The main scene changed (or a level began): the location it belongs to
    // becomes visited.
    virtual void MarkSceneVisited(qe::CScene& scene);
    // The first location of that scene id is locked with the text id.
    virtual void LockScene(const mw::core::CFixedString& sceneId, int32_t textId);
    virtual void UnlockScene(const mw::core::CFixedString& sceneId);
    // Never past the maximum.
    virtual void AddProgress(int32_t n);
    // A maximum <= 0 is refused (the old one stays); shown: the game window
    // draws the progress text.
    virtual void SetProgressMax(int32_t max, bool shown);
    int32_t GetProgressMax() const { return m_ProgressMax; }
    int32_t GetProgress() const { return m_Progress; }
    // "Progress: <progress>/<max>" while shown; empty otherwise.
    std::string GetProgressText() const;
    // One more morph object found.
    virtual void AddMorph();
    int32_t GetMorphsFound() const { return m_MorphsFound; }
    // The morph objects of the game in all (51 unless the constants say).
    void SetMorphTotal(int32_t total);
    int32_t GetMorphTotal() const { return m_MorphsTotal; }
    // Every location visited, and shown even before the first bedroom visit.
    virtual void RevealAllScenes();

    int32_t GetSaveSize() const { return kSaveSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False when the bytes run out (nothing is then trusted).
    bool LoadState(qe::CStateReader& reader);

    size_t GetLocationCount() const { return m_Locations.size(); }
    const CLocation& GetLocation(size_t index) const { return *m_Locations[index]; }
    // Index of the location under the pointer, -1 none.
    int32_t GetHovered() const { return m_Hovered; }
    // Index of the location of the shown main scene, -1 none.
    int32_t GetCurrent() const { return m_Current; }
    // No location shows or becomes visited until the bedroom was seen.
    bool IsNotYet() const { return m_NotYet; }
    bool AreMarkersShown() const { return m_MarkersShown; }
    const CFader& GetMarkersFader() const { return m_Markers; }
    // The knob's design offset from the centre and its text.
    float GetKnobOffsetX() const { return m_KnobOffsetX; }
    const std::string& GetKnobText() const { return m_KnobText; }
    const std::string& GetMorphText() const { return m_MorphText; }
    const std::string& GetNotesText() const { return m_NotesText; }

protected:
    // The scene in the game window's main view; null without one.
    virtual qe::CScene* ShownMainScene() const;

private:
    // A location's anchor: the screen centre of its small texture.
    mw::core::CPointF AnchorOf(const CLocation& location) const;
    bool IsLocationScene(const CLocation& location, const qe::CScene* scene) const;
    // Scene-to-scene reach through passages, to depth 4.
    static bool Reach(const qe::CScene* from, const qe::CScene* to, int32_t depth);
    bool Reachable(size_t index) const;
    bool LeadsToTask(size_t index, std::vector<bool>& examined) const;
    int32_t FindLocationOfScene(const qe::CScene* scene) const;
    bool ComputeHasTask(const CLocation& location) const;
    void ReportUnboundMembers(const CLocation& location) const;
    // The knob's place and text from progress and maximum.
    void UpdateKnob();
    void UpdateMorphText();
    void ResizePiece(CSelfScalingRenderObject& piece);
    // Rendering steps.
    void RenderPicture(mw::graphics::CRenderer& renderer, size_t index, int32_t alpha);
    void RenderSign(mw::graphics::CRenderer& renderer, size_t index);
    void RenderGlow(mw::graphics::CRenderer& renderer, size_t index, int32_t alpha);
    void RenderPling(mw::graphics::CRenderer& renderer, bool full);
    void RenderSignature(mw::graphics::CRenderer& renderer);

    bool m_BonusChapter = false;
    std::vector<std::unique_ptr<CLocation>> m_Locations;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    bool m_Open = false;
    bool m_Travelled = false;
    // Not owned.
    qe::CQuest* m_Quest = nullptr;
    CInventoryInterface* m_Inventory = nullptr;
    CGameWindow* m_Window = nullptr;
    int32_t m_Hovered = -1;
    int32_t m_Current = -1;
    CSelfScalingTexture m_Background;
    CSelfScalingClip m_Pling;
    // Design point the pling stands at.
    mw::core::CPointF m_PlingAt;
    CSelfScalingClip m_Legend;
    CSelfScalingClip m_MorphClip;
    std::shared_ptr<mw::misc::anim::CClip> m_Glow;
    // Screen pixels, seen while the markers were fully shown.
    mw::core::CPointF m_Pointer;
    CSelfScalingTexture m_Ticked;
    CSelfScalingTexture m_Unticked;
    bool m_MarkersShown = true;
    CFader m_Markers;
    CSelfScalingClip m_Slider;
    CSelfScalingClip m_Knob;
    CSelfScalingTexture m_CloseNormal;
    CSelfScalingTexture m_CloseOver;
    bool m_CloseHovered = false;
    bool m_CheckboxHovered = false;
    int32_t m_MorphsFound = 0;
    int32_t m_MorphsTotal = 51;
    int32_t m_Progress = 0;
    int32_t m_ProgressMax = 100;
    bool m_ProgressShown = false;
    bool m_NotYet = false;
    const mw::graphics::CFont* m_Font = nullptr;
    // The signature's left, middle and right pieces.
    mw::graphics::CSurface* m_Signature[3] = {nullptr, nullptr, nullptr};
    float m_KnobOffsetX = -625.0f;
    std::string m_KnobText;
    std::string m_MorphText;
    std::string m_NotesText;
};

} // namespace game
