#pragma once

namespace qe
{
class CSceneView;
} // namespace qe

namespace game
{

// The tutorial's message box, anchored to a scene view.
class CTutorialMessageBox
{
public:
    virtual ~CTutorialMessageBox() = default;

    virtual void SetSceneView(qe::CSceneView* view) { m_View = view; }
    qe::CSceneView* GetSceneView() const { return m_View; }

private:
    // Not owned.
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
