#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/MemberCalls.h"
#include "game/story/TutorialMessageBox.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;

// The tutorial, which advances its steps by game events.
class CTutorial
{
public:
    static constexpr int32_t kSaveSize = 3124;

    virtual ~CTutorial() = default;

    // Binds the tutorial to the game window.
    virtual void Init(CGameWindow* window, bool bonusChapter)
    {
        m_Window = window;
        (void)bonusChapter;
    }
    virtual void Update() { CMemberCalls::Record("Tutorial.Update"); }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Tutorial.Render");
    }
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("Tutorial.Resize");
    }

    // Offers the event to the current step; true when the step took it.
    virtual bool OnGameEvent(const CGameEvent& event);
    // Keeps the event as the last one the game saw.
    virtual void RecordGameEvent(const CGameEvent& event);
    // Starts the step of the id; progress: a step of the brewing level.
    virtual void StartStep(const mw::core::CFixedString& id, bool progress, qe::CScene* scene)
    {
        (void)id;
        (void)progress;
        (void)scene;
    }
    // While a step runs.
    virtual bool IsStepActive() const { return false; }
    // The running step belongs to the top scene.
    virtual bool IsStepOnTopScene() const { return false; }
    // The tutorial asked the HUD to slide the inventory up.
    virtual bool IsHudRefreshPending() const { return m_HudRefreshPending; }
    virtual void SetHudRefreshPending(bool pending) { m_HudRefreshPending = pending; }

    // A click at a point of the top scene; true when the step takes it.
    virtual bool OnMouseClick(int x, int y)
    {
        (void)x;
        (void)y;
        CMemberCalls::Record("Tutorial.OnMouseClick");
        return false;
    }
    // A click on the message box, with the shared event; true when taken.
    virtual bool OnMessageClick(int x, int y, CGameEvent& event)
    {
        (void)x;
        (void)y;
        (void)event;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }

    CTutorialMessageBox& GetMessageBox() { return m_MessageBox; }

    // 0 until the player is asked, 2 while he takes the tutorial, 1 once he
    // declined it or it ended.
    virtual int32_t GetMode() const { return m_Mode; }
    virtual void SetMode(int32_t mode) { m_Mode = mode; }

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // False refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }

private:
    CTutorialMessageBox m_MessageBox;
    // Not owned.
    CGameWindow* m_Window = nullptr;
    bool m_HudRefreshPending = false;
    int32_t m_Mode = 0;
};

} // namespace game
