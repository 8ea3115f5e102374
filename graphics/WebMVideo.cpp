#include "graphics/WebMVideo.h"

namespace mw::graphics
{

struct CWebMOpaqueState : CVideoState
{
};

struct CWebMTranslucentState : CVideoState
{
};

CWebMOpaqueVideo::CWebMOpaqueVideo()
{
    m_State = std::make_unique<CWebMOpaqueState>();
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const char*)
{
    return false;
}

void CWebMOpaqueVideo::Close() {}
void CWebMOpaqueVideo::Pause() {}
void CWebMOpaqueVideo::Resume() {}
void CWebMOpaqueVideo::Seek(uint32_t) {}
void CWebMOpaqueVideo::Render(CRenderer&, float, float, float, float, const CColor&) {}
void CWebMOpaqueVideo::Update() {}
uint32_t CWebMOpaqueVideo::GetPosition() const
{
    return 0;
}
uint32_t CWebMOpaqueVideo::GetDuration() const
{
    return 0;
}
int CWebMOpaqueVideo::GetWidth() const
{
    return 0;
}
int CWebMOpaqueVideo::GetHeight() const
{
    return 0;
}
void CWebMOpaqueVideo::SetLooping(bool) {}
bool CWebMOpaqueVideo::IsOpen() const
{
    return false;
}
bool CWebMOpaqueVideo::IsFinished() const
{
    return false;
}
void CWebMOpaqueVideo::Advance() {}

CWebMTranslucentVideo::CWebMTranslucentVideo()
{
    m_State = std::make_unique<CWebMTranslucentState>();
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const char*, const char*)
{
    return false;
}

void CWebMTranslucentVideo::Close() {}
void CWebMTranslucentVideo::Pause() {}
void CWebMTranslucentVideo::Resume() {}
void CWebMTranslucentVideo::Seek(uint32_t) {}
void CWebMTranslucentVideo::Render(CRenderer&, float, float, float, float, const CColor&) {}
void CWebMTranslucentVideo::Update() {}
uint32_t CWebMTranslucentVideo::GetPosition() const
{
    return 0;
}
uint32_t CWebMTranslucentVideo::GetDuration() const
{
    return 0;
}
int CWebMTranslucentVideo::GetWidth() const
{
    return 0;
}
int CWebMTranslucentVideo::GetHeight() const
{
    return 0;
}
void CWebMTranslucentVideo::SetLooping(bool) {}
bool CWebMTranslucentVideo::IsOpen() const
{
    return false;
}
bool CWebMTranslucentVideo::IsFinished() const
{
    return false;
}
void CWebMTranslucentVideo::Advance() {}

} // namespace mw::graphics
