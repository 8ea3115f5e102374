/*
 * Turns lines, quads, textured rectangles and nine-patches into coloured vertex lists and sends
 * them along one path to the render context. A draw call first combines its colour with the
 * stack's and gives up when nothing would show, then builds vertices for Submit. Submit maps them
 * through the stacks and may cut them to the window; SubmitMapped cuts them to the current clip
 * polygon, if there is one. What survives reaches CBatchSink, which adds it to the batch. Stacks
 * are read during the call, so they must be set before drawing.
 */
#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "graphics/Renderer.h"

// The draw calls of CRenderer: shapes built in virtual units, mapped,
// clipped and batched with the current render states.

namespace mw::graphics
{

using core::CPointF;

namespace
{

RenderVertex MakeVertex(float x, float y, uint32_t diffuse, float u = 0.0f, float v = 0.0f)
{
    RenderVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = diffuse;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Collects clipped vertices into a caller's array.
class CCollectSink final : public IVertexSink
{
public:
    CCollectSink(RenderVertex* out, unsigned capacity) : m_Out(out), m_Capacity(capacity) {}
    // The free room is rounded down to a multiple of three, so input that does not fit is cut
    // between triangles. With 30 places and 27 used, five more triangles are cut to the one that
    // still fits.
    void Emit(RenderVertex* vertices, unsigned count) override
    {
        const unsigned room = m_Capacity - m_Count;
        const unsigned take = std::min(count, room - room % 3);
        std::copy(vertices, vertices + take, m_Out + m_Count);
        m_Count += take;
    }
    unsigned Count() const { return m_Count; }

private:
    // Not owned; the array must outlive the sink.
    RenderVertex* m_Out;
    unsigned m_Capacity;
    unsigned m_Count = 0;
};

} // namespace

// Shifts the surviving vertices by half a pixel and hands them to the batch,
// giving the render context the draw's states with the first of them.
class CRenderer::CBatchSink final : public IVertexSink
{
public:
    CBatchSink(CRenderer& renderer, int primitive, IDirect3DTexture9* texture)
        : m_Renderer(renderer), m_Primitive(primitive), m_Texture(texture)
    {
    }

