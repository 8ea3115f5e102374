#pragma once

namespace qe
{
class CScene;
}

namespace game
{

// The frames drawn around miniscenes; each is placed around the screen
// rectangle that a miniscene view shows its scene in.
class CFrameSet
{
public:
    virtual ~CFrameSet() = default;

    // The scene's frame goes around the rectangle (screen pixels).
    virtual void Layout(qe::CScene& scene, int x, int y, int width, int height)
    {
        (void)scene;
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
};

} // namespace game
