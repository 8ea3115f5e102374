#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The puzzles of the running level.
class CMinigamesManager
{
public:
    virtual ~CMinigamesManager() = default;

    // Whether a minigame is in play on the scene.
    virtual bool IsMinigameScene(qe::CScene& scene) const
    {
        (void)scene;
        return false;
    }
};

} // namespace game
