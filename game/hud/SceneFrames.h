#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/IntRect.h"
#include "game/hud/MenuButton.h"
#include "game/hud/SelfScalingTexture.h"

namespace mw::graphics
{
class CRenderer;
class CSurface;
} // namespace mw::graphics

namespace qe
{
class CScene;
}

namespace game
{

class CGameEvent;
class CGameWindow;

// A frame around a miniscene shown over the main scene. Rectangles and
// points are screen pixels. The mouse operations answer true when the frame
// takes the event; points inside the scene's area are left to the scene,
// and a release outside it asks for the miniscene to close (event id 6).
class CFrameInterface
{
public:
    // The release event's id that closes the top miniscene.
    static constexpr int32_t kCloseEventId = 6;

    virtual ~CFrameInterface() = default;

    virtual void Update(int32_t ms) = 0;
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    // The screen rectangle the scene is shown in.
    virtual void Layout(const CIntRect& view) = 0;
    // Screen size in pixels and scale (screen height / 1080).
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    virtual bool OnMouseDown(mw::core::CPointF point) = 0;
    virtual bool OnMouseMove(mw::core::CPointF point) = 0;
    virtual bool OnMouseUp(mw::core::CPointF point, CGameEvent& event) = 0;
    virtual CIntRect GetRect() const = 0;
};

// The small frame's close button in the frame's top-right corner.
class CMinisceneCloseButton
{
public:
    enum State : int32_t
    {
        StateNormal = 0,
        StateOver = 1,
        StatePressed = 2,
    };

    CMinisceneCloseButton();
    virtual ~CMinisceneCloseButton() = default;

    virtual void Render(mw::graphics::CRenderer& renderer);
    // Placed inside the frame's rectangle; back to normal.
    virtual void Layout(const CIntRect& frame);
    virtual void Resize(int32_t width, int32_t height, float scale);
    // Inside: pressed, "button_press"; true.
    virtual bool OnMouseDown(mw::core::CPointF point);
    // Inside: over, the hand, "button_over" on entering; true. Outside: normal.
    virtual bool OnMouseMove(mw::core::CPointF point);
    // Inside: the event asks for the close; true.
    virtual bool OnMouseUp(mw::core::CPointF point, CGameEvent& event);

    int32_t GetState() const { return m_State; }
    const CIntRect& GetRect() const { return m_Rect; }

private:
    bool Contains(mw::core::CPointF point) const;

    int32_t m_State = StateNormal;
    // Normal, over, pressed; not owned, null when not declared.
    const mw::graphics::CSurface* m_Surfaces[3] = {};
    CIntRect m_Rect;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

// The decorative frame of a small miniscene, reaching 45 design units past
// the scene on the left, 58 above, 65 on the right and 30 below.
class CMinisceneFrame : public CFrameInterface
{
public:
    CMinisceneFrame();

    void Update(int32_t ms) override { (void)ms; }
    void Render(mw::graphics::CRenderer& renderer) override;
    void Layout(const CIntRect& view) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseDown(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point, CGameEvent& event) override;
    CIntRect GetRect() const override { return m_Rect; }

    const CMinisceneCloseButton& GetCloseButton() const { return m_Close; }

private:
    // Not owned; null when not declared.
    const mw::graphics::CSurface* m_Surface = nullptr;
    // The frame's outer rectangle.
    CIntRect m_Rect;
    CMinisceneCloseButton m_Close;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

// The frame of a scene that covers the design screen: two 240-unit side
// panels over the scene's edges and a menu-style button at the top right.
class CMaxisceneFrame : public CFrameInterface
{
public:
    // Design points of the panels' centres.
    CMaxisceneFrame(const char* leftPanel, mw::core::CPointF leftCentre, const char* rightPanel,
                    mw::core::CPointF rightCentre);

    // Asked for the top view's scene (not owned; may be null).
    void SetGameWindow(CGameWindow* window) { m_Window = window; }

    void Update(int32_t ms) override;
    // The panels, then the button but in the potion book's scene.
    void Render(mw::graphics::CRenderer& renderer) override;
    void Layout(const CIntRect& view) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseDown(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point, CGameEvent& event) override;
    // The scene's area between the panels.
    CIntRect GetRect() const override { return m_Inner; }

    CMenuButton& GetButton() { return m_Button; }
    const CSelfScalingTexture& GetLeftPanel() const { return m_LeftPanel; }
    const CSelfScalingTexture& GetRightPanel() const { return m_RightPanel; }
    // False while the top view shows the scene whose button is left out.
    bool IsButtonDrawn() const;

private:
    CSelfScalingTexture m_LeftPanel;
    CSelfScalingTexture m_RightPanel;
    CIntRect m_Inner;
    CMenuButton m_Button;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

// The invisible frame of a scene shown without frame: it only catches the
// input outside the scene.
class CNoGUIFrame : public CFrameInterface
{
public:
    void Update(int32_t ms) override { (void)ms; }
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    void Layout(const CIntRect& view) override { m_Rect = view; }
    void Resize(int32_t width, int32_t height, float scale) override
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    bool OnMouseDown(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point, CGameEvent& event) override;
    CIntRect GetRect() const override { return m_Rect; }

private:
    CIntRect m_Rect;
};

// Whether the screen point lies in the rectangle (right and bottom edges out).
bool RectContains(const CIntRect& rect, mw::core::CPointF point);
// Whether the large frame's button is drawn over the top scene: everywhere
// but in the potion book's close-up.
bool ShowsMaxisceneButton(const qe::CScene* top);

} // namespace game
