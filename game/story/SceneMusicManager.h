#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The music of the shown scene.
class CSceneMusicManager
{
public:
    virtual ~CSceneMusicManager() = default;

    // Switches to the scene's music, or the minigame music while a minigame is in play.
    virtual void OnSceneChanged(qe::CScene& scene, bool minigame)
    {
        (void)scene;
        (void)minigame;
    }
};

} // namespace game
