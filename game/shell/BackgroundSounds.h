#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The ambient sounds of the shown scenes.
class CBackgroundSounds
{
public:
    virtual ~CBackgroundSounds() = default;

    // The main scene whose sounds play.
    virtual void SetScene(qe::CScene& scene) { (void)scene; }
    // A miniscene opened over it.
    virtual void SetMiniscene(qe::CScene& scene) { (void)scene; }
};

} // namespace game
