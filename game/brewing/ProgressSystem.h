#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// Potion brewing, the Progress level's system.
class CProgressSystem
{
public:
    virtual ~CProgressSystem() = default;

    // The scene is now covered by a miniscene (or closed).
    virtual void OnSceneClosed(qe::CScene& scene) { (void)scene; }
};

} // namespace game
