#pragma once

#include <cstdint>

#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{

class CScene;

// Shows one scene in a rectangle of the screen: scene points map to the
// screen as (point - pan) x scale and back as screen / scale + pan, with the
// scale and the (whole-unit) pan set by the fit mode. Entering and leaving
// scenes runs their hooks. Game views derive from it. Main thread only.
class CSceneView
{
public:
    // The fit modes.
    enum FitMode : int32_t
    {
        // The whole scene stretched over the view.
        FitStretch = 0,
        // Proportions kept, the work area shown.
        FitWorkArea = 1,
        // Scale kept; the pan stays where the scene outside the work area
        // fills the margins.
        FitMargins = 2,
    };

    CSceneView() = default;
    virtual ~CSceneView() = default;

    // Nothing without a scene; otherwise the scene's objects under the view's mapping.
    virtual void Draw(mw::graphics::CRenderer& renderer);
    // The scene's update.
    virtual void Update();
    virtual mw::core::CPointF SceneToScreen(float x, float y) const;
    virtual mw::core::CPointF ScreenToScene(float x, float y) const;
    // Leaves the old scene (stopping its videos unless the new scene is a
    // miniscene), enters the new one and refits. The same scene again leaves
    // and enters it again.
    virtual void SetScene(CScene* scene);

    CScene* GetScene() const { return m_Scene; }
    int32_t GetViewWidth() const { return m_ViewWidth; }
    int32_t GetViewHeight() const { return m_ViewHeight; }
    // Stores the size and refits.
    void SetViewSize(int32_t width, int32_t height);
    int32_t GetFitMode() const { return m_FitMode; }
    // Stores the mode and refits.
    void SetFitMode(int32_t mode);
    mw::core::CPointF GetScale() const { return {m_ScaleX, m_ScaleY}; }
    int32_t GetPanX() const { return m_PanX; }
    int32_t GetPanY() const { return m_PanY; }
    // Left, top, right and bottom margins in screen units (fit mode 2).
    const float* GetMargins() const { return m_Margins; }
    // Sets the scale and pan for the scene's size, work area and the view.
    void UpdateFit();

protected:
    // The pan clamped so that the margins show what lies outside the work area.
    void ClampPan(float wantedX, float wantedY);

    // Not owned; null while the view is empty.
    CScene* m_Scene = nullptr;
    int32_t m_ViewWidth = 0;
    int32_t m_ViewHeight = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    // The scene point shown at the view's origin.
    int32_t m_PanX = 0;
    int32_t m_PanY = 0;
    int32_t m_FitMode = FitStretch;
    // Screen units; only fit mode 2 sets and uses them.
    float m_Margins[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace qe
