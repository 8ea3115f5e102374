/*
 * Turns packed shader code into a linked GL program owned by a reference-counted object, and
 * deletes the program with that object. Create checks the code before it asks for the context, so
 * malformed code is refused without any GL call.
 */
#include "platform/d3d9/PixelShader.h"
#include "platform/d3d9/Warn.h"

#include "platform/d3d9/PixelShaderCode.h"

namespace mw::platform::d3d9
{

HRESULT CPixelShader::Create(CDevice* device, const DWORD* code, CPixelShader** shader)
{
    std::string_view body;
    if (!UnpackPixelShaderCode(code, &body))
    {
        Warn("CreatePixelShader: the code is not a packed GLSL shader");
        return D3DERR_INVALIDCALL;
    }
    if (!device->MakeCurrent())
        return D3DERR_DEVICELOST;
    std::string log;
    std::unique_ptr<CProgram> program = device->GetPrograms().BuildPixelShader(body, &log);
    // Building a program leaves it bound in GL.
    device->ForgetProgram(nullptr);
    if (!program)
    {
        Warn("CreatePixelShader: %s", log.c_str());
        return D3DERR_INVALIDCALL;
    }
    *shader = new CPixelShader(device, std::move(program));
    return D3D_OK;
}

CPixelShader::CPixelShader(CDevice* device, std::unique_ptr<CProgram> program)
    : CDeviceResource(device), m_Program(std::move(program))
{
}

CPixelShader::~CPixelShader()
{
    // This runs whether or not the context can be made current; without it the GL delete is
    // skipped, but the CProgram is freed all the same.
    m_Device->ForgetProgram(m_Program.get());
    if (m_Device->MakeCurrent())
        m_Device->GetPrograms().DestroyProgram(*m_Program);
}

} // namespace mw::platform::d3d9
