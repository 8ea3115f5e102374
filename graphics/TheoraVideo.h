#pragma once

#include <cstdint>

#include "graphics/Video.h"

namespace mw::graphics
{

struct CTheoraOpaqueState;
struct CTheoraTranslucentState;

// Bytes handed to the Ogg layer per read for a file of the given size:
// 32,768 from 65,536 bytes up, else one eighth of the smallest power of two
// not below the size.
uint32_t TheoraReadChunkSize(uint32_t fileSize);

// An Ogg Theora video played from memory: the whole file is loaded through
// the resource file system while the video is open. Frames are decoded
// lazily inside Render, up to the current position (frames in between are
// decoded but not converted); the newest is converted and uploaded once per
// drawn update. The picture shown is the stream's picture region, which may
// be smaller than the coded frame.
class CTheoraOpaqueVideo : public CVideo
{
public:
    CTheoraOpaqueVideo();
    ~CTheoraOpaqueVideo() override;

    // Closes first when open. True when the video is ready to play; its
    // first frame is then decoded and uploaded (when a texture can be made).
    bool Open(const char* path);

    void Close() override;
    void Pause() override;
    void Resume() override;
    // Ignored above the duration (the duration itself is accepted) and at the
    // current position; a position before the current one restarts the
    // stream from the beginning of the file.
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
    // Presentation time (ms) of the newest decoded frame.
    uint32_t GetDecodedPosition() const;
    // True once a read found no more bytes; decoding stops until a seek.
    bool IsAtEndOfData() const;
    uint32_t GetReadChunk() const;
    // The converted pixels (B, G, R, A; width x height), null while closed.
    const uint8_t* GetPixels() const;

private:
    CTheoraOpaqueState* Data() const;
    void SeekTo(uint32_t position);
    void ConvertAndUpload();
};

// A colour Theora video whose alpha is the luma of a second, grey Theora
// video of the same size, decoded in step. The duration is the colour
// video's.
class CTheoraTranslucentVideo : public CVideo
{
public:
    CTheoraTranslucentVideo();
    ~CTheoraTranslucentVideo() override;

    // Closes first when open. True when both videos are ready.
    bool Open(const char* colourPath, const char* alphaPath);

    void Close() override;
    void Pause() override;
    void Resume() override;
    // Ignored at or above the duration and at the current position.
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
    // The colour stream's and the alpha stream's newest decoded frames (ms).
    uint32_t GetDecodedPosition() const;
    uint32_t GetAlphaDecodedPosition() const;
    const uint8_t* GetPixels() const;

private:
    CTheoraTranslucentState* Data() const;
    void SeekTo(uint32_t position);
    void ConvertAndUpload();
};

} // namespace mw::graphics
