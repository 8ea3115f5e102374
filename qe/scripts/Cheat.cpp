#include "qe/scripts/Cheat.h"

#include <cmath>
#include <cstdint>

#include "core/Log.h"
#include "qe/SceneObject.h"
#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{

namespace
{

// The marker's corner stands this far up and left of the object's position.
constexpr float kOffset = 12.0f;

// Far beyond any scene; keeps the shifts and the hit test within int.
constexpr double kFarthest = 1 << 30;

// Cut toward zero (not a number: 0).
int Corner(float position)
{
    const double v = double(position) - double(kOffset);
    if (std::isnan(v))
        return 0;
    return int(v < -kFarthest ? -kFarthest : v > kFarthest ? kFarthest : v);
}

} // namespace

CCheat::CCheat(CBlockBase* block, CSceneObject* object, bool available, int besideCount)
    : m_Block(block), m_Object(object), m_Available(available)
{
    if (!object)
    {
        mw::core::ShowMessageFormat("CCheat ctr", "Can't find scene object in block '%s'!",
                                    block ? CharsOf(block->GetId()) : "");
        return;
    }
    switch (object->GetKind())
    {
    case KindArea:
    case KindImage:
    case KindClip:
    {
        // A clip object's position is its clip's.
        const mw::core::CPointF position = object->GetPosition();
        m_X = Corner(position.x);
        m_Y = Corner(position.y);
        break;
    }
    default: break;
    }
    switch (besideCount)
    {
    case 1: m_X -= kShift; break;
    case 2: m_X += kShift; break;
    case 3: m_Y -= kShift; break;
    case 4: m_Y += kShift; break;
    default: break;
    }
}

bool CCheat::Contains(int x, int y) const
{
    return x >= m_X && int64_t(x) - m_X < kSize && y >= m_Y && int64_t(y) - m_Y < kSize;
}

} // namespace qe::scripts
