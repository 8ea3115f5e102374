// The HLSL compiler over arbitrary source text: it must refuse or translate,
// never crash or hang, and whatever it takes must come back as packed code
// with a constant table and no error text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/D3DX9Shader.h"
#include "platform/d3d9/PixelShaderCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The game's entry point, or "main" when the input starts with '!'.
    const bool main = size > 0 && data[0] == '!';
    const char* source = reinterpret_cast<const char*>(data) + (main ? 1 : 0);
    const UINT length = static_cast<UINT>(size - (main ? 1 : 0));
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    ID3DXConstantTable* constants = nullptr;
    const HRESULT result = D3DXCompileShader(source, length, nullptr, nullptr, main ? "main" : "PixelShader", "ps_2_0",
                                             0, &code, &errors, &constants);
    if (SUCCEEDED(result))
    {
        std::string_view body;
        if (!code || !constants || errors ||
            !mw::platform::d3d9::UnpackPixelShaderCode(static_cast<const DWORD*>(code->GetBufferPointer()), &body))
            std::abort();
        D3DXCONSTANTTABLE_DESC desc{};
        constants->GetDesc(&desc);
        for (UINT i = 0; i < desc.Constants; ++i)
        {
            D3DXCONSTANT_DESC constant{};
            UINT count = 1;
            if (constants->GetConstantDesc(constants->GetConstant(nullptr, i), &constant, &count) != D3D_OK ||
                constant.RegisterIndex + constant.RegisterCount > (constant.RegisterSet == D3DXRS_SAMPLER ? 16u : 32u))
                std::abort();
        }
    }
    else
    {
        const char* text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : nullptr;
        if (code || constants || !text || std::strlen(text) + 1 != errors->GetBufferSize() ||
            std::strncmp(text, "memory", 6) != 0)
            std::abort();
    }
    if (code)
        code->Release();
    if (errors)
        errors->Release();
    if (constants)
        constants->Release();
    return 0;
}