    // May run several times for one draw, once for each piece a clipper hands over. It changes the
    // vertices in place, so the same ones must not be passed in twice.
    void Emit(RenderVertex* vertices, unsigned count) override
    {
        // A piece too short for one line or one triangle is dropped before it can touch the
        // context's states.
        if (count < (m_Primitive == D3DPT_LINELIST ? 2u : 3u))
            return;
        for (unsigned i = 0; i < count; ++i)
        {
            // Direct3D 9 puts pixel centres at whole coordinates, so without the shift texels
            // would fall between pixels and textures would blur. It comes after clipping, which
            // therefore works on unshifted positions.
            vertices[i].x -= 0.5f;
            vertices[i].y -= 0.5f;
        }
        CRenderContext& context = *m_Renderer.m_Context;
        // Waiting for the first vertices means that a draw clipped away entirely leaves the
        // context as it was.
        if (!m_Started)
        {
            context.SetPixelShader(m_Renderer.CurrentDeviceShader());
            context.SetBlendMode(m_Renderer.m_Stacks->GetBlendMode());
            context.SetTexture(0, m_Texture);
            m_Started = true;
        }
        context.AddVertices(m_Primitive, vertices, count);
    }

private:
    CRenderer& m_Renderer;
    int m_Primitive;
    IDirect3DTexture9* m_Texture;
    bool m_Started = false;
};

// The result is null when the stack has no shader or no hook is installed, and CBatchSink passes
// that null on as it is.
IDirect3DPixelShader9* CRenderer::CurrentDeviceShader() const
{
    CPixelShader* shader = m_Stacks->GetPixelShader();
    if (!shader || !m_Hooks.GetDeviceShader)
        return nullptr;
    return m_Hooks.GetDeviceShader(shader);
}

// Maps in place, so the caller's array holds mapped positions afterwards and cannot be submitted
// again. keepInWindow is meant for triangle lists of at most six vertices, since the window cut
// treats its input as triangles.
void CRenderer::Submit(int primitive, IDirect3DTexture9* texture, RenderVertex* vertices, unsigned count,
                       bool keepInWindow)
{
    m_Stacks->MapVertices(vertices, count);
    if (keepInWindow)
    {
        // Room for a quad cut at the window's edges: each triangle becomes at
        // most a heptagon, five triangles. Made only here: every draw pays
        // for the initialisation of an array it declares.
        RenderVertex inWindow[2 * 5 * 3];
        ClipPolygon window;
        const auto w = static_cast<float>(m_Width);
        const auto h = static_cast<float>(m_Height);
        // The corners run round the window in order, and Last is the index of the final corner,
        // not their number.
        window.Points[0] = {0.0f, 0.0f};
        window.Points[1] = {w, 0.0f};
        window.Points[2] = {w, h};
        window.Points[3] = {0.0f, h};
        window.Last = 3;
        CCollectSink collect(inWindow, static_cast<unsigned>(std::size(inWindow)));
        // Reads no more than two triangles, which is what inWindow was sized for. The result still
        // has to pass the clip polygon in SubmitMapped.
        ClipTriangles(window, vertices, std::min(count, 6u), collect);
        SubmitMapped(primitive, texture, inWindow, collect.Count());
        return;
    }
    SubmitMapped(primitive, texture, vertices, count);
}

// Lines and triangles need different clippers, because a cut line is still two points while a cut
// triangle can become a polygon of more corners.
void CRenderer::SubmitMapped(int primitive, IDirect3DTexture9* texture, RenderVertex* vertices, unsigned count)
{
    CBatchSink sink(*this, primitive, texture);
    const ClipPolygon* clip = m_Stacks->GetClip();
    if (!clip)
        sink.Emit(vertices, count);
    else if (primitive == D3DPT_LINELIST)
        ClipLines(*clip, vertices, count, sink);
    else
        ClipTriangles(*clip, vertices, count, sink);
}

// A zero alpha on either side would make the product invisible, so the draw ends before vertices
// are built; diffuse is then not written.
bool CRenderer::ModulatedColor(const CColor& color, uint32_t& diffuse) const
{
    const CColor& top = m_Stacks->GetColor();
    if (color.a == 0 || top.a == 0)
        return false;
    CColor c = color;
    c.Modulate(top);
    diffuse = c.ToArgb();
    return true;
}

// White leaves the stack's colour as it is, so the multiplication is skipped and the alpha of that
// colour alone decides whether to draw.
bool CRenderer::TexturedColor(const CColor& color, uint32_t& diffuse) const
{
    if (color == kColorWhite)
    {
        const CColor& top = m_Stacks->GetColor();
        if (top.a == 0)
            return false;
        diffuse = top.ToArgb();
        return true;
    }
    return ModulatedColor(color, diffuse);
}

// The corners must run round the quad, because it is split along the diagonal from p[0] to p[2]; a
// crossed order would make the two triangles overlap. This is the one draw here that asks Submit
// for the window cut.
void CRenderer::FillQuad(const CPointF p[4], const CColor& color)
{
    uint32_t diffuse = 0;
    if (!ModulatedColor(color, diffuse))
        return;
    RenderVertex v[6] = {MakeVertex(p[0].x, p[0].y, diffuse), MakeVertex(p[1].x, p[1].y, diffuse),
                         MakeVertex(p[2].x, p[2].y, diffuse), MakeVertex(p[0].x, p[0].y, diffuse),
                         MakeVertex(p[2].x, p[2].y, diffuse), MakeVertex(p[3].x, p[3].y, diffuse)};
    Submit(D3DPT_TRIANGLELIST, nullptr, v, 6, true);
}

// A line cannot take the window cut, which works on triangles, so just the clip polygon limits it
// here.
void CRenderer::DrawLine(CPointF a, CPointF b, const CColor& color)
{
    uint32_t diffuse = 0;
    if (!ModulatedColor(color, diffuse))
        return;
    RenderVertex v[2] = {MakeVertex(a.x, a.y, diffuse), MakeVertex(b.x, b.y, diffuse)};
    Submit(D3DPT_LINELIST, nullptr, v, 2, false);
}

// The four lines are chained head to tail, so each corner starts one line and ends another.
void CRenderer::DrawRect(const RectF& r, const CColor& color)
{
    const float right = r.X + r.Width;
    const float bottom = r.Y + r.Height;
    DrawLine({r.X, r.Y}, {r.X, bottom}, color);
    DrawLine({right, r.Y}, {r.X, r.Y}, color);
    DrawLine({right, bottom}, {right, r.Y}, color);
    DrawLine({r.X, bottom}, {right, bottom}, color);
}

// A null texture draws nothing rather than a plain rectangle. u follows x and v follows y, so
// swapped limits in uv mirror the picture.
void CRenderer::DrawTexture(IDirect3DTexture9* texture, const RectF& d, const TextureRect& uv, const CColor& color)
{
    uint32_t diffuse = 0;
    if (!texture || !TexturedColor(color, diffuse))
        return;
    const float right = d.X + d.Width;
    const float bottom = d.Y + d.Height;
    const RenderVertex topLeft = MakeVertex(d.X, d.Y, diffuse, uv.UMin, uv.VMin);
    const RenderVertex topRight = MakeVertex(right, d.Y, diffuse, uv.UMax, uv.VMin);
    const RenderVertex bottomLeft = MakeVertex(d.X, bottom, diffuse, uv.UMin, uv.VMax);
    const RenderVertex bottomRight = MakeVertex(right, bottom, diffuse, uv.UMax, uv.VMax);
    RenderVertex v[6] = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
    Submit(D3DPT_TRIANGLELIST, texture, v, 6, false);
}

// The corners run round from the one that gets UMin and VMin. Four triangles about the centre are
// used because two would bend the texture along a single diagonal when the quad is not a
// parallelogram.
void CRenderer::DrawTextureQuad(IDirect3DTexture9* texture, const CPointF quad[4], const TextureRect& uv,
                                const CColor& color)
{
    uint32_t diffuse = 0;
    if (!texture || !TexturedColor(color, diffuse))
        return;
    CPointF centre;
    // The centre is where the middle of the unit square lands, so it takes the middle of the
    // texture range too: UMin 0.2 and UMax 0.6 give 0.4.
    core::MapUnitSquareToQuad(centre, quad, {0.5f, 0.5f});
    const RenderVertex c =
        MakeVertex(centre.x, centre.y, diffuse, (uv.UMin + uv.UMax) * 0.5f, (uv.VMin + uv.VMax) * 0.5f);
    const RenderVertex p0 = MakeVertex(quad[0].x, quad[0].y, diffuse, uv.UMin, uv.VMin);
    const RenderVertex p1 = MakeVertex(quad[1].x, quad[1].y, diffuse, uv.UMax, uv.VMin);
    const RenderVertex p2 = MakeVertex(quad[2].x, quad[2].y, diffuse, uv.UMax, uv.VMax);
    const RenderVertex p3 = MakeVertex(quad[3].x, quad[3].y, diffuse, uv.UMin, uv.VMax);
    RenderVertex v[12] = {c, p0, p3, c, p1, p0, c, p2, p1, c, p3, p2};
    Submit(D3DPT_TRIANGLELIST, texture, v, 12, false);
}

// For x 32 and width 64 in a texture 256 wide, u runs from 0.125 to 0.375. A negative width is
// accepted and puts UMax below UMin. On false, uv is not written.
bool CRenderer::PixelRectToTextureRect(int16_t x, int16_t y, int16_t width, int16_t height, unsigned textureWidth,
                                       unsigned textureHeight, TextureRect& uv)
{
    if (textureWidth == 0 || textureHeight == 0 || width == 0 || height == 0)
        return false;
    const auto tw = static_cast<float>(textureWidth);
    const auto th = static_cast<float>(textureHeight);
    uv.UMin = static_cast<float>(x) / tw;
    uv.VMin = static_cast<float>(y) / th;
    // The sum is made as int, so it may pass the range of int16_t: 30000 + 10000 gives 40000.
    uv.UMax = static_cast<float>(x + width) / tw;
    uv.VMax = static_cast<float>(y + height) / th;
    return true;
}

namespace
{

// One column (or row) of a nine-patch: where it lies and which part of the
// texture it shows.
struct PatchSpan
{
    float Position;
    float Size;
    float TexMin;
    float TexMax;
};

// The spans of one axis: a corner, whole middle tiles, a partial tile, a
// corner. Returns the count written into spans.
int NinePatchSpans(float start, float length, float corner, float texMin, float texMax, PatchSpan* spans)
{
    // The texture range is cut into equal thirds: 0 to 0.75 gives cuts at 0.25 and 0.5.
    const float cutA = texMin + (texMax - texMin) / 3.0f;
    const float cutB = texMin + 2.0f * (texMax - texMin) / 3.0f;
    int n = 0;
    spans[n++] = {start, corner, texMin, cutA};
    float position = start + corner;
    const float middle = length - 2.0f * corner;
    // Length 100 with corner 16 leaves a middle of 68, which holds 4 whole tiles. corner must be
    // above zero, which the caller has checked.
    const float tiles = std::floor(middle / corner);
    // Compared as a float, before the conversion to int, so a huge quotient cannot overflow. The
    // limit also keeps the spans within the caller's arrays.
    if (tiles > static_cast<float>(CRenderer::kMaxNinePatchTiles))
    {
        // More tiles than can sensibly be drawn: one stretched middle piece.
        spans[n++] = {position, middle, cutA, cutB};
        position += middle;
    }
    else
    {
        for (int i = 0; i < static_cast<int>(tiles); ++i)
        {
            spans[n++] = {position, corner, cutA, cutB};
            position += corner;
        }
        const float rest = length - (tiles + 2.0f) * corner;
        // In the example the rest is 100 - 6 * 16 = 4, and the strip shows the first 4/16 of the
        // middle third, so the pattern keeps its scale. A rest under one unit gets no strip.
        if (rest >= 1.0f)
        {
            spans[n++] = {position, rest, cutA, cutA + (rest / corner) * (cutB - cutA)};
            position += rest;
        }
    }
    spans[n++] = {position, corner, cutB, texMax};
    return n;
}

} // namespace

// Divides the rectangle into columns and rows and draws each crossing with DrawTexture, so corners
// keep their natural size while the parts between them repeat.
void CRenderer::DrawTextureNinePatch(IDirect3DTexture9* texture, const RectF& d, const TextureRect& uv,
                                     const NinePatchSource& source, const CColor& color)
{
    if (!texture || source.FrameUvWidth == 0.0f || source.FrameUvHeight == 0.0f || !std::isfinite(d.Width) ||
        !std::isfinite(d.Height))
        return;
    // The natural size of the part that uv shows: a frame 90 wide that covers 0.5 of the texture,
    // with uv covering 0.25, gives 45 and so corners of 15.
    const float sw = source.NaturalWidth * (uv.UMax - uv.UMin) / source.FrameUvWidth;
    const float sh = source.NaturalHeight * (uv.VMax - uv.VMin) / source.FrameUvHeight;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(sw > 0.0f) || !(sh > 0.0f) || !std::isfinite(sw) || !std::isfinite(sh))
        return;
    // One stretched piece serves when the target is smaller than the natural size or matches it
    // exactly. Beyond this test each side has room for two corners and a middle.
    if (sw > d.Width || sh > d.Height || (d.Width == sw && d.Height == sh))
    {
        DrawTexture(texture, d, uv, color);
        return;
    }
    const float cw = sw / 3.0f;
    const float ch = sh / 3.0f;
    // The longest result is two corners, kMaxNinePatchTiles tiles and one partial tile, which
    // fits.
    PatchSpan columns[kMaxNinePatchTiles + 4];
    PatchSpan rows[kMaxNinePatchTiles + 4];
    const int columnCount = NinePatchSpans(d.X, d.Width, cw, uv.UMin, uv.UMax, columns);
    const int rowCount = NinePatchSpans(d.Y, d.Height, ch, uv.VMin, uv.VMax, rows);
    for (int r = 0; r < rowCount; ++r)
    {
        for (int c = 0; c < columnCount; ++c)
        {
            DrawTexture(texture, {columns[c].Position, rows[r].Position, columns[c].Size, rows[r].Size},
                        {columns[c].TexMin, rows[r].TexMin, columns[c].TexMax, rows[r].TexMax}, color);
        }
    }
}

} // namespace mw::graphics
