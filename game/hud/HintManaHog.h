#pragma once

namespace qe
{
class CSceneView;
}

namespace game
{

// The hint mana that the HUD places in the scenes.
class CHintManaHog
{
public:
    virtual ~CHintManaHog() = default;

    // The mana follows the scene that the view now shows on top.
    virtual void OnSceneOpened(qe::CSceneView& view) { (void)view; }
};

} // namespace game
