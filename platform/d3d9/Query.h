#pragma once

// An event query: a GL fence set at Issue(D3DISSUE_END).

#include "platform/d3d9/DeviceResource.h"
#include "platform/d3d9/RefCounted.h"

namespace mw::platform::d3d9
{

class CQuery final : public TRefCounted<IDirect3DQuery9>, private CDeviceResource
{
public:
    explicit CQuery(CDevice* device) : CDeviceResource(device) {}

    D3DQUERYTYPE GetType() override { return D3DQUERYTYPE_EVENT; }
    DWORD GetDataSize() override { return sizeof(BOOL); }
    HRESULT Issue(DWORD flags) override;
    HRESULT GetData(void* data, DWORD size, DWORD flags) override;

private:
    ~CQuery() override;
    void DeleteFence();

    // Null when never issued or already passed.
    GLsync m_Fence = nullptr;
};

} // namespace mw::platform::d3d9
