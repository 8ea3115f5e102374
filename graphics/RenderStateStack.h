#pragma once

#include "core/Matrix3.h"
#include "graphics/ClipPolygon.h"
#include "graphics/Color.h"
#include "graphics/RenderVertex.h"

namespace mw::graphics
{

class CPixelShader;

// Entries of every render-state stack, the frame's base entry included.
constexpr int kRenderStateDepth = 32;

// A stack of one render state. Its guard keeps a frame safe from unbalanced
// callers: a push onto a full stack is refused and so is the pop that
// matches it, and the frame's base entry is never popped.
template <class T>
struct RenderStateEntries
{
    T Entries[kRenderStateDepth] = {};
    // Index of the top entry; -1 when empty.
    int Top = -1;
    // Pushes refused because the stack was full; the same number of pops is ignored.
    int Refused = 0;

    const T& Get() const { return Entries[Top]; }
    T& Get() { return Entries[Top]; }
};

// The renderer's render states: transform, colour, clip region, blend mode
// and pixel shader, each a stack of kRenderStateDepth, plus the aspect matrix
// that maps virtual units to window pixels. Every frame starts from the base
// entries: identity, white, BlendNormal, no shader and no clip region.
class CRenderStateStack
{
public:
    CRenderStateStack();

    // The start of every frame: every stack back to its base entry.
    void Reset();
    // The aspect matrix: scale by k, then translate by offset (window pixels).
    void SetAspect(core::CPointF k, core::CPointF offset);

    // Copies of the tops of the transform, colour, blend-mode and shader
    // stacks, and of the clip stack when a clip region is set.
    void PushState();
    // Pops the same stacks (the clip stack only while a region is set).
    void PopState();
    void PushTransform();
    void PopTransform();
    void PushColor();
    void PopColor();
    void PushBlendMode();
    void PopBlendMode();

    // top = m x top: m acts first, in the local space of the current transform.
    void MultiplyTransform(const core::CMatrix3& m);
    const core::CMatrix3& GetTransform() const { return m_Transforms.Get(); }
    void SetColor(const CColor& color) { m_Colors.Get() = color; }
    const CColor& GetColor() const { return m_Colors.Get(); }
    void SetBlendMode(int mode) { m_BlendModes.Get() = mode; }
    int GetBlendMode() const { return m_BlendModes.Get(); }
    void SetPixelShader(CPixelShader* shader) { m_Shaders.Get() = shader; }
    CPixelShader* GetPixelShader() const { return m_Shaders.Get(); }

    // Intersects the clip region with a quadrilateral given in virtual units
    // (mapped through the current transform and the aspect). Never pushes.
    void SetClipRect(const core::CPointF quad[4]);
    // The top clip region, null when none is set.
    const ClipPolygon* GetClip() const { return m_Clips.Top >= 0 ? &m_Clips.Get() : nullptr; }

    // Top transform x aspect matrix: virtual units to window pixels.
    core::CMatrix3 GetWindowMatrix() const;
    // Maps positions in virtual units to window pixels.
    void MapVertices(RenderVertex* vertices, unsigned count) const;

    // Depths (top index + 1), for tests and diagnostics.
    int GetTransformDepth() const { return m_Transforms.Top + 1; }
    int GetColorDepth() const { return m_Colors.Top + 1; }
    int GetClipDepth() const { return m_Clips.Top + 1; }
    int GetBlendModeDepth() const { return m_BlendModes.Top + 1; }
    int GetPixelShaderDepth() const { return m_Shaders.Top + 1; }

private:
    template <class T>
    void Push(RenderStateEntries<T>& stack);
    // allowEmpty: the stack may be popped down to no entry (the clip stack).
    template <class T>
    void Pop(RenderStateEntries<T>& stack, bool allowEmpty);

    RenderStateEntries<core::CMatrix3> m_Transforms;
    RenderStateEntries<CColor> m_Colors;
    RenderStateEntries<ClipPolygon> m_Clips;
    RenderStateEntries<int> m_BlendModes;
    RenderStateEntries<CPixelShader*> m_Shaders;
    core::CMatrix3 m_Aspect;
    // Each misuse is logged once per renderer.
    bool m_OverflowLogged = false;
    bool m_UnderflowLogged = false;
    bool m_ClipReducedLogged = false;
};

} // namespace mw::graphics
