#pragma once

// The arrow of a gesture action: a clip shown over the station's scene that
// the player traces with the button held, from its start zone through its
// intermediate zones to its finish zone, never straying from the arrow by
// more than the error radius outside those two rectangles. A trail of
// particles follows the pointer meanwhile. Its shape comes from the arrows
// settings file; points are virtual-screen units.

#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/GestureTrail.h"
#include "game/brewing/GestureZones.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/MinigameKit.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CScene;
}

namespace game
{

class CProgressMinigamesManager;

class CGestureArrow
{
public:
    static constexpr const char* kSettingsPath = "properties/progress_arrows.xml";
    static constexpr int32_t kDefaultErrorPixels = 25;
    static constexpr int32_t kShowMs = 800;
    static constexpr int32_t kFinishFadeMs = 250;

    // Neither is owned.
    CGestureArrow(CProgressMinigamesManager* owner, qe::CScene* scene);
    ~CGestureArrow();
    CGestureArrow(const CGestureArrow&) = delete;
    CGestureArrow& operator=(const CGestureArrow&) = delete;

    // Reads the arrows file and takes the arrow of the action's "arrow_id"
    // under the station's unique id. Without matching settings the arrow has
    // no clip and no zones: it is never drawn and never starts a drag.
    void LoadSettings(const mw::core::CSettingsGroup& action, const mw::core::CFixedString& uniqueId);

    // Fades the arrow in.
    void Show();
    bool IsInStartZone(mw::core::CPointF point);
    bool IsInFinishZone(mw::core::CPointF point) const;
    // A drag begins at the point (restarting one already going).
    void BeginDrag(mw::core::CPointF point);
    // The pointer moved while dragging; answers whether the drag is still on the arrow.
    bool TrackDrag(mw::core::CPointF point);
    // True when the drag stayed on the arrow and passed every zone: the
    // arrow fades out and the trail finishes. Otherwise the drag is off path.
    bool FinishDrag();
    // The trail goes to the fog, the drag ends and the zones start over.
    void CancelDrag();

    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale);

    // The screen point in the frame of the arrow's clip template (origin at its top-left corner).
    mw::core::CPointF ToLocal(mw::core::CPointF point) const;
    // A visible pixel of the arrow lies under the screen point.
    bool HitTest(mw::core::CPointF point) const;
    // The point or one on the ring of the error radius around it hits the arrow.
    bool IsNearArrow(mw::core::CPointF point) const;

    bool IsDragging() const { return m_Dragging; }
    bool IsOnPath() const { return m_OnPath; }
    bool HasClip() const { return m_HasClip; }
    int32_t GetErrorPixels() const { return m_ErrorPixels; }
    CGestureZones* GetZones() const { return m_Zones.get(); }
    CSelfScalingClip& GetClip() { return m_Clip; }
    const CSelfScalingClip& GetClip() const { return m_Clip; }
    CGestureTrail& GetTrail() { return m_Trail; }
    // The arrow's id in the general arrows, for the log.
    const mw::core::CFixedString88& GetGeneralId() const { return m_GeneralId; }
    // The start and finish rectangles' centres on the screen, for the log.
    mw::core::CPointF GetStartOnScreen() const;
    mw::core::CPointF GetFinishOnScreen() const;

    // A point of the template frame back on the screen.
    mw::core::CPointF LocalToScreen(mw::core::CPointF local) const;

private:
    // The arrow clip's placement on the screen: its centre, drawn and
    // template sizes and rotation, and which of the two steps apply.
    struct Frame
    {
        mw::core::CPointF position;
        float w, h, tw, th, r;
        bool scaled = false;
        bool turned = false;
    };
    Frame GetFrame() const;

    // Not owned.
    CProgressMinigamesManager* m_Owner = nullptr;
    qe::CScene* m_Scene = nullptr;
    // The button went down in the start zone and has not come up.
    bool m_Dragging = false;
    // From the press until the pointer strays off the arrow outside the start and finish rectangles.
    bool m_OnPath = false;
    CSelfScalingClip m_Clip;
    bool m_HasClip = false;
    CGestureTrail m_Trail;
    // Null without settings.
    std::shared_ptr<CGestureZones> m_Zones;
    int32_t m_ErrorPixels = kDefaultErrorPixels;
    // Virtual screen height / 1080, from the last Resize.
    float m_Scale = 1.0f;
    mw::core::CFixedString88 m_GeneralId;
    CMinigameSettings m_Settings;
};

} // namespace game
