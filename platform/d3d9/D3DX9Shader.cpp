/*
 * Compiles HLSL pixel-shader source at run time into a DWORD buffer and a table of its constants.
 * D3DXCompileShader checks its arguments, has the source translated to GLSL, packs that text into
 * words and hands both results out as reference-counted objects; a refusal can come back as a text
 * buffer instead. The constant table takes over the translator's constant list and answers lookups
 * from it, its handles being pointers into that list. The setters end in one routine that spreads
 * loose floats over four-component registers and sends them to a device.
 */
#include "platform/d3d9/D3DX9Shader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/PixelShaderCode.h"
#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/hlsl/Translator.h"

namespace mw::platform::d3d9
{

namespace
{

using hlsl::ConstantInfo;

// Longest source taken.
constexpr UINT kMaxSource = 1u << 20;

// Owns a copy of the bytes, so the caller's data may go away once the constructor returns.
class CBuffer final : public TRefCounted<ID3DXBuffer>
{
public:
    // Rounds up to whole zeroed words: 5 bytes take (5 + 3) / 4 = 2 words with the last 3 bytes
    // left 0, while m_Size keeps the 5.
    CBuffer(const void* data, size_t size) : m_Words((size + 3) / 4, 0), m_Size(static_cast<DWORD>(size))
    {
        // An empty vector may have a null data pointer, which memcpy must not be given even for 0
        // bytes.
        if (size)
            std::memcpy(m_Words.data(), data, size);
    }

    void* GetBufferPointer() override { return m_Words.data(); }
    DWORD GetBufferSize() override { return m_Size; }

private:
    // Whole words: the code buffer is read as DWORDs.
    std::vector<DWORD> m_Words;
    DWORD m_Size;
};

// Handles are the c_str() pointers of the names in m_Constants, so the list must not change after
// construction; handles and described names die with the table.
class CConstantTable final : public TRefCounted<ID3DXConstantTable>
{
public:
    explicit CConstantTable(std::vector<ConstantInfo> constants) : m_Constants(std::move(constants)) {}

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        desc->Creator = "mw HLSL to GLSL translator";
        desc->Version = D3DPS_VERSION(2, 0);
        desc->Constants = static_cast<UINT>(m_Constants.size());
        return D3D_OK;
    }

    HRESULT GetConstantDesc(D3DXHANDLE handle, D3DXCONSTANT_DESC* desc, UINT* count) override
    {
        const ConstantInfo* constant = Find(handle);
        // A null desc is allowed and just gets the count, but count itself is required.
        if (!constant || !count)
            return D3DERR_INVALIDCALL;
        // With *count at 0 nothing is written to desc, yet *count still becomes 1, so a caller can
        // ask for the size first.
        if (desc && *count >= 1)
        {
            const hlsl::Type element = constant->ConstType.Element();
            D3DXCONSTANT_DESC out{};
            out.Name = constant->Name.c_str();
            // Bool and int constants are reported as FLOAT4 too, because Write sends every value
            // as floats.
            out.RegisterSet = constant->Sampler ? D3DXRS_SAMPLER : D3DXRS_FLOAT4;
            out.RegisterIndex = static_cast<UINT>(constant->Register);
            out.RegisterCount = static_cast<UINT>(constant->RegisterCount);
            out.Class = constant->Sampler        ? D3DXPC_OBJECT
                        : element.Matrix         ? (constant->RowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS)
                        : element.Cols > 1       ? D3DXPC_VECTOR
                                                 : D3DXPC_SCALAR;
            out.Type = constant->Sampler                       ? D3DXPT_SAMPLER2D
                       : element.Base == hlsl::BaseType::Bool  ? D3DXPT_BOOL
                       : element.Base == hlsl::BaseType::Int   ? D3DXPT_INT
                                                               : D3DXPT_FLOAT;
            out.Rows = constant->Sampler ? 1 : element.Rows;
            out.Columns = constant->Sampler ? 1 : element.Cols;
            out.Elements = constant->ConstType.IsArray() ? static_cast<UINT>(constant->ConstType.ArraySize) : 1;
            // Counts the value's own components, not the registers' padding: a float3 array of 4
            // gives 4 * 3 * 4 = 48 bytes, though it spreads over registers of 4 floats.
            out.Bytes = constant->Sampler ? 4 : static_cast<UINT>(4 * element.Components()) * out.Elements;
            // Borrowed from the table, like Name: valid as long as the table lives.
            out.DefaultValue = constant->Default.empty() ? nullptr : constant->Default.data();
            *desc = out;
        }
        *count = 1;
        return D3D_OK;
    }

