#pragma once

// A pixel shader compiled at run time from HLSL source in a data file. Its
// owner loads it once, puts it on the renderer's pixel-shader stack around
// the draws that need it and deletes it when done. The device shaders of all
// loaded shaders are kept in one process-wide table, keyed by the address of
// their compiled code, so that they can be released together before the
// device goes away.

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DX9Shader.h"

namespace mw::graphics
{

class CPixelShader
{
public:
    CPixelShader() = default;
    virtual ~CPixelShader();
    CPixelShader(const CPixelShader&) = delete;
    CPixelShader& operator=(const CPixelShader&) = delete;

    // Releases what the object held, reads the file through the resource
    // file system, compiles it (no macros, no include handler, flags 0) and
    // creates the device shader. False without a device or a file (nothing
    // logged), on a compile error ("LoadShader failed: %s" with the
    // compiler's text) or when the device refuses the code
    // ("CreatePixelShader failed"); both on the channel "graphics" at level 3.
    // After a failure the object selects no shader.
    bool LoadShader(const char* path, const char* entryPoint, const char* profile);
    // Releases the constant table, the device shader with its table entry
    // and the compiled code.
    void Release();
    // The device shader; null without compiled code or after
    // ReleaseAllPixelShaders. A shader released that way is created again
    // from its compiled code once a device made anew is there (a device
    // that outlived the release keeps drawing without it).
    IDirect3DPixelShader9* GetDeviceShader() const;
    // The compiler's constant table; null when not compiled.
    ID3DXConstantTable* GetConstantTable() const { return m_Constants; }

private:
    // The compiler's result buffer; null when not compiled.
    ID3DXBuffer* m_Code = nullptr;
    // Kept with the code and released with it.
    ID3DXConstantTable* m_Constants = nullptr;
};

// Releases the device shader of every loaded shader and leaves its table
// entry empty. The renderer calls it before the device is released.
void ReleaseAllPixelShaders();

} // namespace mw::graphics
