#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/hud/HudPiece.h"
#include "game/hud/SelfScalingClip.h"

namespace qe
{
class CScene;
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

class CHintHost;
class CInventoryInterface;

// Marks, without any pointer, every place of the top scene where the player
// can act now: the hint targets for the hand and for each inventory item,
// the passages to miniscenes with something to do, and the available
// action blocks' objects. After a rebuild all markers stay faded out for 15
// seconds; then they take turns of 15 seconds, one at a time fading in over
// a second. Not drawn on the hard difficulty.
class CActiveAreaMarkers : public CHudPiece
{
public:
    static constexpr const char* kClipName = "gui_screens_game_show_active_area02";
    static constexpr int32_t kTurnMs = 15000;
    // Milliseconds of a whole fade either way.
    static constexpr int32_t kFadeMs = 1000;
    // Passages to miniscenes looked at per build.
    static constexpr size_t kMaxMiniscenes = 32;

    CActiveAreaMarkers();
    ~CActiveAreaMarkers() override;
    CActiveAreaMarkers(const CActiveAreaMarkers&) = delete;
    CActiveAreaMarkers& operator=(const CActiveAreaMarkers&) = delete;

    // The running game (asked whether it is busy) and its inventory; not
    // owned. Without a host nothing is marked.
    void SetHost(const CHintHost* host, const CInventoryInterface* inventory)
    {
        m_Host = host;
        m_Inventory = inventory;
    }
    // Rebuilds for the last view after a scene click.
    virtual void Rebuild();
    // Rebuilds for the view's scene and remembers the view.
    virtual void SetScene(qe::CSceneView& view);

    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    size_t GetMarkerCount() const { return m_Markers.size(); }
    // The marked object (a companion when the scene has one).
    qe::CSceneObject* GetMarkedObject(size_t index) const { return m_Markers[index].second; }
    CSelfScalingClip& GetMarker(size_t index) { return *m_Markers[index].first; }
    size_t GetCurrentIndex() const { return m_CurrentIndex; }
    bool IsQuiet() const { return m_Quiet; }

private:
    void Build(qe::CSceneView* view);
    void Add(qe::CSceneObject* object, qe::CScene* scene);
    // Whether the miniscene has a hint target or an available puzzle.
    bool HasSomethingToDo(const qe::CScene& miniscene) const;

    std::vector<std::pair<std::unique_ptr<CSelfScalingClip>, qe::CSceneObject*>> m_Markers;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // The marker whose turn it is.
    size_t m_CurrentIndex = 0;
    // Milliseconds since the last turn.
    int32_t m_TurnMs = 0;
    // Set by every rebuild: all fade out until the next turn.
    bool m_Quiet = false;
    // Set by a rebuild after a click; cleared when the markers are built.
    bool m_AfterClick = false;
    // Not owned.
    qe::CSceneView* m_LastView = nullptr;
    const CHintHost* m_Host = nullptr;
    const CInventoryInterface* m_Inventory = nullptr;
};

} // namespace game