    UINT GetSamplerIndex(D3DXHANDLE handle) override
    {
        const ConstantInfo* constant = Find(handle);
        return constant && constant->Sampler ? static_cast<UINT>(constant->Register) : static_cast<UINT>(-1);
    }

    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override
    {
        if (parent || index >= m_Constants.size())
            return nullptr;
        return m_Constants[index].Name.c_str();
    }

    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override
    {
        if (parent || !name)
            return nullptr;
        for (const ConstantInfo& constant : m_Constants)
            if (constant.Name == name)
                return constant.Name.c_str();
        return nullptr;
    }

    HRESULT SetDefaults(IDirect3DDevice9* device) override
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        // Constants without an initialiser are skipped and keep what the device holds. The first
        // failure ends the loop, with the earlier constants already written.
        for (const ConstantInfo& constant : m_Constants)
            if (!constant.Default.empty())
            {
                const HRESULT result = Write(device, constant, constant.Default.data(),
                                             static_cast<UINT>(constant.Default.size()));
                if (FAILED(result))
                    return result;
            }
        return D3D_OK;
    }

    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE handle, float value) override
    {
        return SetFloatArray(device, handle, &value, 1);
    }

    HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE handle, const float* values, UINT count) override
    {
        const ConstantInfo* constant = Find(handle);
        // Null values pass when count is 0; Write then sends nothing and reports success.
        if (!device || !constant || constant->Sampler || (!values && count))
            return D3DERR_INVALIDCALL;
        return Write(device, *constant, values, count);
    }

    HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE handle, const D3DXVECTOR4* vector) override
    {
        const ConstantInfo* constant = Find(handle);
        if (!device || !constant || constant->Sampler || !vector || constant->ConstType.Matrix)
            return D3DERR_INVALIDCALL;
        const float values[4] = {vector->x, vector->y, vector->z, vector->w};
        // Passes as many components as the constant has: a float2 takes x and y, and z and w of
        // its register become 0. For an array this reaches just the first element.
        return Write(device, *constant, values, constant->ConstType.Cols);
    }

    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE handle, const D3DXMATRIX* matrix) override
    {
        const ConstantInfo* constant = Find(handle);
        if (!device || !constant || constant->Sampler || !matrix || !constant->ConstType.Matrix)
            return D3DERR_INVALIDCALL;
        float values[16];
        const int rows = constant->ConstType.Rows;
        const int cols = constant->ConstType.Cols;
        // Packs the used corner tightly, rows first, which is the order Write expects. For 4 rows
        // and 3 columns, m[1][0] lands at values[3], not values[4].
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                values[r * cols + c] = matrix->m[r][c];
        return Write(device, *constant, values, static_cast<UINT>(rows * cols));
    }

