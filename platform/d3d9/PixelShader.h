#pragma once

// A pixel shader: the GL program linked from the GLSL body in its code (see
// PixelShaderCode.h) with the device's vertex shader.

#include <memory>

#include "platform/d3d9/DeviceResource.h"
#include "platform/d3d9/RefCounted.h"

namespace mw::platform::d3d9
{

class CPixelShader final : public TRefCounted<IDirect3DPixelShader9>, private CDeviceResource
{
public:
    // D3DERR_INVALIDCALL for code that is not this layer's or does not
    // compile (the compiler's log goes to standard error).
    static HRESULT Create(CDevice* device, const DWORD* code, CPixelShader** shader);

    using CDeviceResource::GetOwner;
    CProgram* GetProgram() const { return m_Program.get(); }

private:
    CPixelShader(CDevice* device, std::unique_ptr<CProgram> program);
    ~CPixelShader() override;

    std::unique_ptr<CProgram> m_Program;
};

} // namespace mw::platform::d3d9
