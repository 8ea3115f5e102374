/*
 * Holds the current drawing states on fixed-size stacks and turns positions in virtual units into
 * window pixels. Saving and restoring go through one Push and one Pop template, which count
 * refused pushes so that nested callers stay paired. Changes act on the top entry in place, so a
 * caller pushes first when the old value must come back. The aspect matrix stands outside the
 * stacks: Reset leaves it alone, and mapping and clipping both apply it after the top transform.
 */
#include "graphics/RenderStateStack.h"

#include <cmath>

#include "core/Log.h"

namespace mw::graphics
{

using core::CMatrix3;
using core::CPointF;

CRenderStateStack::CRenderStateStack()
{
    for (CColor& c : m_Colors.Entries)
        c = kColorWhite;
    core::MakeIdentityMatrix(m_Aspect);
    Reset();
}

void CRenderStateStack::Reset()
{
    m_Transforms.Top = 0;
    core::MakeIdentityMatrix(m_Transforms.Entries[0]);
    m_Colors.Top = 0;
    m_Colors.Entries[0] = kColorWhite;
    m_BlendModes.Top = 0;
    m_BlendModes.Entries[0] = BlendNormal;
    m_Shaders.Top = 0;
    m_Shaders.Entries[0] = nullptr;
    // No region at all, which GetClip reports as null; an empty region is still an entry.
    m_Clips.Top = -1;
    m_Transforms.Refused = m_Colors.Refused = m_Clips.Refused = m_BlendModes.Refused = m_Shaders.Refused = 0;
}

void CRenderStateStack::SetAspect(CPointF k, CPointF offset)
{
    // Row-vector layout with the translation in the last row: k.x = 2 and offset.x = 10 take x = 5
    // to 20.
    m_Aspect = CMatrix3(k.x, 0.0f, 0.0f, 0.0f, k.y, 0.0f, offset.x, offset.y, 1.0f);
}

template <class T>
void CRenderStateStack::Push(RenderStateEntries<T>& stack)
{
    // With 32 entries the last index is 31, so 31 pushes above the base succeed and the 32nd is
    // refused.
    if (stack.Top + 1 >= kRenderStateDepth)
    {
        ++stack.Refused;
        if (!m_OverflowLogged)
            core::CLog::GetInstance().Print("renderer", 3,
                                            "Render state stack overflow (%i entries): push and its pop ignored",
                                            kRenderStateDepth);
        m_OverflowLogged = true;
        return;
    }
    stack.Entries[stack.Top + 1] = stack.Entries[stack.Top];
    ++stack.Top;
}

template <class T>
void CRenderStateStack::Pop(RenderStateEntries<T>& stack, bool allowEmpty)
{
    // Refused pushes are the innermost ones, so their pops come first and must leave the entries
    // alone.
    if (stack.Refused > 0)
    {
        --stack.Refused;
        return;
    }
    if (stack.Top < (allowEmpty ? 0 : 1))
    {
        if (!m_UnderflowLogged)
            core::CLog::GetInstance().Print("renderer", 3, "Render state stack underflow: pop ignored");
        m_UnderflowLogged = true;
        return;
    }
    --stack.Top;
}

void CRenderStateStack::PushState()
{
    Push(m_Transforms);
    Push(m_Colors);
    Push(m_BlendModes);
    Push(m_Shaders);
    // Push copies the top entry, and an empty clip stack (Top = -1) has none to copy.
    if (m_Clips.Top >= 0)
        Push(m_Clips);
}

void CRenderStateStack::PopState()
{
    Pop(m_Transforms, false);
    Pop(m_Colors, false);
    Pop(m_BlendModes, false);
    Pop(m_Shaders, false);
    // A region first set after PushState sits at index 0; popping it takes Top back to -1, the
    // unclipped state from before the push.
    if (m_Clips.Top >= 0 || m_Clips.Refused > 0)
        Pop(m_Clips, true);
}

void CRenderStateStack::PushTransform()
{
    Push(m_Transforms);
}

void CRenderStateStack::PopTransform()
{
    Pop(m_Transforms, false);
}

void CRenderStateStack::PushColor()
{
    Push(m_Colors);
}

void CRenderStateStack::PopColor()
{
    Pop(m_Colors, false);
}

void CRenderStateStack::PushBlendMode()
{
    Push(m_BlendModes);
}

void CRenderStateStack::PopBlendMode()
{
    Pop(m_BlendModes, false);
}

void CRenderStateStack::MultiplyTransform(const CMatrix3& m)
{
    CMatrix3& top = m_Transforms.Get();
    m.Multiply(top, top);
}

CMatrix3 CRenderStateStack::GetWindowMatrix() const
{
    return m_Transforms.Get() * m_Aspect;
}

void CRenderStateStack::MapVertices(RenderVertex* vertices, unsigned count) const
{
    const CMatrix3 m = GetWindowMatrix();
    for (unsigned i = 0; i < count; ++i)
    {
        RenderVertex& v = vertices[i];
        // Both inputs are read first, since v.x is overwritten before v.y is computed.
        const float x = v.x;
        const float y = v.y;
        v.x = x * m.m00 + y * m.m10 + m.m20;
        v.y = x * m.m01 + y * m.m11 + m.m21;
    }
}

void CRenderStateStack::SetClipRect(const CPointF quad[4])
{
    const CMatrix3 m = GetWindowMatrix();
    ClipWorkPolygon mapped;
    for (int i = 0; i < 4; ++i)
        mapped.Points[i] = m.Transform(quad[i]);
    mapped.Count = 4;

    if (m_Clips.Top < 0)
    {
        m_Clips.Top = 0;
        StoreClipPolygon(mapped, m_Clips.Get());
        return;
    }
    ClipPolygon& top = m_Clips.Get();
    if (top.IsEmpty())
        return;
    // The same quadrilateral set again, corner by corner within half a pixel, replaces the region
    // without a cut: 100.0 and 100.4 match, 100.0 and 100.6 do not.
    if (top.Count() == 4)
    {
        bool same = true;
        for (int i = 0; i < 4 && same; ++i)
            same = std::fabs(top.Points[i].x - mapped.Points[i].x) <= 0.5f &&
                   std::fabs(top.Points[i].y - mapped.Points[i].y) <= 0.5f;
        if (same)
        {
            StoreClipPolygon(mapped, top);
            return;
        }
    }
    ClipWorkPolygon cut;
    IntersectConvex(top.Points, top.Count(), mapped.Points, 4, cut);
    if (!StoreClipPolygon(cut, top) && !m_ClipReducedLogged)
    {
        core::CLog::GetInstance().Print("renderer", 2, "Clip region of %i points reduced to %i", cut.Count,
                                        kClipPolygonPoints);
        m_ClipReducedLogged = true;
    }
}

} // namespace mw::graphics
