#pragma once

// Helpers of the video player tests: frame time moved by hand, and the
// pixels of a player's texture read back from the device.

#include <cstdint>
#include <vector>

#include "core/TimeManager.h"
#include "graphics/Texture.h"
#include "graphics/Video.h"

namespace mw::test
{

// Installs its own time manager as the one every player's Update reads, and
// restores the process-wide one when it goes.
class CManualVideoTime
{
public:
    CManualVideoTime()
    {
        // The manager's first frame is 20 ms short: run it before the test.
        m_Manager.Update();
        graphics::SetVideoTimeManager(&m_Manager);
    }
    ~CManualVideoTime() { graphics::SetVideoTimeManager(nullptr); }
    CManualVideoTime(const CManualVideoTime&) = delete;
    CManualVideoTime& operator=(const CManualVideoTime&) = delete;

    // One frame of the given length.
    void Step(int milliseconds)
    {
        m_Now += milliseconds;
        m_Manager.Update();
    }
    const core::CTimeManager& Manager() const { return m_Manager; }

private:
    double m_Now = 1000.0;
    core::CTimeManager m_Manager{[this] { return m_Now; }};
};

// The video's texture as the device holds it (B, G, R, A bytes, rows from
// the top); empty without a texture.
inline std::vector<uint8_t> VideoTexturePixels(const graphics::CVideo& video)
{
    graphics::CTexture* texture = video.GetTexture();
    if (!texture)
        return {};
    texture->CreatePixelBuffer();
    texture->ReadPixels();
    const uint8_t* copy = texture->GetPixelCopy();
    return std::vector<uint8_t>(copy, copy + size_t(texture->GetWidth()) * texture->GetHeight() * 4);
}

} // namespace mw::test
