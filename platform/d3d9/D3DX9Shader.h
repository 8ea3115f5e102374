#pragma once

// The run-time shader compiler of the Direct3D 9 helper library, as the
// framework calls it: D3DXCompileShader with the result, error and
// constant-table objects it hands out.
//
// What it compiles: HLSL pixel shaders of the ps_2_0 subset (profiles
// "ps_2_0", "ps_2_a" and "ps_2_b"; every other profile is refused), into the
// code IDirect3DDevice9::CreatePixelShader takes here (GLSL in the header of
// platform/d3d9/PixelShaderCode.h; see platform/d3d9/hlsl/Translator.h for
// the subset and how it maps). Macros and include handlers are not
// supported, nor is the preprocessor; the flags are accepted and ignored.
//
// Errors come back as text in the error buffer, one line in the form
// "memory(line,col): error: message", zero-terminated (GetBufferSize counts
// the zero). Every global constant and sampler is in the constant table
// with its register, assigned in declaration order where the source gives
// none, used or not.

#include "platform/d3d9/D3D9.h"

// A constant: its handle (from GetConstant or GetConstantByName) or its name.
typedef const char* D3DXHANDLE;

struct D3DXMACRO
{
    const char* Name;
    const char* Definition;
};

// Include handlers are not supported; the type exists for the signature.
struct ID3DXInclude;

struct ID3DXBuffer : IUnknown
{
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

enum D3DXREGISTER_SET
{
    D3DXRS_BOOL,
    D3DXRS_INT4,
    D3DXRS_FLOAT4,
    D3DXRS_SAMPLER,
};

enum D3DXPARAMETER_CLASS
{
    D3DXPC_SCALAR,
    D3DXPC_VECTOR,
    D3DXPC_MATRIX_ROWS,
    D3DXPC_MATRIX_COLUMNS,
    D3DXPC_OBJECT,
    D3DXPC_STRUCT,
};

enum D3DXPARAMETER_TYPE
{
    D3DXPT_VOID,
    D3DXPT_BOOL,
    D3DXPT_INT,
    D3DXPT_FLOAT,
    D3DXPT_SAMPLER2D = 12,
};

struct D3DXCONSTANT_DESC
{
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    // Array elements (1 when not an array).
    UINT Elements;
    UINT StructMembers;
    // Size of the value in bytes (4 per component).
    UINT Bytes;
    // The initial value as floats in the constant's component order (rows
    // first for matrices); null without an initialiser.
    const void* DefaultValue;
};

struct D3DXCONSTANTTABLE_DESC
{
    const char* Creator;
    DWORD Version;
    UINT Constants;
};

struct D3DXVECTOR4
{
    float x, y, z, w;
};

// Row-major: m[row][column].
struct D3DXMATRIX
{
    float m[4][4];
};

struct ID3DXConstantTable : IUnknown
{
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    // Fills one description when *count is at least 1; *count becomes 1.
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;
    // The sN register of a sampler; (UINT)-1 for anything else.
    virtual UINT GetSamplerIndex(D3DXHANDLE constant) = 0;
    // Top-level constants only: parent must be null. Null when not found.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;

    // The setters write whole registers of the device's pixel-shader
    // constants (components the constant does not have become 0), in the
    // constant's layout: one register per vector, per matrix column
    // (column-major, the default) or row (row_major), per array element.
    // D3DERR_INVALIDCALL for a null device, an unknown handle or a sampler.
    virtual HRESULT SetDefaults(IDirect3DDevice9* device) = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) = 0;
    // As many of the constant's components as given (in its component order).
    virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* values, UINT count) = 0;
    // The first element of a scalar or vector constant.
    virtual HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXVECTOR4* vector) = 0;
    // A matrix constant from the upper-left rows and columns of the matrix.
    virtual HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrix) = 0;

protected:
    ~ID3DXConstantTable() = default;
};
typedef ID3DXConstantTable* LPD3DXCONSTANTTABLE;

// D3D_OK with *code (and *constants when asked for); E_FAIL with the
// compiler's message in *errors (when asked for) when the source or the
// profile is refused; D3DERR_INVALIDCALL for missing arguments, macros or an
// include handler. Out pointers are nulled first.
HRESULT D3DXCompileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          const char* entryPoint, const char* profile, DWORD flags, ID3DXBuffer** code,
                          ID3DXBuffer** errors, ID3DXConstantTable** constants);
