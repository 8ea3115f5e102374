#include "platform/d3d9/Query.h"

#include <algorithm>
#include <cstring>

namespace mw::platform::d3d9
{

using namespace gl;

namespace
{
// How long a flushing GetData waits before it answers S_FALSE.
constexpr GLuint64 kFlushWaitNs = 5000000;
} // namespace

CQuery::~CQuery()
{
    DeleteFence();
}

void CQuery::DeleteFence()
{
    if (m_Fence && m_Device->MakeCurrent())
        glDeleteSync(m_Fence);
    m_Fence = nullptr;
}

HRESULT CQuery::Issue(DWORD flags)
{
    // An event has no beginning.
    if (flags != D3DISSUE_END)
        return D3DERR_INVALIDCALL;
    DeleteFence();
    if (m_Device->IsLost() || !m_Device->MakeCurrent())
        return D3D_OK;
    m_Fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return D3D_OK;
}

HRESULT CQuery::GetData(void* data, DWORD size, DWORD flags)
{
    if (m_Device->IsLost())
        return D3DERR_DEVICELOST;
    if (m_Fence && m_Device->MakeCurrent())
    {
        // A caller that flushes is waiting for the answer (the frame-end
        // wait polls in a loop): it sleeps in the driver for a moment rather
        // than spinning, so that its thread leaves the cores to the
        // rasteriser's threads. The answer is the same, only later.
        const GLuint64 wait = (flags & D3DGETDATA_FLUSH) ? kFlushWaitNs : 0;
        const GLenum state =
            glClientWaitSync(m_Fence, (flags & D3DGETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, wait);
        if (state == GL_TIMEOUT_EXPIRED)
            return S_FALSE;
        // Passed, or the wait failed: either way nothing is left to wait for.
        DeleteFence();
    }
    if (data && size)
    {
        const BOOL done = TRUE;
        std::memcpy(data, &done, std::min<size_t>(size, sizeof done));
    }
    return S_OK;
}

} // namespace mw::platform::d3d9
