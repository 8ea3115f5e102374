/*
 * Plays a video at its place in a scene through a player that Play makes and that the video's end,
 * Stop or Suspend drops. The playing flag is separate from the player: it tells Resume to start
 * the video, and it is the one video flag that is saved. Without a player there is nothing to
 * update, draw or hit. Names and the loop setting are read from the record at each use, so its
 * bytes must outlive the object.
 */
#include "qe/VideoObject.h"

#include <cmath>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "graphics/Video.h"
#include "qe/QuestImage.h"

namespace qe
{
namespace
{

const char* NameText(const uint8_t* at)
{
    return static_cast<const char*>(ReadName(at).RawChars());
}

} // namespace

CVideoObject::CVideoObject(CScene* scene, const uint8_t* record) : CPlacedObject(scene, record)
{
    if (!record)
        return;
    m_Body = ObjectBody(record);
    ReadPlacement(m_Body, field::kVideoCentre, field::kVideoSize, field::kVideoAngle, field::kVideoColor);
    if (!ReadName(m_Body + field::kVideoAlphaId).IsEmpty())
        m_VideoFlags |= kTranslucent;
    if (ReadU32(m_Body + field::kVideoPlaying) != 0)
        m_VideoFlags |= kPlaying;
    if (ReadU32(m_Body + field::kVideoFlipH) != 0)
        m_VideoFlags |= kFlipHorizontal;
    if (ReadU32(m_Body + field::kVideoFlipV) != 0)
        m_VideoFlags |= kFlipVertical;
}

CVideoObject::~CVideoObject() = default;

// A copy shares the record body but gets no player, even if the original has one; it needs its own
// Play or Resume.
CVideoObject::CVideoObject(const CVideoObject& other)
    : CPlacedObject(other), m_VideoFlags(other.m_VideoFlags), m_Body(other.m_Body)
{
}

std::unique_ptr<CSceneObject> CVideoObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CVideoObject(*this));
}

bool CVideoObject::IsLooping() const
{
    return m_Body && ReadU32(m_Body + field::kVideoLoop) != 0;
}

void CVideoObject::Play()
{
    // Only a looping video is marked here, so one that plays once is not started again by Resume
    // when the scene is re-entered.
    if (IsLooping())
        m_VideoFlags |= kPlaying;
    // Dropped before the checks below, so a Play that fails leaves no player rather than the old
    // one.
    m_Player.reset();
    if (!m_Body)
        return;
    const char* video = NameText(m_Body + field::kVideoId);
    const char* alpha = NameText(m_Body + field::kVideoAlphaId);
    const bool translucent = (m_VideoFlags & kTranslucent) != 0;
    // Quest data names files only inside the data folder.
    if (!mw::core::IsDataRelativePath(video) || (translucent && !mw::core::IsDataRelativePath(alpha)))
    {
        mw::core::ShowMessageFormat("Error", "Video path is outside the data folder: '%s'.",
                                    mw::core::IsDataRelativePath(video) ? alpha : video);
        return;
    }
    bool ok = false;
    // Held at once by the unique_ptr, so a player returned with ok false is freed too.
    std::unique_ptr<mw::graphics::CVideo> player(translucent ? mw::graphics::CreateTranslucentVideo(video, alpha, &ok)
                                                             : mw::graphics::CreateOpaqueVideo(video, &ok));
    if (!ok || !player)
        return;
    player->SetLooping(IsLooping());
    m_Player = std::move(player);
}

void CVideoObject::Stop()
{
    m_VideoFlags &= uint16_t(~kPlaying);
    m_Player.reset();
}

void CVideoObject::Suspend()
{
    m_Player.reset();
    if (!IsLooping())
        m_VideoFlags &= uint16_t(~kPlaying);
}

void CVideoObject::Resume()
{
    if (m_VideoFlags & kPlaying)
        Play();
}

uint32_t CVideoObject::GetDuration() const
{
    return m_Player ? m_Player->GetDuration() : 0;
}

uint32_t CVideoObject::GetTime() const
{
    return m_Player ? m_Player->GetPosition() : 0;
}

void CVideoObject::Update()
{
    if (!m_Player)
        return;
    if (!IsLooping() && m_Player->GetPosition() >= m_Player->GetDuration())
    {
        m_Player.reset();
        return;
    }
    m_Player->Update();
}

bool CVideoObject::HitTest(int x, int y)
{
    if (!m_Player)
        return false;
    mw::core::CPointF local = ToLocalPoint(float(x), float(y), m_Centre, m_Angle, m_Size);
    const int width = m_Player->GetWidth();
    const int height = m_Player->GetHeight();
    // The local point is in placed units and is scaled to frame pixels before the bounds test.
    // Placed 200 wide with a frame 400 wide, local x 150 becomes 300, a hit. Flips can be ignored,
    // as mirroring about the centre maps the rectangle onto itself.
    if ((width != int(m_Size.x) || height != int(m_Size.y)) && m_Size.x != 0.0f && m_Size.y != 0.0f)
        local = {local.x * float(width) / m_Size.x, local.y * float(height) / m_Size.y};
    return local.x >= 0.0f && local.x < float(width) && local.y >= 0.0f && local.y < float(height);
}

void CVideoObject::DrawSelf(mw::graphics::CRenderer& renderer)
{
    if (!m_Player)
        return;
    const bool flipH = (m_VideoFlags & kFlipHorizontal) != 0;
    const bool flipV = (m_VideoFlags & kFlipVertical) != 0;
    if (!flipH && !flipV && std::fabs(m_Angle) < kMinAngle)
    {
        m_Player->Render(renderer, m_Centre.x - m_Size.x / 2.0f, m_Centre.y - m_Size.y / 2.0f, m_Size.x, m_Size.y,
                         m_Color);
        return;
    }
    renderer.PushTransform();
    // Factors act from left to right: the middle goes to the origin so that mirroring and turning
    // happen about it, then to its place. Size 200x100, centre (500, 300), flipped horizontally,
    // angle 0: corner (0, 0) goes to (-100, -50), (100, -50), then (600, 250).
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(-m_Size.x / 2.0f, -m_Size.y / 2.0f) *
                               mw::core::MakeScaleMatrix(flipH ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f) *
                               mw::core::MakeRotationMatrix(m_Angle) *
                               mw::core::MakeTranslationMatrix(m_Centre.x, m_Centre.y));
    m_Player->Render(renderer, 0.0f, 0.0f, m_Size.x, m_Size.y, m_Color);
    renderer.PopTransform();
}

void CVideoObject::SaveState(CStateWriter& writer) const
{
    WriteState(writer, (m_VideoFlags & kPlaying) ? kSavedPlayingBit : 0);
}

bool CVideoObject::LoadState(CStateReader& reader)
{
    uint32_t word = 0;
    if (!ReadState(reader, word))
        return false;
    // Only the flag is restored; no player is made or dropped here, so Resume has to follow for
    // the video to run.
    if (word & kSavedPlayingBit)
        m_VideoFlags |= kPlaying;
    else
        m_VideoFlags &= uint16_t(~kPlaying);
    return true;
}

} // namespace qe
