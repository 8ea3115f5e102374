#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

class CGameWindow;

// Plays a cut scene over the game window; idle at first.
class CCutScenePlayer
{
public:
    virtual ~CCutScenePlayer() = default;

    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // Plays the cut scene of the id; the shown scenes' background sounds go quiet.
    virtual void Play(const mw::core::CFixedString& id);
    // The background sounds come back.
    virtual void Stop();
    virtual bool IsPlaying() const { return m_Playing; }
    const mw::core::CFixedString88& GetCutSceneId() const { return m_Id; }

    // While it plays the background sounds are kept quiet.
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("CutScenes.Render");
    }
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("CutScenes.Resize");
    }
    // A click (screen point) that skips the video or picks a choice; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }

private:
    // Not owned.
    CGameWindow* m_Window = nullptr;
    mw::core::CFixedString88 m_Id;
    bool m_Playing = false;
};

} // namespace game
