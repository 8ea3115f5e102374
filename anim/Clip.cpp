/*
 * Builds a playable clip from a library template and passes time, sound and drawing on to its
 * objects. Loading makes the paths first, then the objects that may point at them, then poses
 * everything at time 0 and starts it. Placement takes one of two routes: an ordinary clip stores
 * it and applies it as a matrix while drawing, whereas an absolute-transform clip changes its
 * objects at once and hands them its frame at every keypoint step. Objects must go before paths
 * whenever content is dropped.
 */
#include "anim/Clip.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipLibrary.h"
#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "anim/ParticleObject.h"
#include "anim/TextObject.h"
#include "core/Log.h"
#include "core/Matrix3.h"

namespace mw::misc::anim
{

namespace
{

constexpr const char* kChannel = "anim";

// The templates whose clips are being loaded, outermost first: a nested
// clip that names one of them would contain itself without end.
std::vector<const ClipTemplate*>& TemplatesLoading()
{
    static std::vector<const ClipTemplate*> loading;
    return loading;
}

// Keeps a template on the loading list for the scope.
class CLoadingScope
{
public:
    explicit CLoadingScope(const ClipTemplate* clip) { TemplatesLoading().push_back(clip); }
    ~CLoadingScope() { TemplatesLoading().pop_back(); }
    CLoadingScope(const CLoadingScope&) = delete;
    CLoadingScope& operator=(const CLoadingScope&) = delete;
};

// The paths of one clip, found by name.
class CPathFinder final : public CClipObject::LoadPathHelper
{
public:
    explicit CPathFinder(std::vector<CPathObject>& paths) : m_Paths(paths) {}
    CPathObject* FindPath(const core::CFixedString& name) override
    {
        if (name.IsEmpty())
            return nullptr;
        for (CPathObject& path : m_Paths)
            if (path.GetName().Equals(1, name))
                return &path;
        return nullptr;
    }

private:
    std::vector<CPathObject>& m_Paths;
};

// Null for a path as well as for an unknown type; Load skips the object then.
std::unique_ptr<CClipObject> CreateObject(uint32_t type)
{
    switch (type)
    {
    case ObjectImage: return std::make_unique<CImageObject>();
    case ObjectParticle: return std::make_unique<CParticleObject>();
    case ObjectClip: return std::make_unique<CClipViewObject>();
    case ObjectText: return std::make_unique<CTextObject>();
    default: return nullptr;
    }
}

// size / side, or 1 for a side of no length.
float ScaleOf(float size, float side)
{
    return side != 0.0f ? size / side : 1.0f;
}

} // namespace

CClip::CClip() = default;

CClip::CClip(const CClip& other)
    : m_Paths(other.m_Paths), m_TemplateRect(other.m_TemplateRect), m_TemplateName(other.m_TemplateName),
      m_Position(other.m_Position), m_Size(other.m_Size), m_Rotation(other.m_Rotation), m_Color(other.m_Color),
      m_FlipFlags(other.m_FlipFlags), m_Additive(other.m_Additive), m_Muted(other.m_Muted),
      m_AbsoluteTransform(other.m_AbsoluteTransform)
{
    m_Objects.reserve(other.m_Objects.size());
    for (const std::unique_ptr<CClipObject>& object : other.m_Objects)
    {
        std::unique_ptr<CClipObject> copy = object->Clone();
        if (CPathObject* followed = copy->GetPath())
        {
            // A path belonging to the other clip would dangle once that clip is gone, so the copy
            // is pointed at the path of the same name in this clip's own vector. Without a match
            // it gets null.
            CPathObject* own = nullptr;
            for (CPathObject& path : m_Paths)
            {
                if (path.GetName().CompareText(1, followed->GetName().RawChars()) == 0)
                {
                    own = &path;
                    break;
                }
            }
            copy->SetPath(own);
        }
        m_Objects.push_back(std::move(copy));
    }
}

CClip::~CClip()
{
    // Members are destroyed in reverse order of declaration, which would take m_Paths before
    // m_Objects. Clearing here lets the objects go first.
    Clear();
}

void CClip::Clear()
{
    // Objects point at the paths: they go first.
    m_Objects.clear();
    m_Paths.clear();
}

bool CClip::Load(const core::CFixedString& name, bool resetPlacement)
{
    // The old content goes even when the load then fails. The template name, rectangle and
    // transform mode of the last successful load stay in that case.
    Clear();
    const ClipTemplate* clip = CClipLibrary::GetInstance().FindClip(name);
    if (!clip)
        return false;
    std::vector<const ClipTemplate*>& loading = TemplatesLoading();
    // The depth limit also stops chains in which no template repeats: with 16 templates already
    // open, the next one is refused.
    if (std::find(loading.begin(), loading.end(), clip) != loading.end() || loading.size() >= size_t(kMaxNesting))
    {
        core::CLog::GetInstance().Print(kChannel, 3, "Clip '%s' would contain itself (nested %u deep); it is left empty",
                                        clip->Name.c_str(), unsigned(loading.size()));
        return false;
    }
    // Entered after the check, or the clip would find itself on the list; the destructor takes it
    // off again however the function is left.
    const CLoadingScope scope(clip);

    m_TemplateName.AssignN(clip->Name.c_str(), clip->Name.Get().Length());
    m_TemplateName.UpdateHash();
    m_AbsoluteTransform = clip->IsAbsoluteTransform();
    m_TemplateRect = {clip->X, clip->Y, clip->Width, clip->Height};

    size_t pathCount = 0;
    ForEachObject(*clip, [&](const ObjectTemplate& object) { pathCount += object.Type == ObjectPath ? 1 : 0; });
    // Objects keep pointers into the paths: the vector never grows after this.
    m_Paths.reserve(pathCount);
    // The finder refers to the live vector, so a path being loaded can find those added before it,
    // and the objects of the later walk can find all of them.
    CPathFinder finder(m_Paths);
    ForEachObject(*clip, [&](const ObjectTemplate& object) {
        if (object.Type != ObjectPath)
            return;
        m_Paths.emplace_back();
        m_Paths.back().LoadFromTemplate(object, finder);
    });
    ForEachObject(*clip, [&](const ObjectTemplate& object) {
        // Invisible objects are not created at all, so FindObject cannot return them. Paths were
        // built above whatever their Visible says.
        if (object.Visible == 0 || object.Type == ObjectPath)
            return;
        std::unique_ptr<CClipObject> created = CreateObject(object.Type);
        if (!created)
            return;
        created->LoadFromTemplate(object, finder);
        m_Objects.push_back(std::move(created));
    });

    if (resetPlacement)
    {
        m_Size = {m_TemplateRect.Width, m_TemplateRect.Height};
        m_Position = {0.0f, 0.0f};
        m_Rotation = 0.0f;
        m_Color = graphics::kColorWhite;
        m_FlipFlags = 0;
        m_Additive = false;
        m_Muted = false;
    }
    else if (m_Muted)
    {
        // The clip stays muted: so do its new objects.
        for (const std::unique_ptr<CClipObject>& object : m_Objects)
            object->SetMuted(true);
    }
    // Comes after the placement is settled, because an absolute-transform clip poses its objects
    // through GetFrame, which reads position, size, rotation and flips.
    SetTime(0);
    Play();
    return true;
}

template <typename F>
void CClip::ForEachBackwards(F&& act)
{
    // The index is compared before it is decremented, so an empty list ends at once and index 0 is
    // still visited.
    for (size_t i = m_Objects.size(); i-- > 0;)
        act(*m_Objects[i]);
}

CClipFrame CClip::GetFrame() const
{
    // Only absolute-transform clips pass their placement through keypoint steps. The others apply
    // it as a matrix in Render, and doing both would place the objects twice.
    return m_AbsoluteTransform ? CClipFrame::FromClip(*this) : CClipFrame::Identity();
}

core::CMatrix3 CClip::BuildMatrix() const
{
    const graphics::RectF& r = m_TemplateRect;
    float sx = ScaleOf(m_Size.Width, r.Width);
    float sy = ScaleOf(m_Size.Height, r.Height);
    if (m_FlipFlags & kFlipHorizontal)
        sx = -sx;
    if (m_FlipFlags & kFlipVertical)
        sy = -sy;
    // The leftmost factor acts first, so scale, flips and rotation all work about the rectangle's
    // centre. For a rectangle 0, 0, 100, 50 drawn at size 200 x 100 and position (300, 200)
    // without rotation, the corner (0, 0) goes to (-50, -25), then (-100, -50), then (200, 150).
    return core::MakeTranslationMatrix(-r.X - r.Width / 2.0f, -r.Y - r.Height / 2.0f) * core::MakeScaleMatrix(sx, sy) *
           core::MakeRotationMatrix(m_Rotation) * core::MakeTranslationMatrix(m_Position.x, m_Position.y);
}

void CClip::Render(graphics::CRenderer& renderer)
{
    renderer.PushState();
    const graphics::CRenderStateScope scope(renderer);
    const graphics::RectF& r = m_TemplateRect;
    const core::CPointF corners[4] = {
        {r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    const core::CMatrix3 matrix = BuildMatrix();
    if (!m_AbsoluteTransform)
    {
        renderer.MultiplyTransform(matrix);
        renderer.SetClipRect(corners);
    }
    else
    {
        // The matrix is needed only to place the clip rectangle. It is popped before the objects
        // draw, since their coordinates already include the placement.
        renderer.PushTransform();
        renderer.MultiplyTransform(matrix);
        renderer.SetClipRect(corners);
        renderer.PopTransform();
    }
    // The tint is combined with the colour already set on the renderer, so a tint from an
    // enclosing clip carries on into this one.
    graphics::CColor color = renderer.GetColor();
    color.Modulate(m_Color);
    renderer.SetColor(color);
    if (m_Additive)
        renderer.SetBlendMode(graphics::BlendAdditive);
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->Render(renderer);
}

void CClip::Update()
{
    // One snapshot of the placement serves the whole pass. Each object's clock advances before its
    // keypoint step, so the step works with the new time.
    const CClipFrame frame = GetFrame();
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
    {
        object->Advance();
        object->Update(frame);
    }
}

void CClip::SetTime(int32_t ms)
{
    const CClipFrame frame = GetFrame();
    ForEachBackwards([&](CClipObject& object) { object.SetTime(ms, true, frame); });
}

void CClip::Seek(int32_t ms)
{
    const CClipFrame frame = GetFrame();
    ForEachBackwards([&](CClipObject& object) { object.Seek(ms, true, frame); });
}

void CClip::Play()
{
    ForEachBackwards([](CClipObject& object) { object.Play(); });
}

void CClip::Pause()
{
    ForEachBackwards([](CClipObject& object) { object.Pause(); });
}

void CClip::Stop()
{
    ForEachBackwards([](CClipObject& object) { object.Stop(); });
}

void CClip::StopSounds()
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->StopSounds();
}

void CClip::SetMuted(bool muted)
{
    // Remembered as well as forwarded, so that a later Load that keeps the placement can mute the
    // objects it creates.
    m_Muted = muted;
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->SetMuted(muted);
}

void CClip::SetPosition(core::CPointF position)
{
    if (m_AbsoluteTransform)
    {
        // Objects move by the difference, which keeps their places within the clip: going from
        // (100, 50) to (120, 50) shifts each by (20, 0). m_Position must still hold the old value
        // here.
        const core::CPointF delta = position - m_Position;
        for (const std::unique_ptr<CClipObject>& object : m_Objects)
            object->MoveTo(object->GetPosition() + delta);
    }
    m_Position = position;
}

void CClip::SetRotation(float radians)
{
    if (m_AbsoluteTransform)
    {
        // Each object turns about itself and also travels round the clip's position by the same
        // angle. With a quarter turn, an object at offset (10, 0) from the clip's position ends at
        // offset (0, 10).
        const float d = radians - m_Rotation;
        for (const std::unique_ptr<CClipObject>& object : m_Objects)
        {
            object->SetRotation(object->GetRotation() + d);
            object->MoveTo(m_Position + RotatePoint(object->GetPosition() - m_Position, d));
        }
    }
    m_Rotation = radians;
}

void CClip::SetSize(const ClipSize& size)
{
    // From a size of no length there is nothing to scale the objects by.
    if (m_AbsoluteTransform && m_Size.Width != 0.0f && m_Size.Height != 0.0f)
    {
        // The flips reach the objects through the clip frame of their
        // keypoint steps; a size change only scales.
        const float fx = size.Width / m_Size.Width;
        const float fy = size.Height / m_Size.Height;
        for (const std::unique_ptr<CClipObject>& object : m_Objects)
        {
            // Quad points are relative to the object's own rotation. Turning them by the
            // difference of the two rotations brings them onto the clip's axes, along which the
            // scale applies.
            const float d = object->GetRotation() - m_Rotation;
            core::CPointF quad[4];
            object->GetQuad(quad);
            for (core::CPointF& point : quad)
                point = ScaleAlongTurnedAxes(point, d, fx, fy);
            object->SetQuad(quad);
            // The offset from the clip's position is in screen axes, so turning it by the negative
            // clip rotation brings it onto the clip's axes.
            object->MoveTo(m_Position + ScaleAlongTurnedAxes(object->GetPosition() - m_Position, -m_Rotation, fx, fy));
        }
    }
    m_Size = size;
}

CClipObject* CClip::FindObject(const char* name) const
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        if (object->GetName().CompareText(1, name) == 0)
            return object.get();
    return nullptr;
}

void CClip::RefreshResources()
{
    for (const std::unique_ptr<CClipObject>& object : m_Objects)
        object->RefreshResources();
    for (CPathObject& path : m_Paths)
        path.RefreshResources();
}

} // namespace mw::misc::anim
