#pragma once

#include <cstdint>

#include "graphics/Video.h"

namespace mw::graphics
{

class CWebMReader;
struct CWebMOpaqueState;
struct CWebMTranslucentState;

// A WebM (VP8) video. Unlike the Theora players these decode in Update: when
// the frame on screen no longer covers the position, the frame that does is
// decoded (the next block when it is the next one, otherwise from the
// preceding key frame), converted and uploaded. Render only draws.
class CWebMOpaqueVideo : public CVideo
{
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

    // Closes first when open. True when the video is ready to play; its first
    // frame is then decoded and uploaded. The path is looked up in the
    // mounted packs first, then on disk.
    bool Open(const char* path);

    void Close() override;
    void Pause() override;
    void Resume() override;
    // Only below the duration (the duration itself is refused).
    void Seek(uint32_t position) override;
    using CVideo::Render;
    void Render(CRenderer& renderer, float x, float y, float width, float height, const CColor& color) override;
    void Update() override;
    uint32_t GetPosition() const override;
    uint32_t GetDuration() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLooping(bool looping) override;

    bool IsOpen() const;
    // True once a non-looping video has played to its end; Seek clears it.
    bool IsFinished() const;
    // The converted pixels (B, G, R, A; width x height), null while closed.
    const uint8_t* GetPixels() const;
    const CWebMReader& GetReader() const;

private:
    CWebMOpaqueState* Data() const;
    void Advance();
    void ConvertAndUpload();
};

// A colour WebM video whose alpha is the luma of a second, grey WebM video of
// the same size, played in step. The duration is the colour video's.
class CWebMTranslucentVideo : public CVideo
{
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

    // Closes first when open. Fails, printing a message with both paths,
    // when the two videos differ in size.
    bool Open(const char* colourPath, const char* alphaPath);

    void Close() override;
    void Pause() override;
    void Resume() override;
    void Seek(uint32_t position) override;
    using CVideo::Render;
    void Render(CRenderer& renderer, float x, float y, float width, float height, const CColor& color) override;
    void Update() override;
    uint32_t GetPosition() const override;
    uint32_t GetDuration() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLooping(bool looping) override;

    bool IsOpen() const;
    bool IsFinished() const;
    const uint8_t* GetPixels() const;
    const CWebMReader& GetColourReader() const;

private:
    CWebMTranslucentState* Data() const;
    void Advance();
    void ConvertAndUpload();
};

} // namespace mw::graphics
