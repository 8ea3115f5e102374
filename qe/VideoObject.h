#pragma once

#include <memory>

#include "qe/PlacedObject.h"

namespace mw::graphics
{
class CVideo;
}

namespace qe
{

// A video placed in a scene: opaque, or translucent with a second video
// for its alpha. A player exists only while the video plays; leaving the
// scene suspends it, and entering it again starts a video marked playing
// from its beginning.
class CVideoObject : public CPlacedObject
{
public:
    static constexpr int kKind = KindVideo;

    // Video flag bits.
    static constexpr uint16_t kTranslucent = 1;
    static constexpr uint16_t kPlaying = 2;
    static constexpr uint16_t kFlipHorizontal = 4;
    static constexpr uint16_t kFlipVertical = 8;

    // record: the header of a video record, or null for a plain video.
    CVideoObject(CScene* scene, const uint8_t* record);
    ~CVideoObject() override;

    // A video that does not loop loses its player at its end; else the player advances.
    void Update() override;
    // The rectangle of the playing video's frame.
    bool HitTest(int x, int y) override;
    int GetKind() const override { return kKind; }
    // All fields, without a player.
    std::unique_ptr<CSceneObject> Clone() const override;
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;
    void DrawSelf(mw::graphics::CRenderer& renderer) override;

    // Starts a new player from the beginning; marks the video playing when it loops.
    void Play();
    void Restart() { Play(); }
    // Clears playing and drops the player.
    void Stop();
    // The scene is left: the player goes; a video that does not loop stops playing.
    void Suspend();
    // The scene is entered: Play when marked playing.
    void Resume();
    // Of the player, in milliseconds; 0 without one.
    uint32_t GetDuration() const;
    uint32_t GetTime() const;
    bool IsLooping() const;
    bool IsPlaying() const { return (m_VideoFlags & kPlaying) != 0; }
    bool HasPlayer() const { return m_Player != nullptr; }
    uint16_t GetVideoFlags() const { return m_VideoFlags; }

private:
    CVideoObject(const CVideoObject& other);

    // Owned while the video plays.
    std::unique_ptr<mw::graphics::CVideo> m_Player;
    uint16_t m_VideoFlags = 0;
    // The record's body (names, loop flag); null for a plain video.
    const uint8_t* m_Body = nullptr;
};

} // namespace qe
