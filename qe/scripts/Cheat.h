#pragma once

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

class CBlockBase;

// One marker of the block-name overlay: a 25 x 25 square in scene
// coordinates beside the object of its block, with the block's id as a
// tooltip while the pointer is on it.
class CCheat
{
public:
    static constexpr int kSize = 25;
    // How far the second to fifth marker beside one object stands from the first.
    static constexpr int kShift = 27;

    // The square's corner is the object's position less 12 (an area or an
    // image: its position; a clip: its clip's; a group or a video: the
    // origin), cut toward zero, then shifted by besideCount, the markers that
    // already stand beside the object: 1 left, 2 right, 3 up, 4 down, any
    // other count not at all. A missing object is reported ("Can't find scene
    // object in block '%s'!", caption "CCheat ctr") and the marker stands at
    // the origin.
    CCheat(CBlockBase* block, CSceneObject* object, bool available, int besideCount);

    CBlockBase* GetBlock() const { return m_Block; }
    CSceneObject* GetObject() const { return m_Object; }
    // Whether the block was available when the marker was made.
    bool IsAvailable() const { return m_Available; }
    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }
    // Whether the point lies in [x, x + 25) by [y, y + 25).
    bool Contains(int x, int y) const;

    bool IsHovered() const { return m_Hovered; }
    void SetHovered(bool hovered) { m_Hovered = hovered; }
    // The tooltip's top left.
    int GetTooltipX() const { return m_TooltipX; }
    int GetTooltipY() const { return m_TooltipY; }
    void SetTooltipPosition(int x, int y)
    {
        m_TooltipX = x;
        m_TooltipY = y;
    }

private:
    // Neither is owned; both live as long as the scene's scripts.
    CBlockBase* m_Block;
    CSceneObject* m_Object;
    bool m_Available;
    int m_X = 0;
    int m_Y = 0;
    bool m_Hovered = false;
    int m_TooltipX = 0;
    int m_TooltipY = 0;
};

} // namespace qe::scripts
