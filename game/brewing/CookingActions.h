#pragma once

// The actions of a cooking step: a gesture action waits for the player to
// trace its arrow, an automatic one just plays. Either plays its win clip
// once performed (its length and half a second more) and is then done.

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/GestureArrow.h"
#include "game/hud/SelfScalingClip.h"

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
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CProgressMinigamesManager;

class CCookingMinigameActionBase
{
public:
    enum EState : int32_t
    {
        Waiting = 0,
        // The win clip plays.
        Performing = 1,
        Done = 2,
    };
    // What a performed action lasts beyond its win clip.
    static constexpr uint32_t kAfterClipMs = 500;

    virtual ~CCookingMinigameActionBase();

    virtual void Start() = 0;
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    virtual void Update(uint32_t elapsedMs) = 0;
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    // Virtual-screen point and the same point on the station's scene; true when taken.
    virtual bool OnMouseDown(mw::core::CPointF point, mw::core::CPointF scenePoint) = 0;
    virtual bool OnMouseUp(mw::core::CPointF point, mw::core::CPointF scenePoint) = 0;
    virtual bool OnMouseMove(mw::core::CPointF point, mw::core::CPointF scenePoint) = 0;

    bool IsPerforming() const { return m_State == Performing; }
    bool IsDone() const { return m_State == Done; }
    int32_t GetState() const { return m_State; }
    uint32_t GetRemainingMs() const { return m_RemainingMs; }
    bool HasWinClip() const { return m_HasWinClip; }
    const CSelfScalingClip& GetWinClip() const { return m_WinClip; }
    // Performed: the tool hides and the win clip plays from its start.
    void Complete();
    // The step was given up or skipped: the tool shows again and a drag ends.
    virtual void Abandon() { SetToolShown(true); }

protected:
    // "win_clip" of the action element, or none for "none".
    explicit CCookingMinigameActionBase(const mw::core::CSettingsGroup& action);

    // The win clip's frame and the countdown of a performing action.
    void UpdateWinClip(uint32_t elapsedMs);
    void RenderWinClip(mw::graphics::CRenderer& renderer);
    void ResizeWinClip(int32_t width, int32_t height, float scale);
    void SetToolShown(bool shown);

    int32_t m_State = Waiting;
    // Milliseconds the action performs: the win clip's length + 500.
    uint32_t m_RemainingMs = kAfterClipMs;
    // On a GUI placement at the design centre; stopped at 0 until performed.
    CSelfScalingClip m_WinClip;
    bool m_HasWinClip = false;
    // The miniscene's tool that the win clip stands in for while it plays; may be null.
    qe::CSceneObject* m_Tool = nullptr;
};

// Traced by the player: the button goes down in the arrow's start zone and
// comes up in its finish zone after a path along the arrow.
class CCookingMinigameAction : public CCookingMinigameActionBase
{
public:
    // The arrow of the action's "arrow_id" under the station's unique id;
    // the tool is the miniscene's (not owned, may be null).
    CCookingMinigameAction(CProgressMinigamesManager* owner, qe::CScene* scene, const mw::core::CSettingsGroup& action,
                           const mw::core::CFixedString& uniqueId, qe::CSceneObject* tool);
    ~CCookingMinigameAction() override;

    // The arrow fades in, and its zones are logged for whoever aims at them.
    void Start() override;
    // The win clip; then the arrow, unless an autoplay runs.
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update(uint32_t elapsedMs) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseDown(mw::core::CPointF point, mw::core::CPointF scenePoint) override;
    bool OnMouseUp(mw::core::CPointF point, mw::core::CPointF scenePoint) override;
    // Tracks the drag; never takes the move.
    bool OnMouseMove(mw::core::CPointF point, mw::core::CPointF scenePoint) override;
    // Also the arrow hides and a drag is cancelled.
    void Abandon() override;

    CGestureArrow& GetArrow() { return m_Arrow; }
    const mw::core::CFixedString88& GetArrowId() const { return m_ArrowId; }

private:
    CProgressMinigamesManager* m_Owner = nullptr;
    CGestureArrow m_Arrow;
    // The action's "arrow_id" and the station's unique id, for the log.
    mw::core::CFixedString88 m_ArrowId;
    mw::core::CFixedString88 m_UniqueId;
};

// Performed as soon as it starts.
class CCookingMinigameAutoAction : public CCookingMinigameActionBase
{
public:
    explicit CCookingMinigameAutoAction(const mw::core::CSettingsGroup& action);
    ~CCookingMinigameAutoAction() override;

    void Start() override { Complete(); }
    void Render(mw::graphics::CRenderer& renderer) override { RenderWinClip(renderer); }
    void Update(uint32_t elapsedMs) override { UpdateWinClip(elapsedMs); }
    void Resize(int32_t width, int32_t height, float scale) override { ResizeWinClip(width, height, scale); }
    bool OnMouseDown(mw::core::CPointF, mw::core::CPointF) override { return false; }
    bool OnMouseUp(mw::core::CPointF, mw::core::CPointF) override { return false; }
    bool OnMouseMove(mw::core::CPointF, mw::core::CPointF) override { return false; }
};

} // namespace game