private:
    // A handle is one of ours or else a name.
    const ConstantInfo* Find(D3DXHANDLE handle) const
    {
        if (!handle)
            return nullptr;
        // Pointer identity is tried over the whole list first, which settles our own handles
        // without reading text. What remains is compared as a zero-terminated name, so a string
        // with the same spelling works as well.
        for (const ConstantInfo& constant : m_Constants)
            if (handle == constant.Name.c_str())
                return &constant;
        for (const ConstantInfo& constant : m_Constants)
            if (constant.Name == handle)
                return &constant;
        return nullptr;
    }

    // Lays the values out in the constant's registers and sends the
    // registers they reach.
    static HRESULT Write(IDirect3DDevice9* device, const ConstantInfo& constant, const float* values, UINT count)
    {
        // Splits each value's index into element, row and column, then picks its register. In a
        // column-major constant of 4 rows and 3 columns, value 7 is row 2, column 1, and goes to
        // register 1, component 2 (image[6]); with RowMajor it goes to register 2, component 1
        // (image[9]).
        const hlsl::Type element = constant.ConstType.Element();
        const int rows = element.Matrix ? element.Rows : 1;
        const int cols = element.Cols;
        const int perElement = rows * cols;
        const int elements = constant.ConstType.IsArray() ? constant.ConstType.ArraySize : 1;
        const int registersPerElement = constant.RegisterCount / elements;
        // Surplus values are dropped, which keeps the writes below inside the image.
        const UINT total = std::min<UINT>(count, static_cast<UINT>(perElement * elements));
        if (total == 0)
            return D3D_OK;
        // Starts at 0 so that components without a value are sent as 0 rather than left undefined.
        std::vector<float> image(static_cast<size_t>(constant.RegisterCount) * 4, 0.0f);
        int used = 0;
        for (UINT v = 0; v < total; ++v)
        {
            const int e = static_cast<int>(v) / perElement;
            const int k = static_cast<int>(v) % perElement;
            const int r = k / cols;
            const int c = k % cols;
            int reg = e * registersPerElement;
            int component = c;
            if (element.Matrix && constant.RowMajor)
                reg += r;
            else if (element.Matrix)
            {
                reg += c;
                component = r;
            }
            float value = values[v];
            // Any non-zero input becomes exactly 1, so shader arithmetic on a bool sees 0 or 1.
            if (element.Base == hlsl::BaseType::Bool)
                value = value != 0.0f ? 1.0f : 0.0f;
            image[static_cast<size_t>(reg) * 4 + static_cast<size_t>(component)] = value;
            used = std::max(used, reg + 1);
        }
        // Registers beyond the highest one reached stay untouched on the device: 6 values for a
        // float4 array send 2 registers, the second with z and w at 0.
        return device->SetPixelShaderConstantF(static_cast<UINT>(constant.Register), image.data(),
                                               static_cast<UINT>(used));
    }

    std::vector<ConstantInfo> m_Constants;
};

ID3DXBuffer* TextBuffer(const std::string& text)
{
    // The extra byte takes in the terminator that c_str() guarantees, so readers can treat the
    // buffer as a C string.
    return new CBuffer(text.c_str(), text.size() + 1);
}

} // namespace

} // namespace mw::platform::d3d9

HRESULT D3DXCompileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          const char* entryPoint, const char* profile, DWORD /*flags*/, ID3DXBuffer** code,
                          ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    using namespace mw::platform::d3d9;
    // Nulled ahead of the argument checks, so an early return leaves no stale pointer with the
    // caller.
    if (code)
        *code = nullptr;
    if (errors)
        *errors = nullptr;
    if (constants)
        *constants = nullptr;
    // Turns a refusal into its return value, making the text buffer just when the caller asked for
    // one. The caller then owns that buffer's reference.
    auto fail = [errors](HRESULT result, const std::string& text) {
        if (errors)
            *errors = TextBuffer(text);
        return result;
    };
    if (!source || !entryPoint || !profile || !code)
        return D3DERR_INVALIDCALL;
    if (defines || include)
        return fail(D3DERR_INVALIDCALL, "memory: error: macros and include handlers are not supported");
    // The match is exact and case-sensitive.
    if (std::strcmp(profile, "ps_2_0") != 0 && std::strcmp(profile, "ps_2_a") != 0 &&
        std::strcmp(profile, "ps_2_b") != 0)
        return fail(E_FAIL, std::string("memory: error: unsupported profile '") + profile +
                                "' (ps_2_0, ps_2_a and ps_2_b are supported)");
    // Checked before translating, so an oversized source costs no parsing; exactly 1 << 20 =
    // 1048576 bytes is still taken.
    if (length > kMaxSource)
        return fail(E_FAIL, "memory: error: the source is too large");

    hlsl::TranslationResult result;
    std::string messages;
    // The length decides where the source ends, so it need not be zero-terminated.
    if (!hlsl::TranslateHlsl(std::string_view(source, length), entryPoint, result, messages))
        return fail(E_FAIL, messages);
    const std::vector<DWORD> packed = PackPixelShaderCode(result.Glsl);
    // Empty is how the packing step reports text it cannot hold; it is caught before any result is
    // handed out.
    if (packed.empty())
        return fail(E_FAIL, "memory: error: the translated shader is too large");
    *code = new CBuffer(packed.data(), packed.size() * sizeof(DWORD));
    // Reached after every check has passed, so a refused shader yields neither code nor table. The
    // list is moved, leaving result.Constants unfit for further use.
    if (constants)
        *constants = new CConstantTable(std::move(result.Constants));
    return D3D_OK;
}
